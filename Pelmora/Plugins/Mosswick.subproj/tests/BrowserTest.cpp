// The shared tasks browser on two peers in one process: the owner's tasks in
// the table, the status segments, the status line, the search, the filter
// groups, the edits made in place and the commands that send to the owner.

#include "BrowserFixture.h"
#include "WABBrowserArtwork.h"
#include "WABBrowserGroupView.h"
#include "WABMonthCalendarAnswers.h"
#include "WABTaskImages.h"
#include "WBRKCalendarLabels.h"

#include "WABMosswickColumns.h"
#include "WABMosswickFilterController.h"
#include "WABMosswickRowDelegate.h"
#include "WABMosswickWindowController.h"
#include "WABMosswickTransfer.h"

#include "WABColumnIdentifiers.h"
#include "WABListCellPainter.h"
#include "WCLKTaskKeyNoteController.h"
#include "WABMetalButton.h"
#include "WTKPopUpButton.h"
#include "WABTaskCellText.h"
#include "WBRKTodoGroup.h"
#include "WFKDateFormatter.h"
#include "WTKFilterSegmentedControl.h"
#include "WTKColumnsManagement.h"
#include "WTKSplitView.h"
#include "WTKTableView.h"
#include "WTKTableHeaderCell.h"
#include "WTKTableHeaderView.h"
#include "WABHeaderArtwork.h"
#include "WCLKCardImages.h"

#include "Pelmora/Plugins/Sharing.subproj/tests/FilterListHeadings.h"
#include "Pelmora/Plugins/Sharing.subproj/tests/DetailsPaneFirstDisplay.h"
#include "Pelmora/Plugins/Sharing.subproj/tests/FilterPullDown.h"
#include "Pelmora/Plugins/Sharing.subproj/tests/DetailsToggleImage.h"
#include "Pelmora/tests/CalendarModuleTestSupport.h"
#include "Pelmora/tests/MarkedStringsTranslator.h"
#include "platform/testmain/GalleryHelper.h"
#include "platform/ui/Alert.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <QImage>
#include <QMenu>
#include <QHeaderView>
#include <QScopeGuard>
#include <QSpinBox>
#include <QSplitter>
#include <QTableView>

TEST_F(MosswickBrowserTest, TheTasksModuleReachesTheBrowserByNameAndSeesThePeersTasks)
{
    // The bar then has its remove button too.
    testDefaults().setBool(true, QStringLiteral("3.8_RemoveButtonEnabled"));
    const auto noRemoveButton = qScopeGuard([] { testDefaults().removeObjectForKey(QStringLiteral("3.8_RemoveButtonEnabled")); });
    ASSERT_TRUE(connect());
    QObject *controller = client->controller.get();
    QWidget *mainView = nullptr;
    QWidget *filterView = nullptr;
    ASSERT_TRUE(QMetaObject::invokeMethod(controller, "mainView", Qt::DirectConnection, Q_RETURN_ARG(QWidget *, mainView)));
    ASSERT_TRUE(QMetaObject::invokeMethod(controller, "filterView", Qt::DirectConnection, Q_RETURN_ARG(QWidget *, filterView)));
    EXPECT_NE(mainView, nullptr);
    EXPECT_NE(filterView, nullptr);
    QString placeholder;
    ASSERT_TRUE(QMetaObject::invokeMethod(controller, "searchTextFieldPlaceHolderString", Qt::DirectConnection,
                                          Q_RETURN_ARG(QString, placeholder)));
    EXPECT_EQ(placeholder, QStringLiteral("Search Shared Tasks"));
    // The bar's buttons, titled as the tasks module's.
    ASSERT_NE(browser()->removeButton(), nullptr);
    ASSERT_NE(browser()->actionsButton(), nullptr);
    ASSERT_NE(browser()->insertInLocalTasksButton(), nullptr);
    EXPECT_EQ(browser()->addButton()->toolTip(), QStringLiteral("Add Task"));
    EXPECT_EQ(browser()->removeButton()->toolTip(), QStringLiteral("Remove Task"));
    EXPECT_EQ(browser()->actionsButton()->toolTip(), QStringLiteral("Actions on Tasks"));
    EXPECT_EQ(browser()->insertInLocalTasksButton()->toolTip(), QStringLiteral("Import Selected Tasks in your Local Tasks"));

    // Before its tasks arrived the peer is read-only.
    client->controller->pluginTaskNodeSelectionDidChange(client->controller->pluginTaskNode());
    EXPECT_FALSE(browser()->isEditable());
    EXPECT_FALSE(browser()->addButton()->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return browser()->arrangedTasks().size() == 5; }, kSharingWaitMs));
    EXPECT_TRUE(browser()->isEditable());
    EXPECT_TRUE(browser()->addButton()->isEnabled());
    // The default columns, the rows sorted by summary.
    EXPECT_EQ(browser()->shownColumns(), WABMosswickColumns::defaultIdentifiers());
    EXPECT_EQ(rows()->taskAt(0)->summary(), QStringLiteral("File the taxes"));
    EXPECT_EQ(rows()->data(cell(QStringLiteral("t1"), TASK_TITLE)).toString(), QStringLiteral("Write the report"));
    EXPECT_EQ(rows()->data(cell(QStringLiteral("t1"), TASK_STATUS), Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    EXPECT_EQ(rows()->data(cell(QStringLiteral("t3"), TASK_STATUS), Qt::CheckStateRole).toInt(), int(Qt::Checked));
    // The calendar data reads PRIORITY:3 as four stars.
    EXPECT_EQ(rows()->data(cell(QStringLiteral("t1"), TASK_PRIORITY), Qt::EditRole).toInt(), 4);
    EXPECT_EQ(browser()->statusLine(), QStringLiteral("5 tasks"));
    EXPECT_EQ(browser()->boxTitle(), QStringLiteral("Shared Tasks"));
    // The box around the list draws that title.
    ASSERT_NE(browser()->groupView(), nullptr);
    EXPECT_EQ(browser()->groupView()->title(), browser()->boxTitle());

    // The module's calendar size reaches the shared tasks' calendar.
    for (const int size : {1, 0}) {
        ASSERT_TRUE(QMetaObject::invokeMethod(controller, "changeCalendarControlSize", Qt::DirectConnection, Q_ARG(int, size)));
        EXPECT_EQ(browser()->mosswickFilterController()->calendarView()->controlSize(), size);
    }
}

// The shared tasks list draws the toolkit's lines between its columns and
// no horizontal ones, always shows its vertical scroller (the horizontal one
// when needed), and drags rows under the task card.
TEST_F(MosswickBrowserTest, TheListDrawsColumnLinesAndDragsTheTaskCard)
{
    auto *table = qobject_cast<WTKTableView *>(browser()->tableView());
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(table->drawsVerticalSeparators());
    EXPECT_FALSE(table->showGrid());
    EXPECT_EQ(table->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(table->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    EXPECT_EQ(table->dragImage(), WCLKCardImages::image(QStringLiteral("TaskCard")));
}

// The remove and import buttons follow the add button once the selection
// rests: a peer that allows editing gets both for a selection, a read-only
// peer neither (its tasks are imported through the actions menu).
TEST_F(MosswickBrowserTest, RemoveAndImportFollowTheAddButtonOnceTheSelectionRests)
{
    testDefaults().setBool(true, QStringLiteral("3.8_RemoveButtonEnabled"));
    const auto noRemoveButton = qScopeGuard([] { testDefaults().removeObjectForKey(QStringLiteral("3.8_RemoveButtonEnabled")); });
    ASSERT_TRUE(showOwner());
    QAbstractButton *remove = browser()->removeButton();
    QAbstractButton *import = browser()->insertInLocalTasksButton();
    ASSERT_TRUE(remove && import);
    ASSERT_TRUE(browser()->addButton()->isEnabled());
    EXPECT_FALSE(import->isEnabled());
    select({QStringLiteral("t1")});
    // Not before the selection rested.
    EXPECT_FALSE(import->isEnabled());
    EXPECT_TRUE(QTest::qWaitFor([&] { return import->isEnabled() && remove->isEnabled(); }, 2000));
    select({});
    browser()->delayedTableViewSelectionDidChange();
    EXPECT_FALSE(import->isEnabled());
    EXPECT_FALSE(remove->isEnabled());

    // The same peer, no longer allowing edits.
    browser()->showPeer(browser()->taskModel(), true, false);
    ASSERT_FALSE(browser()->addButton()->isEnabled());
    select({QStringLiteral("t1")});
    browser()->delayedTableViewSelectionDidChange();
    EXPECT_FALSE(import->isEnabled());
    EXPECT_FALSE(remove->isEnabled());
}

// The details toggle hides and shows the pane: its picture says what the
// next click does, a hidden pane leaves no splitter, quick editing is off
// while it is hidden, and the choice is kept.
TEST_F(MosswickBrowserTest, TheDetailsToggleHidesAndShowsThePaneAndSaysWhichItWillDo)
{
    ASSERT_TRUE(showOwner());
    WTKSplitView *split = browser()->mainView();
    split->resize(1000, 600);
    browser()->applyDetailsWidth();
    QAbstractButton *toggle = browser()->hideDetailsButton();
    ASSERT_TRUE(toggle);
    const auto showsImage = [toggle](const QImage &expected) { return toggleShowsImage(toggle, expected); };
    ASSERT_TRUE(browser()->detailsViewIsDisplayed());
    ASSERT_GT(browser()->detailsPaneWidth(), 0);
    for (const bool shownAfter : {false, true}) {
        SCOPED_TRACE(shownAfter);
        toggle->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return browser()->detailsViewIsDisplayed() == shownAfter; }, 2000));
        EXPECT_EQ(browser()->detailsPaneWidth() > 0, shownAfter);
        EXPECT_TRUE(showsImage(shownAfter ? WABBrowserArtwork::hideDetailsImage() : WABBrowserArtwork::showDetailsImage()));
        EXPECT_EQ(split->isSplitterHidden(), !shownAfter);
        EXPECT_EQ(testDefaults().boolForKey(WABMosswickDefaults::showDetailsView), shownAfter);
        EXPECT_EQ(browser()->menuState().detailsPaneDisplayed, shownAfter);
    }

    // The browser with its pane hidden, for the gallery.
    toggle->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !browser()->detailsViewIsDisplayed(); }, 2000));
    split->resize(1000, 360);
    split->show();
    settle();
    saveGalleryImage(QStringLiteral("mosswick-shared-tasks-details-hidden"), split->grab().toImage());
}

TEST_F(MosswickBrowserTest, StatusSegmentsFilterAndAreRemembered)
{
    ASSERT_TRUE(showOwner());
    const QList<std::pair<int, QStringList>> cases{
        {1, {QStringLiteral("Groceries"), QStringLiteral("Print 100%@ of it"), QStringLiteral("Write the report")}},
        {2, {QStringLiteral("Write the report")}},
        {3, {QStringLiteral("File the taxes")}},
        {4, {QStringLiteral("Old plan")}},
        {0, {QStringLiteral("File the taxes"), QStringLiteral("Groceries"), QStringLiteral("Old plan"),
             QStringLiteral("Print 100%@ of it"), QStringLiteral("Write the report")}},
    };
    for (const auto &[segment, found] : cases) {
        browser()->statusSegmentControl()->setSelectedSegment(segment);
        browser()->statusSegmentControlActivated(nullptr);
        EXPECT_EQ(summaries(browser()->arrangedTasks()), found) << "segment " << segment;
        EXPECT_EQ(testDefaults().integerForKey(WABMosswickDefaults::statusFilterIndex), segment);
    }
    EXPECT_EQ(browser()->statusSegmentControl()->segmentCount(), 5);
}

// Words are arguments of the predicate: quotes and "%@" match themselves.
TEST_F(MosswickBrowserTest, SearchFindsWordsAsTextAndTheStatusLineSaysSo)
{
    ASSERT_TRUE(showOwner());
    struct Case
    {
        const char *typed;
        int syntax;
        QStringList found;
    };
    const QList<Case> cases{
        {"report", 0, {QStringLiteral("Write the report")}},
        {"\"the report\"", 0, {QStringLiteral("Write the report")}},
        {"taxes report", 0, {QStringLiteral("File the taxes"), QStringLiteral("Write the report")}},
        {"taxes report", 1, {}},
        {"%@", 0, {QStringLiteral("Print 100%@ of it")}},
        {"Central", 0, {QStringLiteral("Groceries")}},
        {"example.com", 0, {QStringLiteral("Print 100%@ of it")}},
        {"\" OR summary != \"", 0, {}},
    };
    for (const Case &c : cases) {
        testDefaults().setInteger(c.syntax, QStringLiteral("WABTaskControllerSearchFieldSyntaxTag"));
        browser()->search(QString::fromUtf8(c.typed));
        EXPECT_EQ(summaries(browser()->arrangedTasks()), c.found) << c.typed;
    }
    browser()->search(QStringLiteral("the"));
    ASSERT_EQ(browser()->arrangedTasks().size(), 2);
    EXPECT_EQ(browser()->statusLine(), QStringLiteral("2 tasks found"));
    select({QStringLiteral("t1")});
    EXPECT_EQ(browser()->statusLine(), QStringLiteral("1 task of 2 found"));
    EXPECT_EQ(browser()->lastResearch(), QStringLiteral("the"));
    browser()->search(QStringLiteral("   "));
    EXPECT_EQ(browser()->arrangedTasks().size(), 5);
}

TEST_F(MosswickBrowserTest, CategoryGroupsNameThePeersCategoriesAndFilterTheTable)
{
    testDefaults().setBool(true, WABMosswickDefaults::showCategoriesFilter);
    ASSERT_TRUE(showOwner());
    WABMosswickFilterController *filter = browser()->mosswickFilterController();
    ASSERT_TRUE(QTest::qWaitFor([&] { return filter->groups().size() >= 6; }, kSharingWaitMs));
    QStringList names;
    WBRKTodoGroup *work = nullptr;
    for (WBRKTodoGroup *group : filter->groups()) {
        names << group->name();
        if (group->refUID() == QLatin1String("work"))
            work = group;
    }
    EXPECT_TRUE(names.contains(QStringLiteral("Home"))) << names.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(names.contains(QStringLiteral("No Category")));
    // The peer's categories stand under a heading of their own.
    EXPECT_TRUE(drawnHeadings(filter->filterTableView()).contains(QStringLiteral("SHARED CATEGORIES")))
        << drawnHeadings(filter->filterTableView()).join(QLatin1Char(',')).toStdString();
    EXPECT_FALSE(drawnHeadings(filter->filterTableView()).contains(QStringLiteral("CATEGORIES")));
    EXPECT_EQ(names.value(0), QStringLiteral("FILTERS"));
    EXPECT_TRUE(drawnHeadings(filter->filterTableView()).contains(QStringLiteral("FILTERS")));
    ASSERT_NE(work, nullptr);
    EXPECT_EQ(work->name(), QStringLiteral("Work"));
    ASSERT_TRUE(filter->selectGroup(work));
    EXPECT_EQ(summaries(browser()->arrangedTasks()), (QStringList{QStringLiteral("File the taxes"), QStringLiteral("Write the report")}));
    // The option off: only the heading and the all row remain.
    filter->showCategoriesFilterActivated();
    EXPECT_EQ(filter->groups().size(), 2);
    EXPECT_EQ(browser()->arrangedTasks().size(), 5);
}

// The pull-down under the filter list shows and hides the category and
// contact rows: after its empty title item, one item per section, ticked
// while the section is shown; the choice is remembered.
TEST_F(MosswickBrowserTest, TheFilterPullDownShowsAndHidesTheCategoryAndContactRows)
{
    ASSERT_TRUE(showOwner());
    WABMosswickFilterController *filter = browser()->mosswickFilterController();
    const FilterPullDown pullDown(filter->actionsButton());
    ASSERT_TRUE(pullDown.holdsTheTwoToggles());
    EXPECT_EQ(pullDown.ticks(), std::pair(false, false));
    ASSERT_EQ(filter->groups().size(), 2);

    pullDown.toggleCategories();
    EXPECT_TRUE(testDefaults().boolForKey(WABMosswickDefaults::showCategoriesFilter));
    ASSERT_TRUE(QTest::qWaitFor([&] { return filter->groups().size() == 6; }, kSharingWaitMs)) << filter->groups().size();
    EXPECT_EQ(pullDown.ticks(), std::pair(true, false));
    // No task invites anybody: the contacts section adds no row.
    pullDown.toggleContacts();
    EXPECT_TRUE(testDefaults().boolForKey(WABMosswickDefaults::showAttendeesFilter));
    EXPECT_EQ(pullDown.ticks(), std::pair(true, true));
    EXPECT_EQ(filter->groups().size(), 6);

    // The menu as the user sees it, for the gallery.
    pullDown.menu->adjustSize();
    saveGalleryImage(QStringLiteral("mosswick-shared-tasks-filter-pulldown"), pullDown.menu->grab().toImage());

    pullDown.toggleCategories();
    pullDown.toggleContacts();
    EXPECT_EQ(pullDown.ticks(), std::pair(false, false));
    EXPECT_FALSE(testDefaults().boolForKey(WABMosswickDefaults::showCategoriesFilter));
    EXPECT_EQ(filter->groups().size(), 2);
}

// The rows are rebuilt after every fetch, which a change from the owner
// brings at any moment: the row the user chose stays selected and keeps
// filtering the table (a row no longer listed gives way to the all row).
TEST_F(MosswickBrowserTest, ARebuildOfTheRowsAfterAFetchKeepsTheRowTheUserChose)
{
    testDefaults().setBool(true, WABMosswickDefaults::showCategoriesFilter);
    ASSERT_TRUE(showOwner());
    WABMosswickFilterController *filter = browser()->mosswickFilterController();
    ASSERT_TRUE(QTest::qWaitFor([&] { return filterGroup(QStringLiteral("work")) != nullptr; }, kSharingWaitMs));
    WBRKTodoGroup *work = filterGroup(QStringLiteral("work"));
    ASSERT_TRUE(filter->selectGroup(work));
    const QStringList workTasks{QStringLiteral("File the taxes"), QStringLiteral("Write the report")};
    ASSERT_EQ(summaries(browser()->arrangedTasks()), workTasks);
    browser()->fullReload();
    filter->setupTasksAndFilters();
    EXPECT_EQ(filter->selectedGroup(), work);
    EXPECT_EQ(filterGroup(QStringLiteral("work")), work) << "the row is reused, not made again";
    EXPECT_EQ(summaries(browser()->arrangedTasks()), workTasks);

    // The categories hidden, the row goes: the all row is selected.
    filter->showCategoriesFilterActivated();
    ASSERT_NE(filter->selectedGroup(), nullptr);
    EXPECT_EQ(filter->selectedGroup(), filter->groups().value(1));
    EXPECT_EQ(browser()->arrangedTasks().size(), 5);
}

// A task of a category the peer does not list (deleted there since) keeps a
// group of its own, named from the tasks sharing's strings table.
class MosswickUnlistedCategoryTest : public MosswickBrowserTest
{
protected:
    QStringList moreTasks() const override
    {
        return {QStringLiteral("UID:t6\nSUMMARY:Old errand\nX-CATEGORYID:gone")};
    }
};

TEST_F(MosswickUnlistedCategoryTest, AGroupOfACategoryThePeerLacksIsNamedFromTheStringsTable)
{
    MarkedStringsTranslator translator("MosswickStrings", QStringLiteral("M:"));
    QCoreApplication::installTranslator(&translator);
    const auto uninstall = qScopeGuard([&translator] { QCoreApplication::removeTranslator(&translator); });
    testDefaults().setBool(true, WABMosswickDefaults::showCategoriesFilter);
    ASSERT_TRUE(showOwner());
    WABMosswickFilterController *filter = browser()->mosswickFilterController();
    ASSERT_TRUE(QTest::qWaitFor([&] { return filterGroup(QStringLiteral("gone")) != nullptr; }, kSharingWaitMs));
    EXPECT_EQ(filterGroup(QStringLiteral("gone"))->name(), QStringLiteral("M:Shared Category"));
    EXPECT_EQ(filterGroup(QStringLiteral("0"))->name(), QStringLiteral("M:No Category"));
    EXPECT_EQ(filter->groups().value(0)->name(), QStringLiteral("M:FILTERS"));
    // In All mode the all row is named from the same table.
    filter->setupAllAndFilters();
    QStringList names;
    for (WBRKTodoGroup *group : filter->groups())
        names << group->name();
    EXPECT_TRUE(names.contains(QStringLiteral("M:All Tasks"))) << names.join(u'|').toStdString();
    // A listed category keeps the peer's own name.
    ASSERT_NE(filterGroup(QStringLiteral("work")), nullptr);
    EXPECT_EQ(filterGroup(QStringLiteral("work"))->name(), QStringLiteral("Work"));
    ASSERT_TRUE(filter->selectGroup(filterGroup(QStringLiteral("gone"))));
    EXPECT_EQ(summaries(browser()->arrangedTasks()), QStringList{QStringLiteral("Old errand")});
}

TEST_F(MosswickBrowserTest, InPlaceEditsReachTheOwner)
{
    ASSERT_TRUE(showOwner());
    // The status check box.
    ASSERT_TRUE(rows()->flags(cell(QStringLiteral("t2"), TASK_STATUS)) & Qt::ItemIsUserCheckable);
    ASSERT_TRUE(rows()->setData(cell(QStringLiteral("t2"), TASK_STATUS), int(Qt::Checked), Qt::CheckStateRole));
    EXPECT_TRUE(QTest::qWaitFor([&] { return ownerTask(QStringLiteral("t2"))->status().toInt() == 10031; }, kSharingWaitMs));
    // The priority.
    ASSERT_TRUE(rows()->flags(cell(QStringLiteral("t1"), TASK_PRIORITY)) & Qt::ItemIsEditable);
    EXPECT_FALSE(rows()->flags(cell(QStringLiteral("t1"), TASK_TITLE)) & Qt::ItemIsEditable);
    ASSERT_TRUE(rows()->setData(cell(QStringLiteral("t1"), TASK_PRIORITY), 5, Qt::EditRole));
    EXPECT_TRUE(QTest::qWaitFor([&] { return ownerTask(QStringLiteral("t1"))->priority().toInt() == 5; }, kSharingWaitMs));
    // The type.
    ASSERT_TRUE(browser()->setTypeOfTask(rows()->taskAt(rowOf(QStringLiteral("t4"))), QStringLiteral("Call")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return ownerTask(QStringLiteral("t4"))->type() == QLatin1String("Call"); }, kSharingWaitMs));
    // Completion of the selection: Return completes it (two states).
    select({QStringLiteral("t5")});
    QTest::keyClick(browser()->tableView(), Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ownerTask(QStringLiteral("t5"))->status().toInt() == 10031; }, kSharingWaitMs));
    // Space takes it back to none.
    QTest::keyClick(browser()->tableView(), Qt::Key_Space);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ownerTask(QStringLiteral("t5"))->status().toInt() != 10031; }, kSharingWaitMs));
}

// The status boxes and the priorities are the toolkit's controls: the box
// in the task's label colour (white on the selected row of the focused table
// in the plain colour mode), the priority as coloured squares; a click on
// either changes the owner's task.
TEST_F(MosswickBrowserTest, TheStatusBoxAndPriorityLevelsAreDrawnAndTakeClicks)
{
    const struct
    {
        int mode;
        bool selectedInFocus;
        QColor expected;
    } colours[] = {{0, true, Qt::white}, {0, false, Qt::red}, {1, true, Qt::red}, {2, false, Qt::red}};
    for (const auto &c : colours)
        EXPECT_EQ(WABMosswickRowDelegate::statusBoxColor(Qt::red, c.mode, c.selectedInFocus), c.expected)
            << c.mode << c.selectedInFocus;
    EXPECT_EQ(WABMosswickRowDelegate::nextCheckState(Qt::Unchecked, false), Qt::Checked);
    EXPECT_EQ(WABMosswickRowDelegate::nextCheckState(Qt::Checked, false), Qt::Unchecked);
    EXPECT_EQ(WABMosswickRowDelegate::nextCheckState(Qt::PartiallyChecked, true), Qt::Checked);

    ASSERT_TRUE(showOwner());
    WABMosswickTableModel::Look look = rows()->look();
    look.colorWithLabel = true;
    look.colorBackground = false;
    rows()->setLook(look);
    QWidget *view = browser()->mainView();
    view->resize(1000, 360);
    view->show();
    settle();
    QTableView *table = browser()->tableView();
    const QImage image = table->viewport()->grab().toImage();
    const QRect box = table->visualRect(cell(QStringLiteral("t2"), TASK_STATUS));
    EXPECT_GT(calendarmoduletest::pixelsNear(image.copy(box), QColor(0x20, 0x40, 0xD0), 60), 10) << "the box takes the label's blue";
    const QRect level = table->visualRect(cell(QStringLiteral("t1"), TASK_PRIORITY));
    int coloured = 0;
    const QImage levelImage = image.copy(level);
    for (int y = 0; y < levelImage.height(); ++y)
        for (int x = 0; x < levelImage.width(); ++x)
            coloured += levelImage.pixelColor(x, y).hsvSaturation() > 120;
    EXPECT_GT(coloured, 40) << "the level's squares are drawn in their colours";

    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, box.center());
    EXPECT_TRUE(QTest::qWaitFor([&] { return ownerTask(QStringLiteral("t2"))->status().toInt() == 10031; }, kSharingWaitMs));
    // The second square of the 65-point bar centred in the cell.
    const int first = level.x() + (level.width() - 65) / 2 + 1;
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, QPoint(first + 20, level.center().y()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return ownerTask(QStringLiteral("t1"))->priority().toInt() == 2; }, kSharingWaitMs));
    // A double click on the priority opens no text editor.
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, QPoint(first + 20, level.center().y()));
    EXPECT_EQ(table->findChild<QSpinBox *>(), nullptr);
    view->hide();
}

TEST_F(MosswickBrowserTest, AReadOnlyPeerRefusesEveryEdit)
{
    testDefaults().setBool(false, WABMosswickDefaults::sharing.allowEditing);
    ASSERT_TRUE(showOwner());
    EXPECT_FALSE(browser()->isEditable());
    EXPECT_FALSE(browser()->addButton()->isEnabled());
    EXPECT_FALSE(rows()->flags(cell(QStringLiteral("t2"), TASK_STATUS)) & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(rows()->flags(cell(QStringLiteral("t1"), TASK_PRIORITY)) & Qt::ItemIsEditable);
    EXPECT_FALSE(rows()->setData(cell(QStringLiteral("t2"), TASK_STATUS), int(Qt::Checked), Qt::CheckStateRole));
    EXPECT_FALSE(rows()->setData(cell(QStringLiteral("t1"), TASK_PRIORITY), 5, Qt::EditRole));
    EXPECT_FALSE(browser()->setTypeOfTask(rows()->taskAt(rowOf(QStringLiteral("t4"))), QStringLiteral("Call")));
    EXPECT_NE(rows()->taskAt(rowOf(QStringLiteral("t4")))->type(), QStringLiteral("Call"));
    // A label leaves the task as it was.
    select({QStringLiteral("t1")});
    QObject labelItem;
    labelItem.setProperty("categoryId", QStringLiteral("home"));
    browser()->markTaskWithLabelActivated(&labelItem);
    EXPECT_EQ(rows()->taskAt(rowOf(QStringLiteral("t1")))->primaryCategoryId(), QStringLiteral("work"));
    select({QStringLiteral("t2")});
    EXPECT_EQ(browser()->completeSelectedTasks(), 0);
    AlertAnswers answers(0);
    EXPECT_FALSE(browser()->removeSelectedTasks());
    browser()->addTaskButtonActivated(nullptr);
    EXPECT_TRUE(client->controller->windowControllerOfPeer(ownerAtClient())->controllers().isEmpty());
    EXPECT_EQ(answers.asked, 0);
    settle();
    EXPECT_NE(ownerTask(QStringLiteral("t2"))->status().toInt(), 10031);
    EXPECT_EQ(ownerTask(QStringLiteral("t1"))->priority().toInt(), 4);
    EXPECT_EQ(ownerStore.findAllTasks().size(), 5);
}

TEST_F(MosswickBrowserTest, DeletingAsksFirstKeepsATrashCopyAndNewTasksGoToTheOwner)
{
    FakeTaskTrash trash;
    platform::ClassRegistry::registerClass(QStringLiteral("WABTrashTaskController"), [&trash] { return &trash; });
    const auto unregister = qScopeGuard([] { platform::ClassRegistry::unregisterClass(QStringLiteral("WABTrashTaskController")); });
    ASSERT_TRUE(showOwner());
    select({QStringLiteral("t4")});
    {
        AlertAnswers cancel(1);
        EXPECT_FALSE(browser()->removeSelectedTasks());
        EXPECT_EQ(cancel.asked, 1);
    }
    settle();
    ASSERT_NE(ownerTask(QStringLiteral("t4")), nullptr);
    {
        AlertAnswers remove(0);
        EXPECT_TRUE(browser()->removeSelectedTasks());
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return ownerTask(QStringLiteral("t4")) == nullptr; }, kSharingWaitMs));
    // The owner keeps a copy in its trash.
    ASSERT_EQ(trash.texts.size(), 1);
    EXPECT_TRUE(trash.texts.first().contains(QStringLiteral("Old plan")));
    EXPECT_EQ(trash.sources, QStringList{QStringLiteral("Local")});
    EXPECT_EQ(trash.saves, 1);
    // The deletion comes back to the browser.
    EXPECT_TRUE(QTest::qWaitFor([&] { return browser()->arrangedTasks().size() == 4; }, kSharingWaitMs));

    // (New tasks: MosswickCardTest.ThePlusButtonOpensACardWhoseNewTaskGoesToTheOwner.)
}

// Only the details pane keeps a task it edits from deletion: a task a card
// is editing is still deleted at its owner.
TEST_F(MosswickBrowserTest, ATaskACardEditsIsStillDeleted)
{
    ASSERT_TRUE(showOwner());
    WBRKTodo *edited = rows()->taskAt(rowOf(QStringLiteral("t4")));
    ASSERT_NE(edited, nullptr);
    WABMosswickWindowController *windows = client->controller->windowControllerForTask(edited);
    ASSERT_NE(windows->editTask(edited), nullptr);
    ASSERT_TRUE(windows->isEdited(edited));
    select({QStringLiteral("t4")});
    {
        AlertAnswers remove(0);
        EXPECT_TRUE(browser()->removeSelectedTasks());
        EXPECT_EQ(remove.asked, 1);
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return ownerTask(QStringLiteral("t4")) == nullptr; }, kSharingWaitMs));
}

namespace {

using calendarmoduletest::pixelsNear;

} // namespace

// The flag columns of the peer's tasks show the browser base's pictures
// (here the note's) and no sign in their text.
// The header's column menu shows and hides any column; "Reset To Default"
// shows every column but the attendees, start date, before-due, location,
// note and URL ones; the layout shown is what quitting stores.
TEST_F(MosswickBrowserTest, TheColumnMenuShowsAndHidesColumnsAndResetShowsTheDefaults)
{
    ASSERT_TRUE(showOwner());
    auto *table = dynamic_cast<WTKTableView *>(browser()->tableView());
    ASSERT_NE(table, nullptr);
    WTKColumnsManagement &columns = table->columnsManagement();
    ASSERT_NE(columns.popupMenu(), nullptr);
    const auto item = [&](const QString &title) -> QAction * {
        columns.menuNeedsUpdate(columns.popupMenu(), {});
        for (QAction *action : columns.popupMenu()->actions())
            if (action->text() == title)
                return action;
        return nullptr;
    };
    ASSERT_NE(item(QStringLiteral("Reset To Default")), nullptr);
    struct Step
    {
        const char *title;
        const char *identifier;
        bool shownAfter;
    };
    for (const Step &step : {Step{"Location", "TASK_LOCATION", true}, Step{"Title", "TASK_TITLE", false},
                             Step{"Due Date", "TASK_DUEDATE", false}}) {
        SCOPED_TRACE(step.title);
        QAction *action = item(QString::fromLatin1(step.title));
        ASSERT_NE(action, nullptr);
        columns._wtkMenuItemActivated(action, {});
        EXPECT_EQ(browser()->shownColumns().contains(QLatin1String(step.identifier)), step.shownAfter);
    }

    columns._wtkMenuItemDefaultsActivated();
    QStringList shown = browser()->shownColumns();
    std::sort(shown.begin(), shown.end());
    QStringList expected{TASK_STATUS, TASK_REMINDER, TASK_RECURRENCE, TASK_WARNING, TASK_DURATION, TASK_TITLE,
                         TASK_PRIORITY, TASK_DUEDATE, TASK_COMPLETEDDATE, TASK_PERCENTCOMPLETE, TASK_TYPE};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(shown, expected);

    browser()->applicationIsTerminating();
    QStringList stored;
    for (const QVariant &identifier : testDefaults().objectForKey(WABMosswickDefaults::tableViewColumns).toList())
        stored << identifier.toString();
    EXPECT_EQ(stored, browser()->shownColumns());
    testDefaults().removeObjectForKey(WABMosswickDefaults::tableViewColumns);
    testDefaults().removeObjectForKey(WABMosswickDefaults::tableViewColumnsSize);
}

// The percentage column is at least 70 and as wide as its title.
TEST_F(MosswickBrowserTest, ThePercentageColumnShowsItsTitleWhole)
{
    ASSERT_TRUE(showOwner());
    QHeaderView *header = browser()->tableView()->horizontalHeader();
    const int column = int(rows()->columns().indexOf(TASK_PERCENTCOMPLETE));
    ASSERT_GE(column, 0);
    ASSERT_GT(header->sectionSizeHint(column), 70) << "a title wider than the least width";
    EXPECT_GE(header->sectionSize(column), header->sectionSizeHint(column));
}

// The percentage cells read "# %;0 %;(0 %)": a whole number, zero as 0, a
// negative value (a peer may send one) in brackets.
TEST_F(MosswickBrowserTest, ThePercentageCellsWriteZeroAndNegativeValuesAsTheirFormatSays)
{
    ASSERT_TRUE(showOwner());
    WBRKTodo *task = rows()->taskAt(rowOf(QStringLiteral("t1")));
    ASSERT_NE(task, nullptr);
    const QList<std::pair<int, QString>> cases{{40, QStringLiteral("40 %")}, {0, QStringLiteral("0 %")}, {-3, QStringLiteral("(3 %)")}};
    for (const auto &[percent, shown] : cases) {
        task->setPercentComplete(percent);
        EXPECT_EQ(rows()->data(cell(QStringLiteral("t1"), TASK_PERCENTCOMPLETE)).toString(), shown) << percent;
    }
}

TEST_F(MosswickBrowserTest, FlagColumnsShowTheBasePictures)
{
    ASSERT_TRUE(showOwner());
    const QStringList shown = rows()->columns();
    rows()->setColumns({TASK_TITLE, TASK_HASNOTE});
    WBRKTodo *task = rows()->taskAt(rowOf(QStringLiteral("t1")));
    ASSERT_TRUE(task);
    task->setNote(QStringLiteral("Call first"));
    const QModelIndex note = cell(QStringLiteral("t1"), TASK_HASNOTE);
    EXPECT_TRUE(rows()->data(note, Qt::DisplayRole).toString().isEmpty());
    EXPECT_EQ(rows()->data(note, Qt::DecorationRole).value<QImage>(), WABTaskImages::hasNoteImage());
    task->setNote(QString());
    EXPECT_FALSE(rows()->data(note, Qt::DecorationRole).isValid());
    rows()->setColumns(shown);
}

// The headers of the flag columns and of the people column show the task
// lists' pictures, centred; the other columns keep their titles.
TEST_F(MosswickBrowserTest, TheFlagColumnsHeadersShowTheTaskListsPictures)
{
    auto *table = qobject_cast<WTKTableView *>(browser()->tableView());
    ASSERT_TRUE(table && table->tableHeaderView());
    const QList<std::pair<QString, QString>> cases{
        {TASK_STATUS, QStringLiteral("flagged_header")},       {TASK_REMINDER, QStringLiteral("reminder_header")},
        {TASK_RECURRENCE, QStringLiteral("recurrence_header")}, {TASK_HASNOTE, QStringLiteral("hasnote_header")},
        {TASK_PEOPLE, QStringLiteral("person_header")},        {TASK_WARNING, QStringLiteral("warning_header")},
        {TASK_TITLE, QString()},                               {TASK_BEFOREDUE, QString()},
        {TASK_DUEDATE, QString()},
    };
    for (const auto &[identifier, picture] : cases) {
        SCOPED_TRACE(identifier.toStdString());
        WTKTableHeaderCell *cell = table->tableHeaderView()->headerCell(int(rows()->columns().indexOf(identifier)));
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->headerImage().isNull(), picture.isEmpty());
        if (!picture.isEmpty()) {
            EXPECT_EQ(cell->headerImage().convertToFormat(QImage::Format_ARGB32),
                      WABHeaderArtwork::image(picture, 14).convertToFormat(QImage::Format_ARGB32));
            EXPECT_EQ(cell->alignment(), Qt::AlignCenter);
        }
    }
    // The header as the user sees it, for the gallery.
    table->resize(900, 120);
    table->show();
    settle();
    saveGalleryImage(QStringLiteral("mosswick-shared-tasks-header-pictures"), table->horizontalHeader()->grab().toImage());
}

TEST_F(MosswickBrowserTest, TheBrowserDrawsThePeersTasksInTheirLabelColours)
{
    testDefaults().setBool(true, WABMosswickDefaults::colorBackground);
    testDefaults().setDouble(0.0, WABMosswickDefaults::colorBrightness);
    testDefaults().setBool(true, WABMosswickDefaults::showCategoriesFilter);
    ASSERT_TRUE(showOwner());
    WABMosswickTableModel::Look look = rows()->look();
    look.colorBackground = true;
    look.brightness = 0.3;
    look.taskLightened = true;
    rows()->setLook(look);
    EXPECT_TRUE(rows()->data(cell(QStringLiteral("t2"), TASK_TITLE), Qt::BackgroundRole).value<QColor>().isValid());
    EXPECT_FALSE(rows()->data(cell(QStringLiteral("t4"), TASK_TITLE), Qt::BackgroundRole).isValid());
    // The completed task's text is half opaque.
    EXPECT_EQ(rows()->data(cell(QStringLiteral("t3"), TASK_TITLE), Qt::ForegroundRole).value<QColor>().alpha(), 128);

    QWidget *view = browser()->mainView();
    view->resize(1000, 360);
    view->show();
    settle();
    const QImage image = view->grab().toImage();
    saveGalleryImage(QStringLiteral("mosswick-shared-tasks-table"), image);
    // The "Work" rows in light red, the "Home" row in light blue.
    const auto lightened = [](const QColor &c) {
        return QColor::fromRgbF(c.redF() + (1 - c.redF()) * 0.3f, c.greenF() + (1 - c.greenF()) * 0.3f,
                                c.blueF() + (1 - c.blueF()) * 0.3f);
    };
    EXPECT_GT(pixelsNear(image, lightened(QColor(0xD0, 0x20, 0x20)), 30), 1000);
    EXPECT_GT(pixelsNear(image, lightened(QColor(0x20, 0x40, 0xD0)), 30), 500);
    view->hide();

    QWidget *pane = browser()->filterView();
    pane->resize(240, 420);
    pane->show();
    settle();
    const QImage filterImage = pane->grab().toImage();
    saveGalleryImage(QStringLiteral("mosswick-shared-tasks-filter"), filterImage);
    EXPECT_GT(pixelsNear(filterImage, QColor(0xD0, 0x20, 0x20), 80), 10);
    pane->hide();
}

class MosswickRepeatingTaskTest : public MosswickBrowserTest
{
protected:
    QStringList moreTasks() const override
    {
        return {QStringLiteral("UID:t6\nSUMMARY:Weekly review\nDTSTART:20300506T090000Z\nDUE:20300506T100000Z\nRRULE:FREQ=WEEKLY")};
    }
};

// A repeating task's priority changes with its occurrences, after asking.
TEST_F(MosswickRepeatingTaskTest, ChangingThePriorityOfARepeatingTaskAsksFirst)
{
    ASSERT_TRUE(showOwner());
    WBRKTodo *weekly = rows()->taskAt(rowOf(QStringLiteral("t6")));
    ASSERT_NE(weekly, nullptr);
    const int before = weekly->priority().toInt();
    {
        AlertAnswers cancel(1);
        EXPECT_FALSE(rows()->setData(cell(QStringLiteral("t6"), TASK_PRIORITY), 2, Qt::EditRole));
        EXPECT_EQ(cancel.asked, 1);
    }
    EXPECT_EQ(weekly->priority().toInt(), before);
    {
        AlertAnswers ok(0);
        EXPECT_TRUE(rows()->setData(cell(QStringLiteral("t6"), TASK_PRIORITY), 2, Qt::EditRole));
        EXPECT_EQ(ok.asked, 1);
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return ownerTask(QStringLiteral("t6"))->priority().toInt() == 2; }, kSharingWaitMs));
    // A task that does not repeat is changed without a question.
    AlertAnswers none(0);
    EXPECT_TRUE(rows()->setData(cell(QStringLiteral("t2"), TASK_PRIORITY), 1, Qt::EditRole));
    EXPECT_EQ(none.asked, 0);
}

TEST_F(MosswickBrowserTest, TheAppearanceReachesTheBrowserEvenWhenItComesFirst)
{
    // Sent by name at start-up, before the browser is made.
    WABMosswickController *controller = client->controller.get();
    ASSERT_TRUE(QMetaObject::invokeMethod(controller, "setRowSizeForTableView", Qt::DirectConnection,
                                          Q_ARG(QString, QStringLiteral("0"))));
    ASSERT_TRUE(QMetaObject::invokeMethod(controller, "setColorForTableView", Qt::DirectConnection,
                                          Q_ARG(QColor, QColor(240, 230, 200))));
    auto *table = qobject_cast<WTKTableView *>(browser()->tableView());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->verticalHeader()->defaultSectionSize(), 18);
    EXPECT_EQ(table->bgAlternateColor(), QColor(240, 230, 200));
    ASSERT_TRUE(QMetaObject::invokeMethod(controller, "setColorForTableView", Qt::DirectConnection,
                                          Q_ARG(QColor, QColor())));
    EXPECT_FALSE(table->usesAlternatingRowBackgroundColors());
}

TEST_F(MosswickDailyTaskTest, AnOccurrencesPriorityChangesAloneOrWithItsSeries)
{
    ASSERT_TRUE(showOwner());
    WBRKTodo *generated = occurrence();
    ASSERT_NE(generated, nullptr);
    {
        AlertAnswers cancel(1);
        EXPECT_FALSE(browser()->setPriorityOfTask(generated, 1));
        EXPECT_EQ(cancel.messages, QStringList{QStringLiteral("Changing a recurring task")});
    }
    {
        // "All tasks": the series changes at the owner.
        AlertAnswers all(2);
        EXPECT_TRUE(browser()->setPriorityOfTask(generated, 1));
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return ownerTask(QStringLiteral("t6"))->priority().toInt() == 1; }, kSharingWaitMs));
    generated = occurrence();
    ASSERT_NE(generated, nullptr);
    // "Only this task": the occurrence is detached with the priority; its
    // series keeps its own.
    AlertAnswers only(0);
    EXPECT_TRUE(browser()->setPriorityOfTask(generated, 5));
    settle();
    EXPECT_EQ(ownerTask(QStringLiteral("t6"))->priority().toInt(), 1);
}

// A detached occurrence is a task of its own: its status box takes a
// click, and the status reaches the owner, as its priority does.
TEST_F(MosswickDailyTaskTest, ADetachedOccurrencesStatusReachesTheOwner)
{
    ASSERT_TRUE(showOwner());
    WBRKTodo *generated = occurrence();
    ASSERT_NE(generated, nullptr);
    {
        AlertAnswers only(0);
        ASSERT_TRUE(browser()->setPriorityOfTask(generated, 4));
    }
    const auto ownersDetached = [this]() -> WBRKTodo * {
        for (WBRKTodo *task : ownerStore.findAllTasks())
            if (task->isIcsDetached())
                return task;
        return nullptr;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return ownersDetached() && ownersDetached()->priority().toInt() == 4; }, kSharingWaitMs));
    WBRKTodo *detached = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        for (WBRKTodo *task : browser()->arrangedTasks())
            if (task->isIcsDetached())
                detached = task;
        return detached != nullptr;
    }, kSharingWaitMs));
    EXPECT_TRUE(WABMosswickRows::checkBoxEnabled(browser()->taskState(detached)));
    EXPECT_TRUE(browser()->setStatusOfTask(detached, 10031));
    EXPECT_TRUE(QTest::qWaitFor([&] { return ownersDetached() && ownersDetached()->status().toInt() == 10031; }, kSharingWaitMs));
    EXPECT_NE(ownerTask(QStringLiteral("t6"))->status().toInt(), 10031);
}

// The title cell draws what the task lists draw: a completed task struck
// out when "TaskStripped" says so, and on an occurrence the button that
// shows its source in a card, in view mode.
TEST_F(MosswickDailyTaskTest, TitlesAreStruckOutAndAnOccurrencesButtonShowsItsSource)
{
    const auto unstrike = qScopeGuard([] { testDefaults().removeObjectForKey(QStringLiteral("TaskStripped")); });
    ASSERT_TRUE(showOwner());
    QWidget *view = browser()->mainView();
    view->resize(1000, 360);
    view->show();
    const auto hide = qScopeGuard([view] { view->hide(); });
    for (const bool strike : {true, false}) {
        testDefaults().setBool(strike, QStringLiteral("TaskStripped"));
        rows()->refreshRows();
        EXPECT_EQ(cell(QStringLiteral("t3"), TASK_TITLE).data(WABMosswickTableModel::TitleStruckOutRole).toBool(), strike);
        EXPECT_FALSE(cell(QStringLiteral("t1"), TASK_TITLE).data(WABMosswickTableModel::TitleStruckOutRole).toBool());
    }
    EXPECT_FALSE(cell(QStringLiteral("t1"), TASK_TITLE).data(WABMosswickTableModel::SourceButtonRole).toBool());

    WBRKTodo *generated = occurrence();
    ASSERT_NE(generated, nullptr);
    WBRKTodo *source = generated->todo();
    ASSERT_NE(source, nullptr);
    settle();
    int row = -1;
    for (int r = 0; r < rows()->rowCount(); ++r)
        if (rows()->taskAt(r) == generated)
            row = r;
    ASSERT_GE(row, 0);
    const QModelIndex title = rows()->index(row, int(rows()->columns().indexOf(TASK_TITLE)));
    EXPECT_TRUE(title.data(WABMosswickTableModel::SourceButtonRole).toBool());
    QTableView *table = browser()->tableView();
    testDefaults().setBool(true, QStringLiteral("TaskStripped"));
    rows()->refreshRows();
    settle();
    saveGalleryImage(QStringLiteral("mosswick-shared-tasks-occurrence"), view->grab().toImage());
    const QRect button = WABListCellPainter::actionButtonRect(table->visualRect(title));
    ASSERT_FALSE(button.isEmpty());
    WABMosswickWindowController *windows = client->controller->windowControllerOfPeer(ownerAtClient());
    ASSERT_NE(windows, nullptr);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, button.center());
    EXPECT_TRUE(QTest::qWaitFor([&] { return windows->windowControllerForTask(source) != nullptr; }, kSharingWaitMs));
    WCLKTaskKeyNoteController *card = windows->windowControllerForTask(source);
    ASSERT_NE(card, nullptr);
    EXPECT_FALSE(card->isEdited());
    EXPECT_EQ(windows->windowControllerForTask(generated), nullptr);
}

// The five tasks and "t7", started long ago and due far ahead.
class MosswickStartedTaskTest : public MosswickBrowserTest
{
protected:
    QStringList moreTasks() const override
    {
        return {QStringLiteral("UID:t7\nSUMMARY:Long project\nDTSTART:20200106T090000Z\nDUE:20400106T090000Z")};
    }
};

// The table reads the clock and the display switches once for many cells:
// a switch changed in the preferences still shows at the next reading, and
// a due date still reads as the days around today.
TEST_F(MosswickStartedTaskTest, CellsFollowTheDisplaySwitchesAndToday)
{
    testDefaults().setInteger(0, QStringLiteral("WarningDateRef"));
    ASSERT_TRUE(showOwner());
    const QModelIndex warning = cell(QStringLiteral("t7"), TASK_WARNING);
    ASSERT_TRUE(warning.isValid());
    // The warning is a picture, shown or not.
    const auto warned = [&] { return !rows()->data(warning, Qt::DecorationRole).value<QImage>().isNull(); };
    // Warned from the due date: not yet.
    EXPECT_FALSE(warned());
    testDefaults().setInteger(1, QStringLiteral("WarningDateRef"));
    // Warned from the start date, long past.
    EXPECT_TRUE(warned());
    testDefaults().setInteger(0, QStringLiteral("WarningDateRef"));
    EXPECT_FALSE(warned());
    EXPECT_EQ(rows()->data(warning).toString(), QString());

    // A task due tomorrow reads "Tomorrow" as the list's own rules write it.
    WBRKTodo *task = rows()->taskAt(rowOf(QStringLiteral("t7")));
    ASSERT_NE(task, nullptr);
    const QDateTime tomorrow(QDate::currentDate().addDays(1), QTime(12, 0));
    task->setDue(tomorrow);
    rows()->refreshRows();
    EXPECT_EQ(rows()->data(cell(QStringLiteral("t7"), TASK_DUEDATE)).toString(),
              WABTaskCellText::text(task, TASK_DUEDATE, QDateTime::currentDateTime()));
    EXPECT_FALSE(rows()->data(cell(QStringLiteral("t7"), TASK_DUEDATE)).toString().isEmpty());
}

// The month view begins a drag or a title typed in place only with the
// browser's consent: given exactly when the peer allows editing, for its
// tasks and for new ones. What it changes goes to the owner.
class MosswickCalendarConsentTest : public MosswickBrowserTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(MosswickCalendarConsentTest, TheMonthViewConsentsExactlyWhenThePeerAllowsEditingAndItsChangesReachTheOwner)
{
    const bool allowed = GetParam();
    testDefaults().setBool(allowed, WABMosswickDefaults::sharing.allowEditing);
    testDefaults().setBool(true, QStringLiteral("3.8_TaskMonthlyViewEnabled"));
    const auto monthOff = qScopeGuard([] { testDefaults().removeObjectForKey(QStringLiteral("3.8_TaskMonthlyViewEnabled")); });
    ASSERT_TRUE(showOwner());
    WBRKTodo *task = rows()->taskAt(rowOf(QStringLiteral("t2")));
    ASSERT_NE(task, nullptr);
    WCLKMonthViewDelegate *month = browser();
    ASSERT_TRUE(month->answersShouldEditDocument());
    EXPECT_EQ(month->shouldEditDocument(task), allowed);
    EXPECT_EQ(month->shouldEditDocument(nullptr), allowed) << "a new task";

    month->didEndEditing(task, QStringLiteral("Renamed in the month"));
    // Dragged from its due day, 7 May 2030, to a day of the month shown.
    browser()->monthTasksActivated();
    const int tag = 10;
    const QTime dueTime = ownerTask(QStringLiteral("t2"))->due().toUTC().time();
    const QDate day = QDate::fromString(QString::number(browser()->dayAsInt(tag)), QStringLiteral("yyyyMMdd"));
    ASSERT_TRUE(day.isValid());
    month->moveItem(task, tag);
    if (allowed) {
        EXPECT_TRUE(QTest::qWaitFor([&] {
            WBRKTodo *owned = ownerTask(QStringLiteral("t2"));
            return owned && owned->summary() == QLatin1String("Renamed in the month")
                && owned->due().toUTC() == QDateTime(day, dueTime, QTimeZone::utc());
        }, kSharingWaitMs)) << ownerTask(QStringLiteral("t2"))->summary().toStdString() << " due "
                            << ownerTask(QStringLiteral("t2"))->due().toString(Qt::ISODate).toStdString();
    } else {
        settle();
        EXPECT_EQ(ownerTask(QStringLiteral("t2"))->summary(), QStringLiteral("Groceries"));
        EXPECT_EQ(ownerTask(QStringLiteral("t2"))->due().toUTC(), QDateTime(QDate(2030, 5, 7), dueTime, QTimeZone::utc()));
    }
}

INSTANTIATE_TEST_SUITE_P(EditingAllowedOrNot, MosswickCalendarConsentTest, ::testing::Bool());

// The month view's columns follow the Dates preferences when they change
// while a peer is shown: the Mondays that close November and December 2026
// stay under Monday's name, whichever day the weeks begin on.
TEST_F(MosswickBrowserTest, TheMonthColumnsFollowTheFirstDayChosenWhileAPeerIsShown)
{
    testDefaults().setBool(true, QStringLiteral("3.8_TaskMonthlyViewEnabled"));
    testDefaults().setInteger(1, QStringLiteral("3_FirstDay"));
    testDefaults().setInteger(0, QStringLiteral("3_WeekNumberMode"));
    const auto restore = qScopeGuard([] {
        for (const char *key : {"3.8_TaskMonthlyViewEnabled", "3_FirstDay", "3_WeekNumberMode"})
            testDefaults().removeObjectForKey(QString::fromLatin1(key));
    });
    ASSERT_TRUE(showOwner());
    browser()->monthTasksActivated();
    WTKEnhancedCalendarView *calendar = browser()->mosswickFilterController()->calendarView();
    // Monday's name, as the Sunday-first names give it.
    const QString monday = WBRKDayNameStartOnAndTag(0, 1);
    const auto nameOver = [&](const QDate &day) {
        calendar->setCalendarDate(QDateTime(day, QTime(12, 0)));
        for (int tag = 0; tag < 42; ++tag)
            if (browser()->dayAsInt(tag) == WABDayAsInt(day))
                return browser()->dayName(tag % 7);
        return QStringLiteral("not shown");
    };
    for (const qint64 firstDay : {1, 0, 3}) {
        testDefaults().setInteger(firstDay, QStringLiteral("3_FirstDay"));
        // As the Dates pane tells the sharing plug-in, by name.
        ASSERT_TRUE(QMetaObject::invokeMethod(client->controller.get(), "shouldApplyDatesPreferences", Q_ARG(bool, true)));
        for (const QDate &day : {QDate(2026, 12, 28), QDate(2026, 11, 30)})
            EXPECT_EQ(nameOver(day), monday) << "first day " << firstDay << ", " << day.toString().toStdString();
    }
}

// A generated occurrence retitled in the month view asks first: Cancel
// changes nothing, "All tasks" retitles its series at the owner.
TEST_F(MosswickDailyTaskTest, AnOccurrenceRetitledInTheMonthViewAsksWhetherItsSeriesChanges)
{
    ASSERT_TRUE(showOwner());
    WBRKTodo *generated = occurrence();
    ASSERT_NE(generated, nullptr);
    WCLKMonthViewDelegate *month = browser();
    {
        AlertAnswers cancel(1);
        month->didEndEditing(generated, QStringLiteral("Cancelled title"));
        EXPECT_EQ(cancel.messages, QStringList{QStringLiteral("Changing a recurring task")});
        settle();
        EXPECT_EQ(generated->summary(), QStringLiteral("Daily review"));
        EXPECT_EQ(ownerTask(QStringLiteral("t6"))->summary(), QStringLiteral("Daily review"));
    }
    {
        AlertAnswers all(2);
        month->didEndEditing(generated, QStringLiteral("Weekly review"));
        EXPECT_EQ(all.asked, 1);
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return ownerTask(QStringLiteral("t6"))->summary() == QLatin1String("Weekly review"); },
                                kSharingWaitMs));
}

// A peer's task whose title runs over several lines ("t8").
class MosswickMultiLineTitleTest : public MosswickBrowserTest
{
protected:
    QStringList moreTasks() const override
    {
        return {QStringLiteral("UID:t8\nSUMMARY:Call the bank\\nabout the loan\\n\\nand the fees\\n")};
    }
};

// The table shows such a title on one line: each line feed reads as one
// space, the one at its end too (nothing else is trimmed).
TEST_F(MosswickMultiLineTitleTest, ATitleOfSeveralLinesShowsOnOneLine)
{
    ASSERT_TRUE(showOwner());
    ASSERT_EQ(ownerTask(QStringLiteral("t8"))->summary(), QStringLiteral("Call the bank\nabout the loan\n\nand the fees\n"));
    const QModelIndex title = cell(QStringLiteral("t8"), TASK_TITLE);
    ASSERT_TRUE(title.isValid());
    EXPECT_EQ(rows()->data(title).toString(), QStringLiteral("Call the bank about the loan  and the fees "));
}

// The period chosen on the shared tasks' calendar ticks its item of the
// tasks module's Task menu and gives the calendar its height: a bar in
// "All", the whole month otherwise. The mode is not stored.
TEST_F(MosswickBrowserTest, ThePeriodModeTicksTheTaskMenuAndSizesTheCalendar)
{
    ASSERT_TRUE(showOwner());
    QWidget window;
    auto *taskMenu = new QMenu(&window);
    taskMenu->setObjectName(QStringLiteral("taskMenu"));
    QMap<QString, QAction *> items;
    for (const char *mode : {"All", "Month", "Week", "Day"}) {
        QAction *item = taskMenu->addAction(QLatin1String(mode));
        item->setCheckable(true);
        item->setProperty("periodMode", QLatin1String(mode));
        items.insert(QLatin1String(mode), item);
    }
    WTKEnhancedCalendarView *calendar = browser()->mosswickFilterController()->calendarView();
    struct Case
    {
        void (WABTaskBasicController::*activate)();
        const char *mode;
        int height;
    };
    const Case cases[] = {{&WABTaskBasicController::weekTasksActivated, "Week", 238},
                          {&WABTaskBasicController::allTasksActivated, "All", 23},
                          {&WABTaskBasicController::monthTasksActivated, "Month", 238}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        (browser()->*c.activate)();
        ASSERT_EQ(calendar->activateMode(), QLatin1String(c.mode));
        for (auto it = items.cbegin(); it != items.cend(); ++it)
            EXPECT_EQ(it.value()->isChecked(), it.key() == QLatin1String(c.mode)) << it.key().toStdString();
        EXPECT_EQ(calendar->height(), c.height);
        // The box around the list names the period shown, its dates written
        // short and without time.
        const std::optional<WABDateBounds> bounds = browser()->mosswickFilterController()->filteredDatesBounds();
        const WFKDateFormatter *days = WFKDateFormatter::noTimeAndShortDateFormatter();
        const QString title = !bounds ? QStringLiteral("Shared Tasks")
                                      : QStringLiteral("Shared Tasks (%1 - %2)")
                                            .arg(days->stringFromDate(bounds->first), days->stringFromDate(bounds->second));
        EXPECT_EQ(browser()->groupView()->title(), title);
    }
    browser()->dayTasksActivated();
    const std::optional<WABDateBounds> day = browser()->mosswickFilterController()->filteredDatesBounds();
    ASSERT_TRUE(day);
    EXPECT_EQ(browser()->groupView()->title(),
              QStringLiteral("Shared Tasks (%1)").arg(WFKDateFormatter::noTimeAndShortDateFormatter()->stringFromDate(day->first)));
}

// A peer's repeating task changed by its owner gets its occurrences again
// for the period the browser shows, not only for the coming week.
TEST_F(MosswickDailyTaskTest, OccurrencesOfAPeersTaskAreMadeForThePeriodShown)
{
    ASSERT_TRUE(showOwner());
    browser()->monthTasksActivated();
    browser()->navigationCalendar()->setCalendarDate(QDateTime(QDate::currentDate().addMonths(3), QTime(12, 0)));
    const std::optional<WABDateBounds> shown = browser()->mosswickFilterController()->filteredDatesBounds();
    ASSERT_TRUE(shown.has_value());
    ASSERT_GT(shown->first, QDateTime::currentDateTime().addDays(8));
    EXPECT_TRUE(client->controller->exchange().occurrenceWindows().contains(WBRKDateWindow(shown->first, shown->second)));

    ownerTask(QStringLiteral("t6"))->setSummary(QStringLiteral("Daily review, renamed"));
    ASSERT_TRUE(ownerStore.saveToArchive());
    const auto occurrenceInShownMonth = [&] {
        for (WBRKTodo *task : clientCopy()->findAllTasks())
            if (task->uniqueId() == QLatin1String("t6") && task->isRecurrence() && task->dtstart() >= shown->first
                && task->dtstart() <= shown->second)
                return true;
        return false;
    };
    EXPECT_TRUE(QTest::qWaitFor(occurrenceInShownMonth, kSharingWaitMs));
}

// Our own repeating task changed by a peer gets its occurrences again for
// the period the program's task list shows, not only for the coming week.
TEST_F(MosswickDailyTaskTest, OccurrencesOfOurTaskChangedByAPeerAreMadeForThePeriodOurListShows)
{
    WABMosswickFilterController tasksList;
    tasksList.calendarView()->setActivateMode(kWTKEnhancedCalendarMonthMode);
    tasksList.calendarView()->setCalendarDate(QDateTime(QDate::currentDate().addMonths(3), QTime(12, 0)));
    const std::optional<WABDateBounds> shown = tasksList.filteredDatesBounds();
    ASSERT_TRUE(shown.has_value());
    ASSERT_GT(shown->first, QDateTime::currentDateTime().addDays(8));
    FakeLocalTasks pane;
    pane.shownFilter = &tasksList;
    platform::ClassRegistry::registerClass(QStringLiteral("WABTaskLocalController"), [&pane] { return &pane; });
    const auto unregister = qScopeGuard([] { platform::ClassRegistry::unregisterClass(QStringLiteral("WABTaskLocalController")); });
    const auto occurrenceInShownMonth = [&] {
        for (WBRKTodo *task : ownerStore.findAllTasks())
            if (task->uniqueId() == QLatin1String("t6") && task->isRecurrence() && task->dtstart() >= shown->first
                && task->dtstart() <= shown->second)
                return true;
        return false;
    };
    ASSERT_TRUE(showOwner());
    ASSERT_FALSE(occurrenceInShownMonth());

    WBRKTodo *generated = occurrence();
    ASSERT_NE(generated, nullptr);
    AlertAnswers all(2); // the whole series changes at the owner
    ASSERT_TRUE(browser()->setPriorityOfTask(generated, 1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ownerTask(QStringLiteral("t6"))->priority().toInt() == 1; }, kSharingWaitMs));
    EXPECT_TRUE(occurrenceInShownMonth());
}

// Rows dragged out of the table become iCalendar files, one per task or
// one for all as "DesktopSingleVCalFile" says, marked as coming from the
// task sharing controller; the status, priority and percent cells start no
// drag.
TEST_F(MosswickBrowserTest, DraggedRowsBecomeCalendarFilesMarkedWithTheController)
{
    ASSERT_TRUE(showOwner());
    for (const QString &column : {TASK_STATUS, TASK_PRIORITY, TASK_PERCENTCOMPLETE})
        EXPECT_FALSE(rows()->flags(cell(QStringLiteral("t1"), column)) & Qt::ItemIsDragEnabled) << column.toStdString();
    EXPECT_TRUE(rows()->flags(cell(QStringLiteral("t1"), TASK_TITLE)) & Qt::ItemIsDragEnabled);
    const QModelIndexList dragged{cell(QStringLiteral("t1"), TASK_TITLE), cell(QStringLiteral("t2"), TASK_TITLE),
                                  cell(QStringLiteral("t2"), TASK_DUEDATE)};
    struct Case
    {
        int single;
        int files;
    };
    for (const Case c : {Case{1, 2}, Case{0, 1}}) {
        SCOPED_TRACE(c.single);
        testDefaults().setInteger(c.single, QStringLiteral("DesktopSingleVCalFile"));
        std::unique_ptr<QMimeData> data(rows()->mimeData(dragged));
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->data(WABMosswickTransfer::dragMarkMimeType()), QByteArray("WABMosswickController"));
        const QList<QUrl> urls = data->urls();
        ASSERT_EQ(urls.size(), c.files);
        QString all;
        for (const QUrl &url : urls) {
            QFile file(url.toLocalFile());
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << url.toLocalFile().toStdString();
            all += QString::fromUtf8(file.readAll());
            file.remove();
        }
        EXPECT_TRUE(all.contains(QStringLiteral("Write the report")));
        EXPECT_TRUE(all.contains(QStringLiteral("Groceries")));
        // Published as the program's calendar, one per file.
        EXPECT_EQ(all.count(QStringLiteral("METHOD:PUBLISH")), c.files);
        EXPECT_EQ(all.count(QStringLiteral("PRODID:") + PRO_ID), c.files);
        if (c.files == 1)
            EXPECT_TRUE(QFileInfo(urls.first().toLocalFile()).fileName().startsWith(QStringLiteral("Tasks-")));
    }
    testDefaults().removeObjectForKey(QStringLiteral("DesktopSingleVCalFile"));
}

// Sorting by a column worked out in memory (people, before due, duration)
// still lists every task after the next fetch.
TEST_F(MosswickBrowserTest, SortingByAColumnWorkedOutInMemoryKeepsEveryTaskListed)
{
    ASSERT_TRUE(showOwner());
    for (const char *key : {"showAttendees.@count", "beforedueValue", "duration"}) {
        SCOPED_TRACE(key);
        browser()->arrayController()->setSortDescriptors(
            {platform::SortDescriptor(QString::fromLatin1(key), false), platform::SortDescriptor(QStringLiteral("uniqueId"), true)});
        browser()->fullReload();
        settle();
        EXPECT_TRUE(QTest::qWaitFor([&] { return browser()->arrangedTasks().size() == 5; }, 2000)) << browser()->arrangedTasks().size();
        EXPECT_EQ(browser()->arrayController()->sortDescriptors().value(0).key, QString::fromLatin1(key));
    }
}

// An occurrence's title carries the action button; a click on it opens its
// source task in view mode. A plain task's title has no button.
TEST_F(MosswickDailyTaskTest, TheButtonOfAnOccurrencesTitleOpensItsSource)
{
    ASSERT_TRUE(showOwner());
    QTableView *table = browser()->tableView();
    QWidget *view = browser()->mainView();
    view->resize(1000, 360);
    view->show();
    settle();
    const auto titleButton = [&](int shown) {
        const QModelIndex title = rows()->index(shown, int(rows()->columns().indexOf(TASK_TITLE)));
        table->scrollTo(title);
        return WABListCellPainter::actionButtonRect(table->visualRect(title));
    };
    const auto windows = [this] { return client->controller->windowControllerOfPeer(ownerAtClient()); };
    ASSERT_TRUE(windows());

    // A click at the right end of a plain task's title opens nothing.
    const QRect plain = titleButton(rowOf(QStringLiteral("t1")));
    ASSERT_FALSE(plain.isEmpty());
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, plain.center());
    settle();
    EXPECT_TRUE(windows()->controllers().isEmpty());

    WBRKTodo *generated = occurrence();
    ASSERT_TRUE(generated);
    const QPointer<WBRKTodo> source = generated->todo();
    ASSERT_TRUE(source);
    const int row = int(browser()->arrangedTasks().indexOf(generated));
    ASSERT_GE(row, 0);
    settle();
    const QRect button = titleButton(row);
    ASSERT_FALSE(button.isEmpty());
    // The occurrence's row with its button, for the gallery.
    saveGalleryImage(QStringLiteral("mosswick-shared-tasks-occurrence-title"), view->grab().toImage());
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, button.center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !windows()->controllers().isEmpty(); }, 2000));
    WCLKTaskKeyNoteController *card = *windows()->controllers().cbegin();
    ASSERT_TRUE(card);
    EXPECT_EQ(card->displayedTask(), static_cast<QObject *>(source.data()));
    EXPECT_FALSE(card->isEdited());
}

class MosswickNarrowCalendarColumnTest : public SharingFixture
{
};

// The tasks module's calendar column, left narrow, gives the browser's
// first display the small navigation calendar (the rule itself is the
// calendar browsers' own, tested with the event sharing's browser).
TEST_F(MosswickNarrowCalendarColumnTest, TheFirstDisplayFollowsTheTasksCalendarColumn)
{
    const QString key = QStringLiteral("3_TaskCalendarWidth");
    const auto restore = qScopeGuard([&] { testDefaults().removeObjectForKey(key); });
    const auto firstDisplaySize = [&](double columnWidth) {
        testDefaults().setDouble(columnWidth, key);
        SharingCopy copy(QStringLiteral("127.0.0.5"), QStringLiteral("narrow-%1").arg(columnWidth));
        QWidget *view = nullptr;
        if (!QMetaObject::invokeMethod(copy.controller.get(), "mainView", Qt::DirectConnection, Q_RETURN_ARG(QWidget *, view)) || !view)
            return -1;
        return copy.controller->browser()->navigationCalendar()->controlSize();
    };
    EXPECT_EQ(firstDisplaySize(210.0), 1);
    EXPECT_EQ(firstDisplaySize(248.0), 0);
}

// The details pane shows on the browser's first display only when it was
// left shown: left hidden, or never stored (a first start), it is hidden.
TEST_F(MosswickNarrowCalendarColumnTest, TheFirstDisplayHidesTheDetailsPaneUnlessItWasLeftShown)
{
    const QString key = WABMosswickDefaults::showDetailsView;
    const auto restore = qScopeGuard([&] { testDefaults().removeObjectForKey(key); });
    for (const DetailsPaneFirstDisplay &c : kDetailsPaneFirstDisplays) {
        SCOPED_TRACE(c.name);
        c.storeIn(testDefaults(), key);
        SharingCopy copy(QStringLiteral("127.0.0.6"), QStringLiteral("details-%1").arg(QLatin1String(c.name)));
        QWidget *shown = nullptr;
        ASSERT_TRUE(QMetaObject::invokeMethod(copy.controller.get(), "mainView", Qt::DirectConnection, Q_RETURN_ARG(QWidget *, shown)));
        auto *view = qobject_cast<QSplitter *>(shown);
        EXPECT_TRUE(c.holdsThePaneIn(view, kSharingWaitMs));
        EXPECT_EQ(testDefaults().boolForKey(key), c.shown);
        if (view)
            view->hide();
    }
}
