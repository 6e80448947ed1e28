// The project browser's list and the category panel against the bare work
// underneath: fetching 10,000 projects through the browser's array
// controller and arranging them by category (the category block) beside a
// plain object-store fetch and sort, and reloading the category panel for
// 10,000 selected records beside a plain union of their category ids.
// Prints the ratios (aims: within 1.5x and 2x).

#include "WABArrayController.h"
#include "WABCategoryPanelModel.h"
#include "WABCategorySortDescriptor.h"
#include "WABProject.h"
#include "WABProjectManagedObjectContext.h"
#include "WABProjectManager.h"

#include "platform/foundation/SortDescriptor.h"
#include "platform/objectstore/FetchRequest.h"

#include <QCoreApplication>
#include <QSet>
#include <QTemporaryDir>

#include "RunsInTurn.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int Projects = 10000;
constexpr int CategoryCount = 12;

QString categoryId(int i)
{
    return QStringLiteral("category-%1").arg(i % CategoryCount);
}

QStringList categoryOrder()
{
    QStringList order{QStringLiteral("0")};
    for (int i = CategoryCount - 1; i >= 0; --i)
        order << categoryId(i);
    return order;
}

WABProjectManager &store()
{
    static std::unique_ptr<WABProjectManager> manager = [] {
        static QTemporaryDir dir;
        WABProject::setMetadataDirectoryPath(dir.filePath(QStringLiteral("meta")));
        auto made = WABProjectManager::create();
        WABProjectManagedObjectContext *context = made->managedObjectContext();
        for (int i = 0; i < Projects; ++i) {
            auto *project = context->insertNewObject<WABProject>(QStringLiteral("Project"));
            project->setSummary(QStringLiteral("Project %1").arg((i * 7919) % Projects));
            project->setValueForKey(categoryId(i), QStringLiteral("primaryCategoryId"));
            context->assignObjectToPersistentStore(project, made->primaryStore());
        }
        made->saveToArchive();
        return made;
    }();
    return *manager;
}

platform::FetchRequest projectRequest()
{
    platform::FetchRequest request(QStringLiteral("Project"));
    request.affectedStores = {store().primaryStore()};
    return request;
}

void BM_Arrange_Browser(benchmark::State &state)
{
    WABCategorySortDescriptor::setCategoryOrder([](qint16) { return categoryOrder(); });
    WABProjectArrayController controller;
    controller.setManagedObjectContext(store().managedObjectContext());
    controller.setEntityName(QStringLiteral("Project"));
    const WABCategorySortDescriptor byCategory(QStringLiteral("primaryCategoryId"), true, 64);
    for (auto _ : state) {
        platform::ObjectStoreError error;
        controller.fetchWithRequest(projectRequest(), false, &error);
        const QVariantList arranged = byCategory.sortedArray(controller.arrangedObjects());
        benchmark::DoNotOptimize(arranged.size());
    }
}

void BM_Arrange_Bare(benchmark::State &state)
{
    const QList<platform::SortDescriptor> bySummary{platform::SortDescriptor(QStringLiteral("primaryCategoryId")),
                                                    platform::SortDescriptor(QStringLiteral("uniqueId"))};
    for (auto _ : state) {
        platform::ObjectStoreError error;
        const QVariantList fetched = store().managedObjectContext()->executeFetchRequestResults(projectRequest(), &error);
        const QVariantList sorted = platform::SortDescriptor::sortedArray(fetched, bySummary);
        benchmark::DoNotOptimize(sorted.size());
    }
}

class Record : public WABCategoryPanelRecord
{
public:
    explicit Record(int i) : ids{categoryId(i), categoryId(i + 5)}, primary(categoryId(i)) {}
    qint16 categoryType() const override { return 64; }
    QSet<QString> categoryIds() const override { return ids; }
    QString primaryCategoryId() const override { return primary; }
    void setPrimaryCategoryId(const QString &id) override { primary = id; }
    void addCategoriesIds(const QSet<QString> &added) override { ids.unite(added); }
    void removeCategoriesIds(const QSet<QString> &removed) override { ids.subtract(removed); }
    QSet<QString> ids;
    QString primary;
};

QList<WABCategoryPanelRecordPtr> &selection()
{
    static QList<WABCategoryPanelRecordPtr> records = [] {
        QList<WABCategoryPanelRecordPtr> made;
        for (int i = 0; i < Projects; ++i)
            made << std::make_shared<Record>(i);
        return made;
    }();
    return records;
}

void BM_PanelReload_Panel(benchmark::State &state)
{
    WABCategoryPanelModel model([](qint16) {
        QList<WABCategoryPanelModel::Category> categories{{QStringLiteral("0"), QStringLiteral("No Category"), {}}};
        for (int i = 0; i < CategoryCount; ++i)
            categories.append({categoryId(i), QStringLiteral("Category %1").arg(i), QColor(Qt::red)});
        return categories;
    });
    for (auto _ : state) {
        model.reload(selection());
        int checked = 0;
        for (int row = 0; row < model.rows().size(); ++row)
            checked += model.state(row) != WABCategoryPanelModel::State::Off;
        benchmark::DoNotOptimize(checked);
    }
}

void BM_PanelReload_Union(benchmark::State &state)
{
    for (auto _ : state) {
        QSet<QString> all;
        for (const WABCategoryPanelRecordPtr &record : selection())
            all.unite(record->categoryIds());
        benchmark::DoNotOptimize(all.size());
    }
}

BENCHMARK(BM_Arrange_Browser)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Arrange_Bare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PanelReload_Panel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PanelReload_Union)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Each side is timed for half a second, a reload taking a few
    // milliseconds: the two sides of each pair are timed in turn, seven
    // times, and read by their medians.
    std::map<std::string, double> times = medianTimesInTurn({"^BM_Arrange_Browser$", "^BM_Arrange_Bare$"}, 7);
    times.merge(medianTimesInTurn({"^BM_PanelReload_Panel$", "^BM_PanelReload_Union$"}, 7));
    const struct
    {
        const char *ours;
        const char *bare;
        const char *label;
        double aim;
    } pairs[] = {{"BM_Arrange_Browser", "BM_Arrange_Bare", "fetch and arrange", 1.5},
                 {"BM_PanelReload_Panel", "BM_PanelReload_Union", "category panel reload", 2.0}};
    for (const auto &pair : pairs) {
        const auto ours = times.find(pair.ours);
        const auto bare = times.find(pair.bare);
        if (ours != times.end() && bare != times.end() && bare->second > 0)
            std::printf("%-22s browser / bare = %.2fx (aim %.1fx)\n", pair.label, ours->second / bare->second, pair.aim);
    }
    return 0;
}
