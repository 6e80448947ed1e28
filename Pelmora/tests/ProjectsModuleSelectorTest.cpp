#include "ProjectsModuleFixture.h"

#include "WABProjectSelectorController.h"

#include "WABProjectResource.h"
#include "WTKDetailsPopUpButton.h"

#include "platform/testmain/EventuallyChecks.h"
#include "platform/testmain/GalleryHelper.h"
#include "platform/ui/Painting.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QTest>
#include <QWidgetAction>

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
    // The store with one project, "Roof", of two steps, "Quote" and "Build".
    void openWithRoof()
    {
        openModel();
        WABProject *roof = newProject(QStringLiteral("Roof"));
        addStep(roof, QStringLiteral("Quote"));
        addStep(roof, QStringLiteral("Build"));
        ASSERT_TRUE(model->saveDataSource());
    }
    // The store opened, and the file the steps take as their resource.
    void openWithRecord()
    {
        openModel();
        record = dir.filePath(QStringLiteral("plan.txt"));
        QFile file(record);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QString record;
};

TEST_F(ProjectsModuleSelectorTest, SavingAddsAndRemovesExactlyTheTickedMembershipsAndKeepsHiddenOnes)
{
    openWithRecord();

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

// The selector takes the pull-down over: the menu's only item is its list,
// an empty store reads "No Project", projects saved since show at the next
// opening, a tick marks the window only when asked to, and the pop-up may go
// before the selector.
TEST_F(ProjectsModuleSelectorTest, ThePullDownsMenuIsTheListAndFollowsTheProjectsAtEachOpening)
{
    openModel();
    WABProjectSelectorController selector(model.get());
    selector.setHidesArchived(false);
    auto popUp = std::make_unique<WTKDetailsPopUpButton>(QRect(0, 0, 200, 16));
    popUp->setPullsDown(true);
    popUp->menu()->addAction(QStringLiteral("Fake"));
    selector.setPopUpButton(popUp.get());
    ASSERT_EQ(popUp->menu()->actions().size(), 1);
    ASSERT_NE(qobject_cast<QWidgetAction *>(popUp->menu()->actions().first()), nullptr);
    auto *list = popUp->menu()->findChild<QListWidget *>();
    auto *heading = popUp->menu()->findChild<QLabel *>();
    ASSERT_TRUE(list && heading);
    EXPECT_EQ(heading->text(), QStringLiteral("  No Project"));
    EXPECT_EQ(heading->palette().color(QPalette::WindowText), platform::namedGray()) << "in the platform's gray";
    EXPECT_TRUE(list->isHidden());
    auto *box = popUp->menu()->findChild<QCheckBox *>(QStringLiteral("hideCompletedButton"));
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->isHidden()) << "no check box without a project";
    EXPECT_EQ(selector.selectorView()->size(), QSize(236, 20));
    EXPECT_EQ(popUp->shownTitle(), QStringLiteral("No Project/Step"));

    WABProject *roof = newProject(QStringLiteral("Roof"));
    addStep(roof, QStringLiteral("Quote"));
    ASSERT_TRUE(model->saveDataSource());
    popUp->menu()->popup(QPoint(0, 0));
    EXPECT_EQ(heading->text(), QStringLiteral("Select the steps:"));
    ASSERT_EQ(list->count(), 3) << "the project, its whole process and its step";
    EXPECT_FALSE(list->isHidden());
    EXPECT_EQ(list->height(), WABProjectSelectorController::listHeight(3));
    EXPECT_EQ(list->size(), QSize(232, 3 * 16));
    EXPECT_EQ(selector.selectorView()->size(), QSize(236, 3 * 16 + 45));
    EXPECT_FALSE(box->isHidden());

    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(2)).center());
    EXPECT_EQ(selector.selectedSteps().size(), 1);
    EXPECT_EQ(list->item(2)->checkState(), Qt::Checked);
    EXPECT_EQ(popUp->shownTitle(), QStringLiteral("Quote"));
    QDir().mkpath(galleryDirectory());
    popUp->menu()->grab().save(galleryDirectory() + QStringLiteral("/project-step-pop-up.png"));
    // The pop-up stands in a record's window, whose title has the mark's place.
    popUp->setWindowTitle(QStringLiteral("Roof[*]"));
    EXPECT_FALSE(popUp->isWindowModified()) << "not asked to mark the window";
    selector.setShouldDirtyWindow(true);
    selector.toggleRow(2);
    EXPECT_EQ(list->item(2)->checkState(), Qt::Unchecked);
    EXPECT_TRUE(popUp->isWindowModified());

    popUp->menu()->hide();
    popUp.reset();
    selector.toggleRow(2);
    EXPECT_EQ(selector.selectedSteps().size(), 1);
}

// The rows follow the store while the record is edited, not only when the
// menu opens: a project removed meanwhile takes its ticked steps out of the
// title and out of the save, and one added, renamed or archived shows at once.
TEST_F(ProjectsModuleSelectorTest, RowsFollowTheStoreBetweenOpenings)
{
    openWithRecord();
    WABProject *roof = newProject(QStringLiteral("Roof"));
    WABProjectStep *quote = addStep(roof, QStringLiteral("Quote"));
    WABProject *garden = newProject(QStringLiteral("Garden"));
    WABProjectStep *dig = addStep(garden, QStringLiteral("Dig"));
    ASSERT_TRUE(model->saveDataSource());

    WABProjectSelectorController selector(model.get());
    selector.setHidesArchived(true);
    auto popUp = std::make_unique<WTKDetailsPopUpButton>(QRect(0, 0, 200, 16));
    popUp->setPullsDown(true);
    selector.setPopUpButton(popUp.get());
    selector.setSelectedSteps({quote, dig});
    ASSERT_EQ(popUp->shownTitle(), QStringLiteral("2 Projects/Steps"));
    auto *list = popUp->menu()->findChild<QListWidget *>();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->count(), 6);

    context()->deleteObject(roof);
    EXPECT_EVENTUALLY_EQ(selector.rows().size(), 3);
    EXPECT_EQ(selector.selectedSteps(), QList<WABProjectStep *>{dig});
    EXPECT_EQ(popUp->shownTitle(), QStringLiteral("Dig"));
    EXPECT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("Garden"));

    WABProject *shed = newProject(QStringLiteral("Shed"));
    ASSERT_TRUE(model->saveDataSource());
    EXPECT_EVENTUALLY_EQ(selector.rows().size(), 5);
    EXPECT_EQ(selector.rows().at(3), shed);
    garden->setSummary(QStringLiteral("Yard"));
    EXPECT_EVENTUALLY_EQ(selector.rows().first(), shed);
    EXPECT_EQ(selector.selectedSteps(), QList<WABProjectStep *>{dig}) << "a rebuild keeps the ticks of listed steps";
    shed->setBoxIndex(1);
    EXPECT_EVENTUALLY_EQ(selector.rows().size(), 3);

    selector.saveStepsToObject(record);
    EXPECT_EQ(dig->resourcesForKey(QStringLiteral("files")).size(), 1);
    EXPECT_TRUE(quote->resourcesForKey(QStringLiteral("files")).isEmpty()) << "the removed project's step is not reached";
}

TEST_F(ProjectsModuleSelectorTest, ItsBoxHidesOrListsTheArchivedProjects)
{
    openModel();
    newProject(QStringLiteral("Active"));
    newProject(QStringLiteral("Archived"), 1);
    ASSERT_TRUE(model->saveDataSource());
    WABProjectSelectorController selector(model.get());
    selector.setHidesArchived(false);
    QWidget *view = selector.selectorView();
    auto *box = view->findChild<QCheckBox *>(QStringLiteral("hideCompletedButton"));
    ASSERT_TRUE(box);
    EXPECT_FALSE(box->isChecked());
    const auto listed = [&selector] {
        QStringList projects;
        for (QObject *row : selector.rows())
            if (auto *project = qobject_cast<WABProject *>(row))
                projects << project->summary();
        return projects;
    };
    EXPECT_EQ(listed(), (QStringList{QStringLiteral("Active"), QStringLiteral("Archived")}));
    box->click();
    EXPECT_TRUE(selector.hidesArchived());
    EXPECT_EQ(listed(), QStringList{QStringLiteral("Active")});
    // Kept for the next selector.
    EXPECT_TRUE(WABProjectSelectorController(model.get()).hidesArchived());
    box->click();
    EXPECT_EQ(listed().size(), 2);
}

// Rows carry the project, entire-process and step pictures; a ticked step
// reads darker than the others.
TEST_F(ProjectsModuleSelectorTest, RowsShowTheirPicturesAndTickedStepsReadDarker)
{
    ASSERT_NO_FATAL_FAILURE(openWithRoof());
    WABProjectSelectorController selector(model.get());
    selector.setHidesArchived(false);
    auto *list = selector.selectorView()->findChild<QListWidget *>();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->count(), 4);
    QList<QImage> pictures;
    for (int row = 0; row < list->count(); ++row) {
        EXPECT_FALSE(list->item(row)->icon().isNull()) << row;
        pictures << list->item(row)->icon().pixmap(16).toImage();
    }
    EXPECT_NE(pictures.at(0), pictures.at(1)) << "the project and its whole process differ";
    EXPECT_NE(pictures.at(1), pictures.at(2)) << "the whole process and a step differ";
    EXPECT_EQ(pictures.at(2), pictures.at(3));

    selector.toggleRow(2);
    EXPECT_EQ(list->item(2)->foreground().color(), QColor(Qt::black));
    EXPECT_EQ(list->item(3)->foreground().color(), platform::namedDarkGray());
    selector.toggleRow(2);
    EXPECT_EQ(list->item(2)->foreground().color(), platform::namedDarkGray());
}

// An opening with Alt held shows the other filter for that opening only.
TEST_F(ProjectsModuleSelectorTest, AnOpeningWithAltInvertsTheArchivedFilterOnce)
{
    openModel();
    newProject(QStringLiteral("Active"));
    newProject(QStringLiteral("Archived"), 1);
    ASSERT_TRUE(model->saveDataSource());
    for (const bool kept : {true, false}) {
        SCOPED_TRACE(kept);
        WABProjectSelectorController selector(model.get());
        selector.setHidesArchived(kept);
        auto *box = selector.selectorView()->findChild<QCheckBox *>(QStringLiteral("hideCompletedButton"));
        ASSERT_TRUE(box);
        const auto projectCount = [&selector] {
            return std::count_if(selector.rows().cbegin(), selector.rows().cend(),
                                 [](QObject *row) { return qobject_cast<WABProject *>(row) != nullptr; });
        };
        selector.willOpen(true);
        EXPECT_EQ(box->isChecked(), !kept);
        EXPECT_EQ(projectCount(), kept ? 2 : 1);
        EXPECT_EQ(platform::UserDefaults::standardUserDefaults().boolForKey(QStringLiteral("3.8_ProjectSelectorHideArchived")), kept)
            << "the kept choice stays";
        selector.willOpen(false);
        EXPECT_EQ(box->isChecked(), kept);
        EXPECT_EQ(projectCount(), kept ? 1 : 2);
    }
}

// A step's check button sits at the row's right end: a click on it toggles
// the step once, as a click elsewhere on the row does; its picture shows
// the tick; a project row has no button and a click on it changes nothing.
TEST_F(ProjectsModuleSelectorTest, TheCheckButtonAtARowsEndTogglesItOnceAndShowsTheTick)
{
    ASSERT_NO_FATAL_FAILURE(openWithRoof());
    WABProjectSelectorController selector(model.get());
    selector.setHidesArchived(false);
    QWidget *view = selector.selectorView();
    view->show();
    auto *list = view->findChild<QListWidget *>();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->count(), 4);
    const auto buttonCentre = [list](int row) {
        const QRect rect = list->visualItemRect(list->item(row));
        return QPoint(rect.right() - 10, rect.center().y());
    };
    const auto buttonPicture = [list, &buttonCentre](int row) {
        return list->viewport()->grab(QRect(buttonCentre(row) - QPoint(8, 7), QSize(16, 14))).toImage();
    };
    const auto click = [list](QPoint at) { QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at); };

    EXPECT_EQ(buttonPicture(2), buttonPicture(3)) << "both unticked";
    click(buttonCentre(2));
    EXPECT_EQ(selector.selectedSteps().size(), 1) << "one toggle for one click on the button";
    EXPECT_EQ(selector.popUpTitle(), QStringLiteral("Quote"));
    EXPECT_NE(buttonPicture(2), buttonPicture(3)) << "the ticked step's button shows its tick";
    click(list->visualItemRect(list->item(2)).center());
    EXPECT_TRUE(selector.selectedSteps().isEmpty()) << "a row click right after a button click on that row";
    click(buttonCentre(2));
    click(list->visualItemRect(list->item(3)).center());
    EXPECT_EQ(selector.popUpTitle(), QStringLiteral("2 Projects/Steps"));
    click(list->visualItemRect(list->item(2)).center());
    EXPECT_EQ(selector.popUpTitle(), QStringLiteral("Build")) << "a row click after a button click on the row";
    EXPECT_EQ(buttonPicture(1), buttonPicture(2)) << "unticked again";
    click(buttonCentre(0));
    click(list->visualItemRect(list->item(0)).center());
    EXPECT_EQ(selector.popUpTitle(), QStringLiteral("Build")) << "project rows toggle nothing";
    click(list->visualItemRect(list->item(3)).center());
    EXPECT_TRUE(selector.selectedSteps().isEmpty());
}
