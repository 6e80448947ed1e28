#include "ProjectsModuleFixture.h"

#include "WABProjectSelectorController.h"

#include "WABProjectResource.h"

#include <QFile>

class ProjectsModuleSelectorTest : public ProjectsModuleFixture
{
protected:
    bool holds(WABProjectStep *step) const
    {
        for (platform::ManagedObject *file : step->resourcesForKey(QStringLiteral("files")))
            if (auto *resource = qobject_cast<WABProjectFile *>(file); resource && resource->path() == record)
                return true;
        return false;
    }
    QString record;
};

TEST_F(ProjectsModuleSelectorTest, SavingAddsAndRemovesExactlyTheTickedMembershipsAndKeepsHiddenOnes)
{
    openModel();
    record = dir.filePath(QStringLiteral("plan.txt"));
    QFile file(record);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    WABProject *active = newProject(QStringLiteral("Active"));
    WABProjectStep *first = addStep(active, QStringLiteral("First"));
    WABProjectStep *second = addStep(active, QStringLiteral("Second"));
    WABProject *archived = newProject(QStringLiteral("Archived"), 1);
    WABProjectStep *old = addStep(archived, QStringLiteral("Old"));
    ASSERT_TRUE(second->addAsResource(record));
    ASSERT_TRUE(old->addAsResource(record));
    ASSERT_TRUE(model->saveDataSource());

    WABProjectSelectorController selector(model.get());
    selector.setHidesArchived(true);
    ASSERT_EQ(selector.rows().size(), 4) << "the active project, its whole process and two steps";
    EXPECT_EQ(selector.rows().first(), active);
    selector.setSelectedSteps({second, old});
    EXPECT_EQ(selector.selectedSteps(), QList<WABProjectStep *>{second}) << "hidden steps are not ticked";
    EXPECT_EQ(selector.popUpTitle(), QStringLiteral("Second"));

    selector.toggleRow(0); // a project row: nothing
    EXPECT_EQ(selector.selectedSteps().size(), 1);
    selector.toggleRow(2); // First
    selector.toggleRow(3); // Second, off again
    EXPECT_EQ(selector.popUpTitle(), QStringLiteral("First"));
    selector.toggleRow(1); // the whole process
    EXPECT_EQ(selector.popUpTitle(), QStringLiteral("2 Projects/Steps"));
    selector.toggleRow(2);
    EXPECT_EQ(selector.popUpTitle(), QStringLiteral("Active")) << "the whole process stands for its project";

    selector.saveStepsToObject(record);
    EXPECT_TRUE(holds(active->entireProcessStep()));
    EXPECT_FALSE(holds(first));
    EXPECT_FALSE(holds(second));
    EXPECT_TRUE(holds(old)) << "a hidden project's step keeps the record";
    ASSERT_EQ(active->entireProcessStep()->resourcesForKey(QStringLiteral("files")).size(), 1);

    // Saving again changes nothing and adds no second copy.
    selector.saveStepsToObject(record);
    EXPECT_EQ(active->entireProcessStep()->resourcesForKey(QStringLiteral("files")).size(), 1);

    // Every box but the trash when archived projects are shown.
    selector.setHidesArchived(false);
    EXPECT_EQ(selector.rows().size(), 7);
    EXPECT_EQ(WABProjectSelectorController::listHeight(11, 2), 11 * 16 + 12 * 2);
    EXPECT_EQ(WABProjectSelectorController::listHeight(12, 2), 220);
}
