// The project store survives its writer being killed at any point: it opens,
// and every save that returned is in it.

#include "ProjectFixture.h"

#include "platform/testmain/CrashSafety.h"

namespace {

std::unique_ptr<WABProjectLocalManager> openStore(const QString &path)
{
    WABProject::setMetadataDirectoryPath(path + QStringLiteral("-metadata"));
    return WABProjectManager::create<WABProjectLocalManager>(path);
}

WABProject *counterProject(const WABProjectManager &manager)
{
    for (WABProject *project : manager.findAllProjects().value_or(QList<WABProject *>()))
        if (project->summary() == QLatin1String("Counter"))
            return project;
    return nullptr;
}

// Save n adds the project n with one step and sets the counter project's objective to n.
const bool registered = testsupport::registerCrashWriter(
    "projects", [](const QString &path, int first, const testsupport::Acknowledge &acknowledge) {
        const auto manager = openStore(path);
        if (!manager)
            return;
        WABProjectManagedObjectContext *context = manager->managedObjectContext();
        WABProject *counter = counterProject(*manager);
        if (!counter) {
            counter = context->insertNewObject<WABProject>(QStringLiteral("Project"));
            counter->setSummary(QStringLiteral("Counter"));
        }
        for (int n = first;; ++n) {
            auto *project = context->insertNewObject<WABProject>(QStringLiteral("Project"));
            project->setSummary(QString::number(n));
            auto *step = context->insertNewObject<WABProjectStep>(QStringLiteral("Step"));
            step->setSummary(QStringLiteral("Step of %1").arg(n));
            project->process()->addStepsObject(step);
            counter->setObjective(QString::number(n));
            if (!manager->saveToArchive())
                return;
            acknowledge(n);
        }
    });

} // namespace

TEST(ProjectCrashSafety, EverySaveThatReturnedSurvivesAKill)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Projects.coredata"));
    testsupport::killWriterRepeatedly("projects", path, 5, 150, [&](const QList<int> &acknowledged) {
        const auto manager = openStore(path);
        ASSERT_TRUE(manager) << "the store does not open";
        const auto projects = manager->findAllProjects();
        ASSERT_TRUE(projects);
        QHash<QString, WABProject *> bySummary;
        for (WABProject *project : *projects)
            bySummary.insert(project->summary(), project);
        for (int n : acknowledged) {
            WABProject *project = bySummary.value(QString::number(n));
            EXPECT_TRUE(project) << "save " << n << " was lost";
            if (project) {
                EXPECT_EQ(project->steps().size(), 1) << "project " << n << " lost its step";
            }
        }
        ASSERT_TRUE(bySummary.value(QStringLiteral("Counter")));
        EXPECT_GE(bySummary.value(QStringLiteral("Counter"))->objective().toInt(), acknowledged.last())
            << "the last reported change was lost";
        WABProject::spotlightQueue().waitUntilIdle();
    });
}
