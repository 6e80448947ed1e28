#include "WABRDVCategoryController.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"

#include "WCKPerson.h"

#include "WDOPKMessageSchema.h"
#include "platform/foundation/Collation.h"

#include <QCollator>

#include <algorithm>

namespace {

constexpr qsizetype kMaximumCategories = 10000;
const QString kNone = QStringLiteral("0");
const QString kType = QStringLiteral("WABRDVCategories");
const QString kIds = QStringLiteral("uniqueIds");
const QString kNames = QStringLiteral("names");
const QString kColors = QStringLiteral("colors");

// Read once for every controller: each reload then logs the list it made.
bool debugEnabled()
{
    static const bool enabled = platform::defaults().boolForKey(QStringLiteral("3.8_ContactSharingControllerDebugEnabled"));
    return enabled;
}

// Three parallel lists: ids, names and colours ("#RRGGBB" or empty).
WDOPKMessageSchema categorySchema()
{
    using K = WDOPKFieldKind;
    WDOPKMessageSchema schema;
    schema.addMessage({kType, {{kIds, K::StringList, kMaximumCategories, true}, {kNames, K::StringList, kMaximumCategories, true},
                                  {kColors, K::StringList, kMaximumCategories, true}}});
    return schema;
}

} // namespace

WABRDVCategoryController::WABRDVCategoryController()
    : m_noneCategory(std::make_shared<WABCategoryShared>(kNone, QString(), QColor(Qt::black)))
{
}

void WABRDVCategoryController::resetArrayControllerWithDictionary(const Dictionary &categories)
{
    m_represented.clear();
    m_categories.clear();
    for (auto it = categories.cbegin(); it != categories.cend(); ++it) {
        if (it.key() == kNone || !it.value())
            continue;
        m_represented.insert(it.key(), it.value());
        m_categories.append(it.value());
    }
    std::sort(m_categories.begin(), m_categories.end(),
        [](const WABCategorySharedPtr &a, const WABCategorySharedPtr &b) { return a->storedName() < b->storedName(); });
    m_categories.prepend(m_noneCategory);
    m_represented.insert(kNone, m_noneCategory);
    if (debugEnabled()) {
        QStringList listed;
        for (const WABCategorySharedPtr &category : std::as_const(m_categories))
            listed << category->uniqueId() + QLatin1Char('=') + category->name();
        platform::log(QStringLiteral("WABContactSharingCategoryController, resetArrayControllerWithDictionary: categories:%1")
                          .arg(listed.join(QStringLiteral(", "))));
    }
}

WABCategorySharedPtr WABRDVCategoryController::categoryForUniqueId(const QString &uniqueId) const
{
    return uniqueId.isEmpty() ? m_noneCategory : m_represented.value(uniqueId, m_noneCategory);
}

QList<WABCategorySharedPtr> WABRDVCategoryController::categoriesForUniqueIds(const QStringList &uniqueIds) const
{
    if (uniqueIds.isEmpty())
        return {m_noneCategory};
    QList<WABCategorySharedPtr> found;
    for (const QString &id : uniqueIds)
        found.append(categoryForUniqueId(id));
    std::stable_sort(found.begin(), found.end(),
        [](const WABCategorySharedPtr &a, const WABCategorySharedPtr &b) { return a->compare(*b) < 0; });
    return found;
}

QByteArray WABRDVCategoryController::archivedDictionary(const Dictionary &categories)
{
    QStringList ids, names, colors;
    for (auto it = categories.cbegin(); it != categories.cend(); ++it) {
        if (!it.value())
            continue;
        ids.append(it.key());
        names.append(it.value()->storedName());
        colors.append(it.value()->color().isValid() ? it.value()->color().name() : QString());
    }
    return categorySchema().encode(kType, {{kIds, ids}, {kNames, names}, {kColors, colors}});
}

std::optional<WABRDVCategoryController::Dictionary> WABRDVCategoryController::dictionaryFromArchive(const QByteArray &data,
    QString *error)
{
    QString localError;
    QString &why = error ? *error : localError;
    const std::optional<WDOPKMessage> message = categorySchema().decode(data, &why);
    if (!message)
        return std::nullopt;
    const QStringList ids = message->fields.value(kIds).toStringList();
    const QStringList names = message->fields.value(kNames).toStringList();
    const QStringList colors = message->fields.value(kColors).toStringList();
    if (names.size() != ids.size() || colors.size() != ids.size()) {
        why = QStringLiteral("the category lists differ in length");
        return std::nullopt;
    }
    Dictionary categories;
    for (qsizetype i = 0; i < ids.size(); ++i) {
        const QColor color = QColor::fromString(colors.at(i));
        categories.insert(ids.at(i), std::make_shared<WABCategoryShared>(ids.at(i), names.at(i), color.isValid() ? color : QColor(Qt::black)));
    }
    return categories;
}

int WCKRemotePersonCompareCategory(const WCKPerson &a, const WCKPerson &b, const WABRDVCategoryController &categories)
{
    static const QCollator collator = [] {
        QCollator c = platform::makeCollator();
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    const int byName = collator.compare(categories.categoryForUniqueId(a.primaryCategoryId())->name(),
        categories.categoryForUniqueId(b.primaryCategoryId())->name());
    if (byName != 0)
        return byName < 0 ? -1 : 1;
    const int byId = a.uniqueId().compare(b.uniqueId());
    return byId < 0 ? -1 : (byId > 0 ? 1 : 0);
}

WABRDVCategoryController::Dictionary WABRDVCategoryController::programSharedCategories()
{
    Dictionary found;
    QObject *store = platform::ClassRegistry::sharedInstance(QStringLiteral("WABCategoryController"));
    // The type bits of persons (1) and of groups (2): a snapshot carries both.
    constexpr int personAndGroupTypes = 1 | 2;
    if (!store || !QMetaObject::invokeMethod(store, "sharedCategoriesDictionaryRepresentationContainingType",
            Qt::DirectConnection, Q_RETURN_ARG(WABCategorySharedDictionary, found), Q_ARG(int, personAndGroupTypes)))
        return {};
    // "No Category" is every peer's own.
    found.remove(kNone);
    found.removeIf([](const auto &entry) { return !entry.value() || entry.key().isEmpty(); });
    return found;
}
