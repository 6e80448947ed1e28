#include "PHCategories.h"

#include "PHStrings.h"

#include "WABCategory.h"
#include "WABCategoryController.h"

namespace PHCategories {

namespace {

std::unique_ptr<WABCategoryController> openStore(const QString &storePath, platform::UserDefaults *defaults)
{
    WABCategoryController::Options options;
    options.storePath = storePath;
    options.defaults = defaults;
    options.createsStore = false;
    std::unique_ptr<WABCategoryController> store = WABCategoryController::open(options);
    if (store && store->isFallbackStore())
        store.reset();
    return store;
}

} // namespace

QList<PHQuickEntryPanel::Category> noneOnly()
{
    return {{WABCategory::noneUniqueId, PHLocalized("No Category"), QColor()}};
}

bool storeOpens(const QString &storePath)
{
    return openStore(storePath, nullptr) != nullptr;
}

QList<PHQuickEntryPanel::Category> forTasks(const QString &storePath, platform::UserDefaults *defaults)
{
    const std::unique_ptr<WABCategoryController> store = openStore(storePath, defaults);
    if (!store)
        return noneOnly();
    QList<PHQuickEntryPanel::Category> categories;
    for (const WABCategory *category : store->categoriesContainingType(WABCategory::taskCategoryType, true)) {
        // The none category has no colour of its own: its chip is the empty box.
        categories.append({category->uniqueId(), category->name(),
                           category->isNoneCategory() ? QColor() : category->color()});
    }
    if (categories.isEmpty() || categories.first().uniqueId != WABCategory::noneUniqueId)
        categories.prepend(noneOnly().first());
    return categories;
}

QHash<QString, QColor> colors(const QString &storePath)
{
    QHash<QString, QColor> colors;
    const std::unique_ptr<WABCategoryController> store = openStore(storePath, nullptr);
    if (!store)
        return colors;
    for (const WABCategory *category : store->categories()) {
        if (!category->isNoneCategory())
            colors.insert(category->uniqueId(), category->color());
    }
    return colors;
}

WBRKCategoryLookup calendarLookup(const QString &storePath)
{
    return [storePath](const QString &uniqueId) -> std::optional<WBRKCategoryInfo> {
        const std::unique_ptr<WABCategoryController> store = openStore(storePath, nullptr);
        const WABCategory *category = store ? store->categoryForUniqueId(uniqueId) : nullptr;
        if (!category)
            return std::nullopt;
        return WBRKCategoryInfo{category->name(), category->color().name().toUpper()};
    };
}

} // namespace PHCategories
