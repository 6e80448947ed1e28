// The project list's surroundings: the Gantt tab, the steps view following
// the selection, the status check box, the category cell, the details
// divider, the status segments and the alternate rows.

#include "ProjectCategoryStoreStandIn.h"
#include "ProjectsModuleFixture.h"

#include "WABProjectArtwork.h"
#include "WABProjectController.h"
#include "WABProjectGanttBlock.h"
#include "WFKDateFormatter.h"
#include "WABProjectGanttView.h"
#include "WABProjectListModel.h"
#include "WABProjectListRules.h"
#include "WABProjectLocalController.h"
#include "WABProjectLocalDetailsViewController.h"
#include "WABProjectCardView.h"
#include "WABProjectKeyNoteController.h"
#include "WABProjectLocalWindowController.h"
#include "WTKPopUpButton.h"
#include "WABProjectProcessEditionController.h"
#include "WABProjectTextCell.h"

#include "WABProjectDetailsView.h"
#include "WABProjectFilterCell.h"
#include "WABProjectGroup.h"
#include "WABProjectLocalFilterController.h"
#include "WTKTableView.h"
#include "WABProjectOwnerDetailsView.h"
#include "WABProjectTableView.h"
#include "WTKDetailsPopUpButton.h"
#include "WTKDetailsView.h"
#include "WTKFilterSegmentedControl.h"
#include "WTKSplitView.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/testmain/GalleryHelper.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

namespace {

using platform::defaults;

bool isBlue(const QColor &c)
{
    return c.blue() > c.red() + 40;
}

} // namespace

class ProjectsModuleListDisplay : public ProjectsModuleFixture
{
protected:
    void SetUp() override
    {
        ProjectsModuleFixture::SetUp();
        clearKeys();
        openModel();
    }
    void TearDown() override
    {
        module.reset();
        list.reset();
        clearKeys();
        ProjectsModuleFixture::TearDown();
    }
    static void clearKeys()
    {
        for (const char *key : {"ProjectProtoGanttViewEnabled", "ProjectAlternateRowButtonState",
                                "ProjectAlternateRowColor", "3.2_ProjectShowDetailsView", "3.2_ProjectStatusMode"})
            defaults().removeObjectForKey(QString::fromLatin1(key));
    }
    void start()
    {
        module.reset();
        list.reset();
        list = std::make_unique<WABProjectLocalController>(model.get());
        module = std::make_unique<WABProjectController>(model.get(), list.get());
        module->applicationIsStarting();
        view = module->projectMainView();
        view->resize(1100, 380);
        view->show();
        list->projectTableView()->resize(760, 200);
    }
    QModelIndex cell(int row, const char *identifier) const
    {
        const int column = int(list->listModel()->columnKeyPaths().indexOf(QString::fromLatin1(identifier)));
        return list->listModel()->index(row, column);
    }
    int rowOf(WABProject *project) const
    {
        return int(list->arrangedObjects().indexOf(QVariant::fromValue<QObject *>(project)));
    }

    std::unique_ptr<WABProjectLocalController> list;
    std::unique_ptr<WABProjectController> module;
    QWidget *view = nullptr;
};

TEST_F(ProjectsModuleListDisplay, TheGanttTabComesWithItsDefaultAndShowsTheListedProjects)
{
    const QDateTime now = QDateTime::currentDateTime();
    WABProject *alpha = newProject(QStringLiteral("Alpha"));
    alpha->setDtstart(now.addDays(-1));
    alpha->setDtend(now.addDays(2));
    newProject(QStringLiteral("Beta"));
    ASSERT_TRUE(model->saveDataSource());

    start();
    EXPECT_EQ(list->projectGanttView(), nullptr) << "off unless the default is on";
    EXPECT_EQ(list->mainView()->widget(0), list->middleSplitView());

    defaults().setBool(true, QStringLiteral("ProjectProtoGanttViewEnabled"));
    start();
    WABProjectGanttView *gantt = list->projectGanttView();
    ASSERT_NE(gantt, nullptr);
    QTabWidget *tabs = list->ganttTabView();
    EXPECT_EQ(list->mainView()->widget(0), tabs) << "the tabs stand where the list and its steps view stood";
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->widget(0), list->middleSplitView());
    EXPECT_EQ(tabs->tabBar()->tabData(0).toString(), QStringLiteral("main"));
    EXPECT_EQ(tabs->tabBar()->tabData(1).toString(), QStringLiteral("gantt"));

    QList<WABProjectGanttBlock *> blocks = gantt->blocks();
    ASSERT_EQ(blocks.size(), 2);
    std::sort(blocks.begin(), blocks.end(), [](auto *a, auto *b) { return a->tag() < b->tag(); });
    EXPECT_EQ(blocks[0]->text(), QStringLiteral("Alpha")) << "in the list's order";
    EXPECT_EQ(blocks[0]->durationInDays(), 3) << "whole days from yesterday to the day after tomorrow";
    EXPECT_EQ(blocks[0]->width(), 300);
    EXPECT_EQ(blocks[0]->startComponents(), now.date().addDays(-1));
    EXPECT_EQ(blocks[1]->text(), QStringLiteral("Beta"));
    EXPECT_EQ(blocks[1]->durationInDays(), 0) << "no dates: today to today";
    EXPECT_EQ(gantt->leftDateComponents(), now.date().addDays(-1));
    EXPECT_EQ(gantt->todayIndex(), 1);
    EXPECT_EQ(gantt->cachedDays().size(), gantt->numberOfDays());
    // The day labels in the program's short date format, from the first day.
    const WFKDateFormatter *shortDate = WFKDateFormatter::noTimeAndShortDateFormatter();
    EXPECT_EQ(gantt->cachedDays().value(0), shortDate->stringFromDate(now.date().addDays(-1).startOfDay()));
    EXPECT_EQ(gantt->cachedDays().value(1), shortDate->stringFromDate(now.date().startOfDay()));

    // A new project reaches the time line with the list.
    WABProject *gamma = newProject(QStringLiteral("Gamma"));
    gamma->setDtend(now.addDays(20));
    ASSERT_TRUE(model->saveDataSource());
    EXPECT_EQ(gantt->blocks().size(), 3);
    EXPECT_EQ(gantt->numberOfDays(), 21) << "from yesterday up to Gamma's last day, which has no column";

    tabs->setCurrentIndex(1);
    QCoreApplication::processEvents();
    auto *area = qobject_cast<QScrollArea *>(gantt->parentWidget()->parentWidget());
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(gantt->width(), 21 * 100);
    EXPECT_EQ(area->viewport()->backgroundRole(), QPalette::Base) << "white past the last day";
    const QImage image = tabs->grab().toImage();
    saveGalleryImage(QStringLiteral("projects-gantt"), image);
    const QImage drawn = gantt->grab().toImage();
    const qreal ratio = drawn.devicePixelRatio();
    QRect alphaBlock;
    for (WABProjectGanttBlock *block : gantt->blocks())
        if (block->text() == QLatin1String("Alpha"))
            alphaBlock = block->geometry();
    EXPECT_EQ(alphaBlock.topLeft(), QPoint(0, 24));
    EXPECT_TRUE(isBlue(drawn.pixelColor((alphaBlock.topLeft() + QPoint(60, 12)) * ratio))) << "Alpha's block is drawn";
    const QColor today = drawn.pixelColor(QPoint(150, drawn.height() / ratio - 5) * ratio);
    const QColor otherDay = drawn.pixelColor(QPoint(550, drawn.height() / ratio - 5) * ratio);
    EXPECT_NE(today, otherDay) << "today's column is tinted";
}

// The time line opens three columns before today's, also when it was loaded
// while its tab was behind the list, and again after a reload.
TEST_F(ProjectsModuleListDisplay, TheGanttTabOpensThreeColumnsBeforeToday)
{
    const QDateTime now = QDateTime::currentDateTime();
    WABProject *early = newProject(QStringLiteral("Early"));
    early->setDtstart(now.addDays(-10));
    early->setDtend(now.addDays(1));
    ASSERT_TRUE(model->saveDataSource());
    defaults().setBool(true, QStringLiteral("ProjectProtoGanttViewEnabled"));
    start();
    WABProjectGanttView *gantt = list->projectGanttView();
    ASSERT_NE(gantt, nullptr);
    QTabWidget *tabs = list->ganttTabView();
    auto *area = qobject_cast<QScrollArea *>(gantt->parentWidget()->parentWidget());
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(gantt->todayIndex(), 10);

    tabs->setCurrentIndex(1);
    QCoreApplication::processEvents();
    EXPECT_EQ(area->horizontalScrollBar()->value(), 700) << "seven columns of the ten before today are scrolled off";

    // A project's new first day reaches the time line with the save.
    early->setDtstart(now.addDays(-12));
    ASSERT_TRUE(model->saveDataSource());
    QCoreApplication::processEvents();
    EXPECT_EQ(gantt->leftDateComponents(), now.date().addDays(-12));
    EXPECT_EQ(area->horizontalScrollBar()->value(), 900);

    area->horizontalScrollBar()->setValue(0);
    WABProject *later = newProject(QStringLiteral("Later"));
    later->setDtend(now.addDays(3));
    ASSERT_TRUE(model->saveDataSource());
    QCoreApplication::processEvents();
    ASSERT_EQ(gantt->blocks().size(), 2);
    EXPECT_EQ(area->horizontalScrollBar()->value(), 900) << "a reload scrolls back to three columns before today";
}

TEST_F(ProjectsModuleListDisplay, ABurstOfSelectionChangesLoadsTheStepsViewOnceAfterItRests)
{
    WABProject *a = newProject(QStringLiteral("A"));
    WABProject *b = newProject(QStringLiteral("B"));
    WABProject *c = newProject(QStringLiteral("C"));
    ASSERT_TRUE(model->saveDataSource());
    start();
    WABProjectProcessEditionController *steps = list->processEditionController();
    int loads = 0;
    QObject::connect(steps, &WABProjectProcessEditionController::stepChanged, [&loads] { ++loads; });

    // Quicker than the selection's delay: what the selection posts runs
    // between the clicks.
    for (WABProject *project : {a, b, c}) {
        list->setSelectedObjects({QVariant::fromValue<QObject *>(project)});
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(list->hasPendingSelectionChange());
    EXPECT_EQ(steps->editedProject(), nullptr) << "nothing loaded while the selection keeps changing";
    EXPECT_EQ(loads, 0);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !list->hasPendingSelectionChange(); }, 2000));
    EXPECT_EQ(steps->editedProject(), c) << "the last selection, once";
    const int afterBurst = loads;
    EXPECT_GE(afterBurst, 1);
    QCoreApplication::processEvents();
    EXPECT_FALSE(list->hasPendingSelectionChange());
    EXPECT_EQ(loads, afterBurst) << "no further load";

    list->setSelectedObjects({});
    list->delayedTableViewSelectionDidChange();
    EXPECT_EQ(steps->editedProject(), nullptr);
    EXPECT_FALSE(list->hasPendingSelectionChange());
}

TEST(ProjectsModuleArtwork, PressedAndDisabledPicturesKeepTheColoursAtLessOpacity)
{
    const QImage box = WABProjectArtwork::pixmap(QStringLiteral("projectCompleted"), 14).toImage();
    const QImage pressed = WABProjectArtwork::pressedImage(box);
    const QImage disabled = WABProjectArtwork::disabledImage(box);
    ASSERT_EQ(pressed.size(), box.size());
    ASSERT_EQ(disabled.size(), box.size());
    int compared = 0;
    for (int y = 0; y < box.height(); ++y)
        for (int x = 0; x < box.width(); ++x) {
            const QColor source = box.pixelColor(x, y);
            if (source.alpha() < 200)
                continue;
            ++compared;
            EXPECT_NEAR(pressed.pixelColor(x, y).alpha(), source.alpha() * 0.7, 2) << x << "," << y;
            EXPECT_NEAR(disabled.pixelColor(x, y).alpha(), source.alpha() * 0.6, 2) << x << "," << y;
            EXPECT_NEAR(pressed.pixelColor(x, y).green(), source.green(), 4) << "the colour stays";
        }
    EXPECT_GT(compared, 20);
    EXPECT_TRUE(WABProjectArtwork::pressedImage(QImage()).isNull());
    EXPECT_TRUE(WABProjectArtwork::disabledImage(QImage()).isNull());
    // The three states draw differently.
    EXPECT_NE(WABProjectTextCell::statusImage(WABProjectListRules::On, false, true),
              WABProjectTextCell::statusImage(WABProjectListRules::Off, false, true));
    EXPECT_NE(WABProjectTextCell::statusImage(WABProjectListRules::Mixed, false, true),
              WABProjectTextCell::statusImage(WABProjectListRules::Off, false, true));
}

TEST_F(ProjectsModuleListDisplay, AClickOnTheStatusBoxAppliesItsNextStateWhereTheBoxIsEnabled)
{
    WABProject *a = newProject(QStringLiteral("A"));
    WABProject *b = newProject(QStringLiteral("B"));
    ASSERT_TRUE(model->saveDataSource());
    defaults().setInteger(1, QStringLiteral("3.2_ProjectStatusMode"));
    start();
    WABProjectTableView *table = list->projectTableView();
    const auto boxCentre = [&](WABProject *project) {
        return WABProjectTextCell::statusBoxRect(table->visualRect(cell(rowOf(project), "status"))).center();
    };

    // Pressed: the box is drawn in its pressed look until the release.
    QTest::mousePress(table->viewport(), Qt::LeftButton, {}, boxCentre(a));
    auto *delegate = qobject_cast<WABProjectTextCell *>(table->itemDelegate());
    ASSERT_NE(delegate, nullptr);
    EXPECT_EQ(delegate->pressedIndex(), cell(rowOf(a), "status"));
    const QImage pressedLook = table->viewport()->grab().toImage();
    QTest::mouseRelease(table->viewport(), Qt::LeftButton, {}, boxCentre(a));
    EXPECT_FALSE(delegate->pressedIndex().isValid());
    EXPECT_EQ(a->status(), WABProjectInProgress) << "off to mixed in the three-state mode";
    EXPECT_TRUE(list->selectedObjects().isEmpty()) << "the click on the box leaves the selection";
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, boxCentre(a));
    EXPECT_EQ(a->status(), WABProjectCompleted) << "mixed to on";
    EXPECT_EQ(a->percentComplete(), 100);
    saveGalleryImage(QStringLiteral("projects-list-status-pressed"), pressedLook);

    // A quick-edited row and the archive take no clicks; the box is drawn dimmed.
    list->setBoxIndex(1);
    b->setBoxIndex(1);
    ASSERT_TRUE(model->saveDataSource());
    list->refetch();
    ASSERT_GE(rowOf(b), 0);
    EXPECT_FALSE(cell(rowOf(b), "status").data(WABProjectListModel::StatusEnabledRole).toBool());
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, boxCentre(b));
    EXPECT_EQ(b->status(), WABProjectNotStartedYet);
}

TEST_F(ProjectsModuleListDisplay, TheCategoryCellIsChosenFromThePopUpOfProjectCategories)
{
    CategoryStoreStandIn store;
    platform::ClassRegistry::registerClass(QStringLiteral("WABCategoryController"), [&store] { return &store; });
    const auto restore
        = qScopeGuard([] { platform::ClassRegistry::unregisterClass(QStringLiteral("WABCategoryController")); });
    WABProject *a = newProject(QStringLiteral("A"));
    ASSERT_TRUE(model->saveDataSource());
    start();
    WABProjectTableView *table = list->projectTableView();
    const QModelIndex category = cell(rowOf(a), "primaryCategoryId");
    ASSERT_TRUE(category.flags() & Qt::ItemIsEditable);
    table->scrollTo(category);
    table->setCurrentIndex(category);
    static_cast<QAbstractItemView *>(table)->edit(category);
    QCoreApplication::processEvents();
    auto *popUp = table->findChild<QComboBox *>(QStringLiteral("categoryPopUp"));
    ASSERT_NE(popUp, nullptr);
    QStringList names;
    for (int i = 0; i < popUp->count(); ++i)
        names << popUp->itemText(i);
    EXPECT_EQ(names, (QStringList{QStringLiteral("No Category"), QStringLiteral("Work"), QStringLiteral("Home")}));
    EXPECT_EQ(popUp->currentIndex(), 0);
    saveGalleryImage(QStringLiteral("projects-list-category-editing"), table->grab().toImage());

    popUp->setCurrentIndex(2);
    Q_EMIT popUp->activated(2);
    QCoreApplication::processEvents();
    EXPECT_EQ(a->primaryCategoryId(), QStringLiteral("c-home"));
    EXPECT_TRUE(a->categoryIds().contains(QStringLiteral("c-home")));
    EXPECT_EQ(category.data().toString(), QStringLiteral("Home"));

    // Typed names map through the store; a name it does not hold is refused.
    EXPECT_TRUE(list->commitCellEdit(a, QStringLiteral("primaryCategoryId"), QStringLiteral("work")));
    EXPECT_EQ(a->primaryCategoryId(), QStringLiteral("c-work"));
    EXPECT_FALSE(list->commitCellEdit(a, QStringLiteral("primaryCategoryId"), QStringLiteral("Holidays")));
    EXPECT_EQ(a->primaryCategoryId(), QStringLiteral("c-work"));
    EXPECT_TRUE(list->commitCellEdit(a, QStringLiteral("primaryCategoryId"), QStringLiteral("No Category")));
    EXPECT_TRUE(a->primaryCategoryId().isEmpty());
    EXPECT_TRUE(a->categoryIds().isEmpty());

    // The details pane's pop-up lists the same categories; a choice outside
    // quick edit is saved at once, one while quick-editing waits for its end.
    list->setSelectedObjects({QVariant::fromValue<QObject *>(a)});
    WABProjectLocalDetailsViewController *details = list->localDetailsController();
    auto *pane = qobject_cast<WTKDetailsPopUpButton *>(details->projectDetailsView()->viewForKey(QStringLiteral("category")));
    ASSERT_TRUE(pane);
    details->menuNeedsUpdate();
    QStringList paneNames;
    for (QAction *item : pane->menu()->actions())
        paneNames << item->text();
    EXPECT_EQ(paneNames, names);
    const auto choose = [pane](const QString &uniqueId) {
        // The menu is filled again once an item is chosen.
        for (QAction *item : pane->menu()->actions())
            if (item->data().toString() == uniqueId) {
                item->trigger();
                return;
            }
        ADD_FAILURE() << "no item for " << uniqueId.toStdString();
    };
    int saves = 0;
    QObject::connect(model.get(), &WABProjectLocalModel::dataSourceSaved, list.get(), [&saves] { ++saves; });
    choose(QStringLiteral("c-work"));
    EXPECT_EQ(a->primaryCategoryId(), QStringLiteral("c-work"));
    EXPECT_EQ(saves, 1) << "saved at once";
    details->quickEdit();
    ASSERT_TRUE(details->isQuickEditing());
    choose(QStringLiteral("c-home"));
    EXPECT_EQ(a->primaryCategoryId(), QStringLiteral("c-work"));
    EXPECT_EQ(saves, 1);
    details->quickEdit();
    EXPECT_EQ(a->primaryCategoryId(), QStringLiteral("c-home"));
    EXPECT_TRUE(a->categoryIds().contains(QStringLiteral("c-home")));
    EXPECT_EQ(saves, 2);
}

// The sidebar's category rows show the projects' picture with the
// category's dot in its bottom right corner; the no-category row its own
// picture, without any category's colour.
TEST_F(ProjectsModuleListDisplay, SidebarCategoryRowsShowTheProjectsPictureWithTheCategorysDot)
{
    CategoryStoreStandIn store;
    platform::ClassRegistry::registerClass(QStringLiteral("WABCategoryController"), [&store] { return &store; });
    const auto restore
        = qScopeGuard([] { platform::ClassRegistry::unregisterClass(QStringLiteral("WABCategoryController")); });
    WABProject *a = newProject(QStringLiteral("A"));
    a->setPrimaryCategoryId(QStringLiteral("c-work"));
    newProject(QStringLiteral("B"));
    ASSERT_TRUE(model->saveDataSource());
    start();
    WTKTableView *sidebar = list->filterController()->projectFilterTableView();
    sidebar->resize(220, 260);
    const QImage side = sidebar->grab().toImage();
    saveGalleryImage(QStringLiteral("projects-sidebar-categories"), side);

    const auto isWorkRed = [](const QColor &c) { return c.red() > 170 && c.green() < 140 && c.blue() < 140; };
    const auto isBluish = [](const QColor &c) { return c.blue() > c.red() + 40; };
    const struct
    {
        QString reference;
        bool red;
    } cases[] = {{QStringLiteral("c-work"), true}, {QStringLiteral("0"), false}};
    const QList<WABProjectGroup *> rows = list->localFilterController()->rows();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.reference.toStdString());
        int row = -1;
        for (int i = 0; i < rows.size(); ++i)
            if (rows.at(i)->order() == 2 && rows.at(i)->reference() == c.reference)
                row = i;
        ASSERT_GE(row, 0);
        const QRect rect = sidebar->visualRect(sidebar->model()->index(row, 0)).translated(sidebar->viewport()->pos());
        const QRect picture(rect.left() + 16, rect.center().y() - 8, 16, 16);
        // The folder of the "All Projects" row, under the dot.
        EXPECT_TRUE(hasColour(side, picture.adjusted(0, 0, -9, 0), isBluish)) << "the projects' picture";
        EXPECT_EQ(hasColour(side, QRect(picture.left() + 8, picture.top() + 8, 7, 7), isWorkRed), c.red);
        EXPECT_FALSE(hasColour(side, picture.adjusted(0, 0, -9, -9), isWorkRed)) << "the dot keeps to its corner";
    }
    // The picture itself: the dot at 70 % over the folder, the gloss over it.
    const QImage dotted = WABProjectFilterCell::categoryImage(QColor(220, 60, 60), false);
    EXPECT_EQ(dotted.size(), QSize(16, 16));
    EXPECT_GT(dotted.pixelColor(11, 11).red(), dotted.pixelColor(11, 11).blue() + 40);
    EXPECT_NE(WABProjectFilterCell::categoryImage(QColor(220, 60, 60), true), dotted);
}

TEST_F(ProjectsModuleListDisplay, OnlyAKnownCategoryColoursTheRowAndALightColourIsDarkenedForTheText)
{
    CategoryStoreStandIn store;
    // Lighter than 0.6 white: unreadable on white as it is.
    store.home.color = QColor(250, 240, 160);
    platform::ClassRegistry::registerClass(QStringLiteral("WABCategoryController"), [&store] { return &store; });
    const QStringList keys{QStringLiteral("WABLabelControllerColorBackground"),
                           QStringLiteral("WABLabelControllerColorText"),
                           QStringLiteral("WABLabelControllerColorBrightness")};
    const auto restore = qScopeGuard([&keys] {
        platform::ClassRegistry::unregisterClass(QStringLiteral("WABCategoryController"));
        for (const QString &key : keys)
            defaults().removeObjectForKey(key);
    });
    defaults().setBool(true, keys.at(0));
    defaults().setBool(true, keys.at(1));
    defaults().setDouble(0.5, keys.at(2));
    const QColor darkenedHome = QColor::fromRgbF(250 / 255.0f * 0.6f, 240 / 255.0f * 0.6f, 160 / 255.0f * 0.6f);
    const struct
    {
        const char *title;
        const char *categoryId;
        bool coloured;
        QColor text;
    } cases[] = {
        {"Work", "c-work", true, QColor(220, 60, 60)},
        {"Home", "c-home", true, darkenedHome},
        {"None", "0", false, QColor(Qt::black)},
        {"Gone", "c-gone", false, QColor(Qt::black)},
        {"Bare", "", false, QColor(Qt::black)},
    };
    QList<WABProject *> projects;
    for (const auto &c : cases) {
        WABProject *project = newProject(QString::fromLatin1(c.title));
        project->setPrimitiveValueForKey(QString::fromLatin1(c.categoryId), QStringLiteral("primaryCategoryId"));
        projects.append(project);
    }
    ASSERT_TRUE(model->saveDataSource());
    start();
    for (qsizetype i = 0; i < projects.size(); ++i) {
        const auto &c = cases[i];
        const int row = rowOf(projects.at(i));
        ASSERT_GE(row, 0) << c.title;
        EXPECT_EQ(list->tableViewColorBackgroundAtRow(list->projectTableView(), row).has_value(), c.coloured) << c.title;
        EXPECT_EQ(cell(row, "summary").data(Qt::ForegroundRole).value<QColor>().rgb(), c.text.rgb()) << c.title;
    }
    // With the option off every row keeps the table's own colours.
    defaults().setBool(false, keys.at(0));
    for (WABProject *project : std::as_const(projects))
        EXPECT_FALSE(list->tableViewColorBackgroundAtRow(list->projectTableView(), rowOf(project)).has_value());
}

TEST_F(ProjectsModuleListDisplay, TheCategoryMenusOfTheListAndTheCardTickTheProjectsCategories)
{
    CategoryStoreStandIn store;
    platform::ClassRegistry::registerClass(QStringLiteral("WABCategoryController"), [&store] { return &store; });
    const auto restore
        = qScopeGuard([] { platform::ClassRegistry::unregisterClass(QStringLiteral("WABCategoryController")); });
    WABProject *a = newProject(QStringLiteral("A"));
    a->setPrimaryCategoryId(QStringLiteral("c-home"));
    WABProject *b = newProject(QStringLiteral("B"));
    ASSERT_TRUE(model->saveDataSource());
    start();
    WABProjectLocalWindowController windows(model.get());
    windows.setScreenRect([] { return QRect(0, 0, 1400, 1000); });
    list->setWindowController(&windows);

    // The list's actions pull-down holds the category sub-menu.
    QMenu *menu = list->categoryProjectMenu();
    ASSERT_TRUE(menu);
    EXPECT_TRUE(list->actionsProjectButton()->menu()->actions().contains(menu->menuAction()));
    // Each item as "name", then "*" when ticked and "-" when disabled.
    const auto shown = [](QMenu *shownMenu) {
        QStringList items;
        for (QAction *item : shownMenu->actions())
            if (!item->isSeparator())
                items << item->text() + QLatin1String(item->isChecked() ? "*" : "")
                             + QLatin1String(item->isEnabled() ? "" : "-");
        return items;
    };
    const auto select = [this](const QList<WABProject *> &projects) {
        QVariantList objects;
        for (WABProject *project : projects)
            objects << QVariant::fromValue<QObject *>(project);
        list->setSelectedObjects(objects);
        list->categoryMenuNeedsUpdate();
    };
    const struct
    {
        QList<WABProject *> selected;
        QStringList items;
    } cases[] = {
        {{a}, {"No Category", "Work", "Home*"}},
        {{b}, {"No Category", "Work", "Home"}},
        {{a, b}, {"No Category", "Work", "Home"}},
        {{}, {"No Category-", "Work-", "Home-"}},
    };
    for (const auto &c : cases) {
        select(c.selected);
        const QStringList tail{QStringLiteral("Edit Categories..."), QStringLiteral("Show/Hide Category Inspector")};
        EXPECT_EQ(shown(menu), c.items + tail) << c.selected.size();
    }
    // A choice is the category command on the selection, saved.
    select({a, b});
    menu->actions().at(1)->trigger();
    EXPECT_EQ(a->primaryCategoryId(), QStringLiteral("c-work"));
    EXPECT_EQ(b->primaryCategoryId(), QStringLiteral("c-work"));
    EXPECT_FALSE(a->hasChanges() || b->hasChanges()) << "saved";
    // Not while the details pane quick-edits the project.
    select({a});
    list->localDetailsController()->quickEdit();
    ASSERT_TRUE(list->localDetailsController()->isQuickEditing());
    list->categoryMenuNeedsUpdate();
    EXPECT_EQ(shown(menu).value(1), QStringLiteral("Work*-"));
    list->localDetailsController()->abortEditing();

    // The card's own menu ticks the first item for a project without a
    // listed category; a choice there is saved at once.
    a->setPrimaryCategoryId(QString());
    ASSERT_TRUE(model->saveDataSource());
    auto *card = qobject_cast<WABProjectKeyNoteController *>(windows.openInSeparateWindowWithProject(a));
    ASSERT_TRUE(card);
    EXPECT_EQ(shown(card->categoryMenu()), (QStringList{QStringLiteral("No Category*"), QStringLiteral("Work"),
                                                        QStringLiteral("Home")}));
    card->categoryMenu()->actions().at(2)->trigger();
    EXPECT_EQ(a->primaryCategoryId(), QStringLiteral("c-home"));
    EXPECT_FALSE(a->hasChanges()) << "saved at once";
    EXPECT_EQ(shown(card->categoryMenu()).value(2), QStringLiteral("Home*"));
    auto *cardView = card->projectWindow()->findChild<WABProjectCardView *>();
    ASSERT_TRUE(cardView);
    EXPECT_FALSE(cardView->valueRect("Category").isEmpty());
    card->projectWindow()->resize(420, 480);
    saveGalleryImage(QStringLiteral("project-card-category"), card->projectWindow()->grab().toImage());
}

TEST_F(ProjectsModuleListDisplay, ADoubleClickOnTheDetailsDividerHidesThePaneAndTheButtonBringsItBack)
{
    newProject(QStringLiteral("A"));
    ASSERT_TRUE(model->saveDataSource());
    start();
    WTKSplitView *split = list->mainView();
    QCoreApplication::processEvents();
    const int width = split->sizes().value(1);
    ASSERT_GT(width, 0);
    EXPECT_TRUE(list->detailsViewIsDisplayed());

    const QPoint divider(split->sizes().value(0), split->height() / 2);
    split->handlePress(divider, 2);
    EXPECT_EQ(split->sizes().value(1), 0);
    EXPECT_FALSE(list->detailsViewIsDisplayed());
    EXPECT_TRUE(split->isSplitterHidden());
    EXPECT_TRUE(split->isLocked());
    EXPECT_FALSE(defaults().boolForKey(QStringLiteral("3.2_ProjectShowDetailsView")));

    list->hideDetailsButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([split] { return split->sizes().value(1) > 0; }, 2000));
    EXPECT_TRUE(list->detailsViewIsDisplayed());
    EXPECT_FALSE(split->isSplitterHidden());
    EXPECT_TRUE(defaults().boolForKey(QStringLiteral("3.2_ProjectShowDetailsView")));
    EXPECT_EQ(split->sizes().value(1), width) << "back at its width";
    EXPECT_GT(split->sizes().value(0), 300) << "the list keeps its place";
}

TEST_F(ProjectsModuleListDisplay, SegmentsTakeTheirWidthsFromTheStringsAndRowsAlternateWhenAsked)
{
    for (const char *name : {"A", "B", "C", "D"})
        newProject(QString::fromLatin1(name));
    ASSERT_TRUE(model->saveDataSource());
    start();
    WTKFilterSegmentedControl *segments = list->statusSegmentControl();
    const QList<qreal> widths{40, 90, 76, 76};
    for (qint64 i = 0; i < 4; ++i)
        EXPECT_EQ(segments->widthForSegment(i), widths.at(int(i))) << i;
    EXPECT_FALSE(list->projectTableView()->usesAlternatingRowBackgroundColors());

    defaults().setInteger(1, QStringLiteral("ProjectAlternateRowButtonState"));
    defaults().setObject(QVariantList{QStringLiteral("1.000000"), QStringLiteral("0.800000"),
                                      QStringLiteral("0.800000"), QStringLiteral("1.000000")},
                         QStringLiteral("ProjectAlternateRowColor"));
    start();
    WABProjectTableView *table = list->projectTableView();
    EXPECT_TRUE(table->usesAlternatingRowBackgroundColors());
    EXPECT_EQ(table->bgAlternateColor(), QColor::fromRgbF(1.0f, 0.8f, 0.8f, 1.0f));
    const QImage image = table->viewport()->grab().toImage();
    saveGalleryImage(QStringLiteral("projects-list-alternate-rows"), image);
    const QRect first = table->visualRect(cell(0, "beforedue"));
    const QRect second = table->visualRect(cell(1, "beforedue"));
    const qreal ratio = image.devicePixelRatio();
    const QColor plain = image.pixelColor((first.center()) * ratio);
    const QColor striped = image.pixelColor((second.center()) * ratio);
    EXPECT_NE(plain, striped);
    EXPECT_GT(striped.red(), striped.blue() + 20) << "the second row in the kept pink";
    saveGalleryImage(QStringLiteral("projects-tab-segments"), view->grab().toImage());
}

// Every row ends on a horizontal grid line; the bar's buttons tell what
// they do; projects are dragged as a card.
TEST_F(ProjectsModuleListDisplay, RowsEndOnAGridLineAndTheButtonsHaveTheirTips)
{
    for (const char *name : {"A", "B"})
        newProject(QString::fromLatin1(name));
    ASSERT_TRUE(model->saveDataSource());
    start();
    WABProjectTableView *table = list->projectTableView();
    table->clearSelection();
    const QImage image = table->viewport()->grab().toImage();
    const qreal ratio = image.devicePixelRatio();
    for (const char *column : {"summary", "beforedue", "status"}) {
        SCOPED_TRACE(column);
        const QRect first = table->visualRect(cell(0, column));
        EXPECT_EQ(image.pixelColor(QPoint(first.center().x(), first.bottom()) * ratio), QColor(0xd9, 0xd9, 0xd9));
        EXPECT_NE(image.pixelColor(QPoint(first.center().x(), first.bottom() - 2) * ratio), QColor(0xd9, 0xd9, 0xd9));
    }
    EXPECT_EQ(list->addProjectButton()->toolTip(), QStringLiteral("Add Project"));
    EXPECT_EQ(list->actionsProjectButton()->toolTip(), QStringLiteral("Actions on Projects"));
    if (list->removeProjectButton())
        EXPECT_EQ(list->removeProjectButton()->toolTip(), QStringLiteral("Remove Project"));
    // A drag of several projects shows the project card.
    EXPECT_EQ(table->dragImage().size(), QSize(32, 32));
}

TEST_F(ProjectsModuleListDisplay, EveryDetailsLabelFitsItsColumn)
{
    WABProject *a = newProject(QStringLiteral("A"));
    a->setLocation(QStringLiteral("12 Harbour Street"));
    ASSERT_TRUE(model->saveDataSource());
    start();
    list->setSelectedObjects({QVariant::fromValue<QObject *>(a)});
    QCoreApplication::processEvents();
    WABProjectDetailsView *details = list->projectDetailsViewController()->projectDetailsView();
    ASSERT_NE(details, nullptr);
    saveGalleryImage(QStringLiteral("projects-tab-details"), view->grab().toImage());
    int checked = 0;
    for (QLabel *label : details->detailsView()->findChildren<QLabel *>()) {
        if (!(label->alignment() & Qt::AlignRight) || label->text().isEmpty() || !label->isVisibleTo(details))
            continue;
        ++checked;
        EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->contentsRect().width())
            << label->text().toStdString();
    }
    EXPECT_GE(checked, 5);
}


TEST_F(ProjectsModuleListDisplay, ADoubleClickOnTheStepsDividerHidesTheStepsViewAndItsButtonFollows)
{
    newProject(QStringLiteral("A"));
    ASSERT_TRUE(model->saveDataSource());
    start();
    list->mainView()->resize(900, 700);
    QCoreApplication::processEvents();
    WTKSplitView *split = list->middleSplitView();
    ASSERT_GT(list->stepsViewHeight(), 0);
    ASSERT_TRUE(list->showTabsButton()->state());

    const QPoint divider(split->width() / 2, split->sizes().value(0) + split->handleWidth() / 2);
    split->handlePress(divider, 2);
    ASSERT_TRUE(QTest::qWaitFor([this] { return list->stepsViewHeight() == 0; }, 2000));
    EXPECT_FALSE(list->showTabsButton()->state()) << "the button shows the steps view is hidden";
    EXPECT_TRUE(split->isSplitterHidden());

    list->showHideTabs(false);
    EXPECT_GT(list->stepsViewHeight(), 0);
    EXPECT_TRUE(list->showTabsButton()->state());
    EXPECT_FALSE(split->isSplitterHidden());
}
