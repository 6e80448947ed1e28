#pragma once

#include "WABProject.h"
#include "WABProjectManagedObjectContext.h"
#include "WABProjectManager.h"
#include "WABProjectProcess.h"
#include "WABProjectSpotlightQueue.h"
#include "WABProjectStep.h"

#include "platform/ui/Alert.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// A project store in memory, its metadata files in a temporary folder, and
// alerts answered by the fixture (recorded in alerts).
class ProjectBrowserFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        WABProject::setMetadataDirectoryPath(dir.filePath(QStringLiteral("meta")));
        platform::ObjectStoreError error;
        manager = WABProjectManager::create(QString(), &error);
        ASSERT_TRUE(manager) << error.message.toStdString();
        platform::Alert::setResponder([this](const platform::AlertRequest &request) {
            alerts.append(request);
            return platform::AlertAnswer{0, false};
        });
    }
    void TearDown() override
    {
        platform::Alert::setResponder({});
        WABProject::spotlightQueue().waitUntilIdle();
        manager.reset();
    }
    WABProjectManagedObjectContext *context() const { return manager->managedObjectContext(); }
    WABProject *newProject(const QString &summary)
    {
        auto *project = context()->insertNewObject<WABProject>(QStringLiteral("Project"));
        project->setSummary(summary);
        context()->assignObjectToPersistentStore(project, manager->primaryStore());
        return project;
    }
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

    QTemporaryDir dir;
    std::unique_ptr<WABProjectManager> manager;
    QList<platform::AlertRequest> alerts;
};
