// The projects tab after a save: 5,000 projects with categories and contacts;
// one project is changed and the store saved through the projects model,
// which refreshes the list and the filter sidebar. The floor saves the same
// change, fetches the projects of the box with the object store and shows
// them in a bare QTableView. Prints the ratio (aim 2x).

#include "WABProjectController.h"
#include "WABProjectLocalController.h"
#include "WABProjectLocalFilterController.h"
#include "WABProjectLocalModel.h"

#include "WABProject.h"
#include "WABProjectLocalManager.h"
#include "WABProjectManagedObjectContext.h"
#include "WABProjectResource.h"
#include "WABProjectSpotlightQueue.h"
#include "WABProjectStep.h"

#include "platform/objectstore/FetchRequest.h"

#include "TimesReporter.h"

#include <QApplication>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

const int kProjects = qEnvironmentVariableIsSet("PROJECTS_BENCH_COUNT")
    ? qEnvironmentVariableIntValue("PROJECTS_BENCH_COUNT")
    : 5000;

struct Fixture
{
    QTemporaryDir dir;
    std::unique_ptr<WABProjectLocalModel> model;
    std::unique_ptr<WABProjectLocalController> list;
    std::unique_ptr<WABProjectController> module;
    QList<WABProject *> projects;

    Fixture()
    {
        WABProject::setMetadataDirectoryPath(dir.filePath(QStringLiteral("meta")));
        model = std::make_unique<WABProjectLocalModel>(dir.filePath(QStringLiteral("Projects.coredata")));
        model->open();
        WABProjectLocalManager *store = model->projectManager();
        WABProjectManagedObjectContext *context = store->managedObjectContext();
        for (int i = 0; i < kProjects; ++i) {
            auto *project = context->insertNewObject<WABProject>(QStringLiteral("Project"));
            context->assignObjectToPersistentStore(project, store->primaryStore());
            project->setSummary(QStringLiteral("Project %1").arg((i * 7919) % kProjects));
            project->setPriority(i % 6);
            project->setCategoryIds({QStringLiteral("category-%1").arg(i % 12)});
            project->setPrimaryCategoryId(QStringLiteral("category-%1").arg(i % 12));
            auto *contact = context->insertNewObject<WABProjectPerson>(QStringLiteral("Contact"));
            context->assignObjectToPersistentStore(contact, store->primaryStore());
            contact->setUniqueId(QStringLiteral("contact-%1").arg(i % 200));
            contact->setObjectForKey(project->entireProcessStep(), QStringLiteral("step"));
            projects.append(project);
        }
        model->saveDataSource();
        list = std::make_unique<WABProjectLocalController>(model.get());
        list->localFilterController()->setContactLookup([](const QString &id) -> WABProjectSidebarRows::Contact {
            return {id, QLatin1Char('p')};
        });
        module = std::make_unique<WABProjectController>(model.get(), list.get());
        module->applicationIsStarting();
    }
};

std::unique_ptr<Fixture> &fixtureSlot()
{
    static std::unique_ptr<Fixture> made;
    return made;
}

Fixture &fixture()
{
    if (!fixtureSlot())
        fixtureSlot() = std::make_unique<Fixture>();
    return *fixtureSlot();
}

void BM_SaveAndRefresh_Tab(benchmark::State &state)
{
    Fixture &f = fixture();
    int n = 0;
    for (auto _ : state) {
        f.projects.at(n % f.projects.size())->setPriority(n % 6);
        ++n;
        f.model->saveDataSource();
        benchmark::DoNotOptimize(f.list->arrangedObjects().size());
    }
}

void BM_SaveAndRefresh_Bare(benchmark::State &state)
{
    Fixture &f = fixture();
    WABProjectLocalManager *store = f.model->projectManager();
    QStandardItemModel rows;
    QTableView table;
    table.setModel(&rows);
    int n = 0;
    for (auto _ : state) {
        f.projects.at(n % f.projects.size())->setPriority(n % 6);
        ++n;
        store->saveToArchive();
        platform::FetchRequest request(QStringLiteral("Project"),
                                       platform::Predicate::predicateWithFormat(QStringLiteral("boxIndex == 0")));
        request.affectedStores = {store->primaryStore()};
        const QList<platform::ManagedObject *> found = store->managedObjectContext()->executeFetchRequest(request);
        rows.clear();
        rows.setRowCount(int(found.size()));
        rows.setColumnCount(2);
        for (int row = 0; row < found.size(); ++row) {
            auto *project = static_cast<WABProject *>(found.at(row));
            rows.setItem(row, 0, new QStandardItem(project->summary()));
            rows.setItem(row, 1, new QStandardItem(QString::number(project->priority())));
        }
        benchmark::DoNotOptimize(table.model()->rowCount());
    }
}

BENCHMARK(BM_SaveAndRefresh_Tab)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveAndRefresh_Bare)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto ours = reporter.times.find("BM_SaveAndRefresh_Tab");
    const auto bare = reporter.times.find("BM_SaveAndRefresh_Bare");
    if (ours != reporter.times.end() && bare != reporter.times.end() && bare->second > 0)
        std::printf("save and refresh, %d projects: tab / bare = %.2fx (aim %.1fx)\n", kProjects,
                    ours->second / bare->second, 2.0);
    // The widgets go before the application does.
    fixtureSlot().reset();
    WABProject::spotlightQueue().waitUntilIdle();
    return 0;
}
