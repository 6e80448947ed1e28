#pragma once

// A projects model over a store of its own in a temporary folder, the
// metadata files beside it, and alerts answered by the fixture (each request
// recorded; the answer is the button in nextAnswer).

#include "WABProjectLocalModel.h"
#include "WABProjectProcessSteps.h"

#include "WABProject.h"
#include "WABProjectLocalManager.h"
#include "WABProjectManagedObjectContext.h"
#include "WABProjectProcess.h"
#include "WABProjectSpotlightQueue.h"
#include "WABProjectStep.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Alert.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QRect>

#include <functional>
#include <memory>

// Whether some pixel of an area (in points) of a grabbed image passes the
// test: what the projects tab's views draw, checked by colour.
inline bool hasColour(const QImage &image, const QRect &area, const std::function<bool(const QColor &)> &test)
{
    const qreal ratio = image.devicePixelRatio();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (test(image.pixelColor(QPoint(x, y) * ratio)))
                return true;
    return false;
}

class ProjectsModuleFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Each test starts from the module's own defaults.
        for (const char *key : {"3.8_ProjectLocalStatusFilterIndex", "3.8_ProjectSelectorHideArchived",
                                "3_ShowCategoriesProjectFilter", "3_ShowContactsProjectFilter",
                                "3.5_ProjectRemoveNotWarnMe", "3.2_ProjectStatusMode",
                                "WCLKProjectKeynoteController_DontWarnAgain"})
            platform::UserDefaults::standardUserDefaults().removeObjectForKey(QString::fromLatin1(key));
        WABProject::setMetadataDirectoryPath(dir.filePath(QStringLiteral("meta")));
        platform::Alert::setResponder([this](const platform::AlertRequest &request) {
            alerts.append(request);
            return platform::AlertAnswer{nextAnswer, nextSuppressed};
        });
    }
    void TearDown() override
    {
        platform::Alert::setResponder({});
        WABProject::spotlightQueue().waitUntilIdle();
        model.reset();
    }

    QString storePath() const { return dir.filePath(QStringLiteral("Projects.coredata")); }

    WABProjectLocalModel &openModel()
    {
        model.reset();
        model = std::make_unique<WABProjectLocalModel>(storePath());
        EXPECT_TRUE(model->open()) << model->openError().message.toStdString();
        return *model;
    }
    WABProjectManagedObjectContext *context() const { return model->projectManager()->managedObjectContext(); }

    WABProject *newProject(const QString &summary, int box = 0)
    {
        auto *project = context()->insertNewObject<WABProject>(QStringLiteral("Project"));
        context()->assignObjectToPersistentStore(project, model->projectManager()->primaryStore());
        project->setSummary(summary);
        project->setBoxIndex(box);
        return project;
    }
    WABProjectStep *addStep(WABProject *project, const QString &summary)
    {
        WABProjectProcess *process = project->process();
        WABProjectStep *last = process->lastStep();
        auto *step = context()->insertNewObject<WABProjectStep>(QStringLiteral("Step"));
        context()->assignObjectToPersistentStore(step, model->projectManager()->primaryStore());
        step->setSummary(summary);
        process->addStepsObject(step);
        step->setPrevious(last);
        return step;
    }

    // A process template (a process of no project) with steps S0, S1... of
    // those weights, saved.
    WABProjectProcess *storedTemplate(const QString &name, const QList<int> &percents)
    {
        auto *process = context()->insertNewObject<WABProjectProcess>(QStringLiteral("Process"));
        context()->assignObjectToPersistentStore(process, model->projectManager()->primaryStore());
        process->setName(name);
        for (int i = 0; i < percents.size(); ++i) {
            WABProjectStep *step = WABProjectProcessSteps::addStep(process);
            step->setSummary(QStringLiteral("S%1").arg(i));
            step->setPercent(percents.at(i));
        }
        EXPECT_TRUE(model->saveDataSource());
        return process;
    }

    QTemporaryDir dir;
    std::unique_ptr<WABProjectLocalModel> model;
    QList<platform::AlertRequest> alerts;
    int nextAnswer = 0;
    bool nextSuppressed = false; // the alert's "don't ask again" box
};
