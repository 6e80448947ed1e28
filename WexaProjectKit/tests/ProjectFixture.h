#pragma once

#include "WABProject.h"
#include "WABProjectLocalManager.h"
#include "WABProjectManagedObjectContext.h"
#include "WABProjectProcess.h"
#include "WABProjectRecordLookup.h"
#include "WABProjectSpotlightQueue.h"
#include "WABProjectStep.h"

#include "platform/objectstore/PersistentStoreCoordinator.h"
#include "platform/ui/Alert.h"

#include <QTemporaryDir>

#include <QTimeZone>

#include <gtest/gtest.h>

#include <memory>

inline std::string text(const QString &s)
{
    return s.toStdString();
}

// The alerts the store asks for while it lives, answered at once.
struct ShownAlerts
{
    ShownAlerts()
    {
        platform::Alert::setResponder([this](const platform::AlertRequest &request) {
            shown.append(request);
            return platform::AlertAnswer { 0, false };
        });
    }
    ~ShownAlerts() { platform::Alert::setResponder({}); }
    ShownAlerts(const ShownAlerts &) = delete;
    ShownAlerts &operator=(const ShownAlerts &) = delete;
    QList<platform::AlertRequest> shown;
};

// A fresh store file, metadata folder and record lookup per test.
class ProjectFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        WABProject::setMetadataDirectoryPath(dir.filePath(QStringLiteral("meta")));
        WABProjectRecordLookup::setShared(WABProjectRecordLookup {});
        open();
    }
    void TearDown() override
    {
        WABProject::spotlightQueue().waitUntilIdle();
        manager.reset();
    }
    QString storePath() const { return dir.filePath(QStringLiteral("Projects.coredata")); }
    void open()
    {
        platform::ObjectStoreError error;
        manager = WABProjectManager::create<WABProjectLocalManager>(storePath(), &error);
        ASSERT_TRUE(manager) << text(error.message);
    }
    void reopen()
    {
        WABProject::spotlightQueue().waitUntilIdle();
        manager.reset();
        open();
    }
    WABProjectManagedObjectContext *context() const { return manager->managedObjectContext(); }
    WABProject *newProject(const QString &summary = QStringLiteral("Project"))
    {
        auto *project = context()->insertNewObject<WABProject>(QStringLiteral("Project"));
        project->setSummary(summary);
        return project;
    }
    // Appends a step to the project's process, after its current last step.
    WABProjectStep *addStep(WABProject *project, const QString &summary)
    {
        WABProjectProcess *process = project->process();
        WABProjectStep *last = process->lastStep();
        auto *step = context()->insertNewObject<WABProjectStep>(QStringLiteral("Step"));
        step->setSummary(summary);
        process->addStepsObject(step);
        step->setPrevious(last);
        return step;
    }
    void save()
    {
        platform::ObjectStoreError error;
        ASSERT_TRUE(manager->saveToArchive(&error)) << text(error.description());
    }

    QTemporaryDir dir;
    std::unique_ptr<WABProjectLocalManager> manager;
};
