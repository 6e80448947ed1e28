// The shared events browser: a peer's events in the table, its columns,
// the status segments, the search and the filter groups.

#include "BrowserFixture.h"

#include "Pelmora/Plugins/Sharing.subproj/tests/DetailsToggleImage.h"
#include "Pelmora/Plugins/Sharing.subproj/tests/FilterListHeadings.h"
#include "Pelmora/Plugins/Sharing.subproj/tests/FilterPullDown.h"
#include "Pelmora/tests/CalendarModuleTestSupport.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testmain/GalleryHelper.h"
#include "platform/testmain/EventuallyChecks.h"

#include "WABHalvernBrowserController.h"
#include "WABHalvernColumns.h"
#include "WABHalvernDefaults.h"
#include "WABHalvernFilterController.h"
#include "WABSharedFilterGroups.h"
#include "WABHalvernTableModel.h"
#include "WABHalvernQuickController.h"
#include "WABEventFlagImages.h"

#include "WABArrayController.h"

#include "WABBrowserArtwork.h"
#include "WABMetalButton.h"
#include "WABTaskImages.h"
#include "WBRKCalendarConstants.h"
#include "WABEventCalendarMonthlyView.h"
#include "WBRKEventGroup.h"
#include "WTKCalendarMatrix.h"
#include "WTKEnhancedCalendarView.h"
#include "WTKFilterSegmentedControl.h"
#include "WTKSplitView.h"
#include "WTKTableView.h"
#include "WCLKCardImages.h"
#include "WABEventTableView.h"
#include "WABBrowserGroupView.h"
#include "WFKCalendar.h"
#include "WFKDateFormatter.h"
#include "WTKPopUpButton.h"
#include "platform/ui/Painting.h"

#include <QHeaderView>
#include <QScopeGuard>
#include <QTableView>

#include <algorithm>

namespace {

// The names of the filter pane's groups, in order.
QStringList namesOfGroups(const WABHalvernFilterController *filter)
{
    QStringList names;
    for (WBRKEventGroup *group : filter->groups())
        names << group->name();
    return names;
}

} // namespace

TEST_F(HalvernBrowserTest, TheEventsModuleReachesTheControllerByNameAndSeesThePeersEvents)
{
    ASSERT_TRUE(connect());
    // The peers' tables hold each other before the controller hears of the
    // connection and lists the owner's node.
    ASSERT_TRUE(QTest::qWaitFor([&] { return clientListsOwner() && client->controller->pluginNode(); }, kSharingWaitMs));
    QObject *controller = client->controller.get();
    WFKNodePtr node;
    ASSERT_TRUE(QMetaObject::invokeMethod(controller, "pluginEventNode", Qt::DirectConnection, Q_RETURN_ARG(WFKNodePtr, node)));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->nodeData().toMap().value(QStringLiteral("UID")).toString(), owner->id());
    QWidget *mainView = nullptr;
    QWidget *filterView = nullptr;
    ASSERT_TRUE(QMetaObject::invokeMethod(controller, "mainView", Qt::DirectConnection, Q_RETURN_ARG(QWidget *, mainView)));
    ASSERT_TRUE(QMetaObject::invokeMethod(controller, "filterView", Qt::DirectConnection, Q_RETURN_ARG(QWidget *, filterView)));
    EXPECT_NE(mainView, nullptr);
    EXPECT_NE(filterView, nullptr);

    // Before its events arrived the peer is read-only and spins.
    ASSERT_TRUE(QMetaObject::invokeMethod(controller, "pluginEventNodeSelectionDidChange", Qt::DirectConnection, Q_ARG(WFKNodePtr, node)));
    EXPECT_FALSE(browser()->isEditable());
    EXPECT_FALSE(browser()->addButton()->isEnabled());
    EXPECT_TRUE(node->nodeData().toMap().value(QStringLiteral("ProgressIndicator")).toBool());

    // They arrive and show; the owner allows editing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return browser()->arrangedEvents().size() == 5; }, kSharingWaitMs));
    EXPECT_FALSE(node->nodeData().toMap().value(QStringLiteral("ProgressIndicator")).toBool());
    EXPECT_TRUE(browser()->isEditable());
    EXPECT_TRUE(browser()->addButton()->isEnabled());
    EXPECT_EQ(browser()->tableModel()->rowCount(), 5);
    // Sorted by summary.
    EXPECT_EQ(browser()->tableModel()->eventAt(0)->summary(), QStringLiteral("Copy C:\\temp\\notes"));
}

// The Dates pane tells the sharing plug-in by name when the first day
// changes: the peer's month then begins its weeks on the new day (1
// December 2026, a Tuesday, in the second column from Monday, the third
// from Sunday).
TEST_F(HalvernBrowserTest, ThePeersCalendarTakesTheFirstDayChosenWhileShown)
{
    const auto restore = qScopeGuard([] { testDefaults().removeObjectForKey(QStringLiteral("3_FirstDay")); });
    testDefaults().setInteger(0, QStringLiteral("3_FirstDay"));
    ASSERT_TRUE(showOwner());
    WTKEnhancedCalendarView *calendar = browser()->navigationCalendar();
    ASSERT_NE(calendar, nullptr);
    calendar->setCalendarDate(QDateTime(QDate(2026, 12, 1), QTime(12, 0)));
    for (const auto &[firstDay, cell] : {std::pair{1, 1}, std::pair{0, 2}}) {
        testDefaults().setInteger(firstDay, QStringLiteral("3_FirstDay"));
        ASSERT_TRUE(QMetaObject::invokeMethod(client->controller.get(), "shouldApplyDatesPreferences", Q_ARG(bool, false)));
        EXPECT_EQ(calendar->weekStartsOn(), firstDay);
        EXPECT_EQ(calendar->calendarMatrix()->monthRange().location, cell) << "first day " << firstDay;
    }
}

// The events module tells the plug-in by name when it is left and shown
// again: only while the navigation calendar shows months does the month view
// wait, and it reloads when the module is back.
TEST_F(HalvernBrowserTest, LeavingTheEventsModuleHoldsTheMonthViewOnlyInMonthMode)
{
    ASSERT_TRUE(showOwner());
    WTKEnhancedCalendarView *calendar = browser()->navigationCalendar();
    ASSERT_NE(calendar, nullptr);
    QObject *controller = client->controller.get();
    const struct
    {
        QString mode;
        bool held;
    } cases[] = {{kWTKEnhancedCalendarMonthMode, true}, {kWTKEnhancedCalendarWeekMode, false},
        {kWTKEnhancedCalendarDayMode, false}, {kWTKEnhancedCalendarAllMode, false}};
    for (const auto &c : cases) {
        calendar->setActivateMode(c.mode);
        // Outside the month mode the month page keeps whatever lock it had.
        const bool before = browser()->state().isLocked(WABBrowserState::MonthPage);
        ASSERT_TRUE(QMetaObject::invokeMethod(controller, "willEscapeMainController", Qt::DirectConnection));
        EXPECT_EQ(browser()->state().isLocked(WABBrowserState::MonthPage), c.held || before) << c.mode.toStdString();
        ASSERT_TRUE(QMetaObject::invokeMethod(controller, "willBecomeMainController", Qt::DirectConnection));
        EXPECT_EQ(browser()->state().isLocked(WABBrowserState::MonthPage), !c.held && before) << c.mode.toStdString();
    }
}

// The period goes from the calendar to the browser: All lists every event
// in the table with the calendar's buttons off; a period shows its calendar
// when that was its last display. The last period, never All, is kept.
TEST_F(HalvernBrowserTest, APeriodSwitchShowsItsDisplayAndKeepsTheLastPeriod)
{
    const auto restore = qScopeGuard([] { testDefaults().removeObjectForKey(QStringLiteral("3_HalvernMonthDisplayIndex")); });
    testDefaults().setBool(true, QStringLiteral("3_HalvernMonthDisplayIndex"));
    ASSERT_TRUE(showOwner());
    WTKEnhancedCalendarView *calendar = browser()->navigationCalendar();
    WABHalvernFilterController *filter = browser()->halvernFilterController();
    const auto groupNames = [filter] { return namesOfGroups(filter); };
    calendar->setActivateMode(kWTKEnhancedCalendarMonthMode);
    settle();
    EXPECT_EQ(testDefaults().integerForKey(WABHalvernDefaults::periodIndex), 1);
    EXPECT_TRUE(browser()->state().calendar().on);
    EXPECT_TRUE(groupNames().contains(QStringLiteral("Month Events"))) << groupNames().join(u',').toStdString();

    calendar->setActivateMode(kWTKEnhancedCalendarAllMode);
    settle();
    EXPECT_TRUE(browser()->state().table().on);
    EXPECT_FALSE(browser()->state().calendar().enabled);
    EXPECT_TRUE(groupNames().contains(QStringLiteral("All Events"))) << groupNames().join(u',').toStdString();
    EXPECT_EQ(testDefaults().integerForKey(WABHalvernDefaults::periodIndex), 1) << "All is not kept";

    calendar->setActivateMode(kWTKEnhancedCalendarWeekMode);
    settle();
    EXPECT_EQ(testDefaults().integerForKey(WABHalvernDefaults::periodIndex), 2);
    EXPECT_TRUE(groupNames().contains(QStringLiteral("Week Events"))) << groupNames().join(u',').toStdString();
    calendar->setActivateMode(kWTKEnhancedCalendarMonthMode);
    settle();
    EXPECT_TRUE(browser()->state().calendar().on) << "the month's last display was its calendar";
}

TEST_F(HalvernBrowserTest, ANonEditablePeerShowsItsEventsReadOnly)
{
    testDefaults().setBool(false, WABHalvernDefaults::sharing.allowEditing);
    ASSERT_TRUE(showOwner());
    EXPECT_FALSE(browser()->isEditable());
    EXPECT_FALSE(browser()->addButton()->isEnabled());
    browser()->setSelectedObjects({QVariant::fromValue<QObject *>(browser()->arrangedEvents().first())});
    if (browser()->removeButton()) {
        EXPECT_FALSE(browser()->removeButton()->isEnabled());
    }
    EXPECT_TRUE(browser()->monthCalendarView()->property("readOnly").toBool());
}

// Terms are arguments of the predicate: quotes and backslashes match
// themselves.
TEST_F(HalvernBrowserTest, SearchFindsPhrasesAnyOrAllWordsWithCaseAndSpecialCharacters)
{
    ASSERT_TRUE(showOwner());
    struct Case
    {
        const char *typed;
        int syntax;
        bool caseSensitive;
        QStringList found;
    };
    const QList<Case> cases{
        {"", 0, false, {QStringLiteral("Copy C:\\temp\\notes"), QStringLiteral("Lunch"), QStringLiteral("Meeting with the board"),
                        QStringLiteral("Say \"hi\" to Ann"), QStringLiteral("Team meeting")}},
        {"\"team meeting\"", 0, false, {QStringLiteral("Team meeting")}},
        {"team meeting", 0, false, {QStringLiteral("Copy C:\\temp\\notes"), QStringLiteral("Lunch"), QStringLiteral("Meeting with the board"), QStringLiteral("Team meeting")}},
        {"team   meeting", 1, false, {QStringLiteral("Team meeting")}},
        {"meeting", 0, true, {QStringLiteral("Copy C:\\temp\\notes"), QStringLiteral("Team meeting")}},
        {"Meeting", 0, true, {QStringLiteral("Meeting with the board")}},
        {"\"hi\"", 0, false, {QStringLiteral("Say \"hi\" to Ann")}},
        {"say \"hi", 1, false, {QStringLiteral("Say \"hi\" to Ann")}},
        {"\"hi\" to", 1, false, {QStringLiteral("Say \"hi\" to Ann")}},
        {"hi\" to", 1, false, {QStringLiteral("Say \"hi\" to Ann")}},
        {"C:\\temp", 0, false, {QStringLiteral("Copy C:\\temp\\notes")}},
        {"\\", 0, false, {QStringLiteral("Copy C:\\temp\\notes")}},
        {"\" OR summary != \"", 0, false, {}},
    };
    for (const Case &c : cases) {
        testDefaults().setInteger(c.syntax, WABHalvernDefaults::searchSyntaxTag);
        testDefaults().setBool(c.caseSensitive, WABHalvernDefaults::searchIsCaseSensitive);
        browser()->search(QString::fromUtf8(c.typed));
        EXPECT_EQ(summaries(browser()->arrangedEvents()), c.found) << c.typed << " syntax " << c.syntax;
    }
}

// The details toggle hides and shows the pane: its picture says what the
// next click does, a hidden pane leaves no splitter to drag, and the
// choice is kept for the next start.
TEST_F(HalvernBrowserTest, TheDetailsToggleHidesThePaneWithItsSplitterAndKeepsTheChoice)
{
    ASSERT_TRUE(showOwner());
    WTKSplitView *split = browser()->mainView();
    ASSERT_TRUE(split);
    ASSERT_GE(split->count(), 2);
    split->resize(1000, 600);
    split->setSizes({700, 300});
    QAbstractButton *toggle = browser()->hideDetailsButton();
    ASSERT_TRUE(toggle);
    for (const bool shownAfter : {false, true}) {
        SCOPED_TRACE(shownAfter);
        toggle->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return browser()->detailsViewIsDisplayed() == shownAfter; }, 2000));
        EXPECT_EQ(split->sizes().value(1) > 0, shownAfter);
        EXPECT_EQ(split->isSplitterHidden(), !shownAfter);
        EXPECT_TRUE(toggleShowsImage(toggle, shownAfter ? WABBrowserArtwork::hideDetailsImage()
                                                        : WABBrowserArtwork::showDetailsImage()));
        EXPECT_EQ(testDefaults().boolForKey(WABHalvernDefaults::showDetailsView), shownAfter);
    }
}

TEST_F(HalvernBrowserTest, StatusSegmentsShowOneStatusAndAreRemembered)
{
    ASSERT_TRUE(showOwner());
    const QList<std::pair<int, QStringList>> cases{
        {1, {QStringLiteral("Meeting with the board")}},
        {2, {QStringLiteral("Lunch")}},
        {3, {QStringLiteral("Team meeting")}},
        {0, {QStringLiteral("Copy C:\\temp\\notes"), QStringLiteral("Lunch"), QStringLiteral("Meeting with the board"),
             QStringLiteral("Say \"hi\" to Ann"), QStringLiteral("Team meeting")}},
    };
    for (const auto &[segment, found] : cases) {
        browser()->statusSegmentControl()->setSelectedSegment(segment);
        browser()->statusSegmentControlActivated(nullptr);
        EXPECT_EQ(summaries(browser()->arrangedEvents()), found) << "segment " << segment;
        EXPECT_EQ(testDefaults().integerForKey(WABHalvernDefaults::statusFilterIndex), segment);
    }
    // The status stays with a search.
    browser()->statusSegmentControl()->setSelectedSegment(3);
    browser()->statusSegmentControlActivated(nullptr);
    browser()->search(QStringLiteral("meeting"));
    EXPECT_EQ(summaries(browser()->arrangedEvents()), QStringList{QStringLiteral("Team meeting")});
}

TEST_F(HalvernBrowserTest, FilterGroupsNameThePeersCategoriesAndSelectTheirEvents)
{
    ASSERT_TRUE(showOwner());
    settle();
    WABHalvernFilterController *filter = browser()->halvernFilterController();
    QHash<QString, WBRKEventGroup *> byName;
    for (WBRKEventGroup *group : filter->groups())
        byName.insert(group->name(), group);
    ASSERT_TRUE(byName.contains(QStringLiteral("Work")));
    ASSERT_TRUE(byName.contains(QStringLiteral("Home")));
    ASSERT_TRUE(byName.contains(QStringLiteral("No Category")));
    EXPECT_EQ(byName.value(QStringLiteral("No Category"))->nbElements(), 3);
    // The peer's categories stand under a heading of their own.
    EXPECT_TRUE(drawnHeadings(filter->filterTableView()).contains(QStringLiteral("SHARED CATEGORIES")))
        << drawnHeadings(filter->filterTableView()).join(QLatin1Char(',')).toStdString();
    EXPECT_FALSE(drawnHeadings(filter->filterTableView()).contains(QStringLiteral("CATEGORIES")));
    ASSERT_TRUE(filter->selectGroup(byName.value(QStringLiteral("Work"))));
    EXPECT_EQ(summaries(browser()->arrangedEvents()), QStringList{QStringLiteral("Team meeting")});
    ASSERT_TRUE(filter->selectGroup(byName.value(QStringLiteral("No Category"))));
    EXPECT_EQ(summaries(browser()->arrangedEvents()),
              (QStringList{QStringLiteral("Copy C:\\temp\\notes"), QStringLiteral("Meeting with the board"), QStringLiteral("Say \"hi\" to Ann")}));

    // Category groups turned off: gone at the rebuild.
    filter->showCategoriesFilterActivated();
    for (WBRKEventGroup *group : filter->groups())
        EXPECT_NE(group->name(), QStringLiteral("Work"));
    filter->showCategoriesFilterActivated();
}

// The pull-down under the filter list shows and hides the category and
// contact rows: after its empty title item, one item per section, ticked
// while the section is shown; the choice is remembered.
TEST_F(HalvernBrowserTest, TheFilterPullDownShowsAndHidesTheCategoryAndContactRows)
{
    const auto restore = qScopeGuard([] {
        testDefaults().removeObjectForKey(WABHalvernDefaults::showCategoriesFilter);
        testDefaults().removeObjectForKey(WABHalvernDefaults::showAttendeesFilter);
    });
    testDefaults().setBool(false, WABHalvernDefaults::showCategoriesFilter);
    testDefaults().setBool(false, WABHalvernDefaults::showAttendeesFilter);
    ASSERT_TRUE(showOwner());
    settle();
    WABHalvernFilterController *filter = browser()->halvernFilterController();
    const FilterPullDown pullDown(filter->actionsButton());
    ASSERT_TRUE(pullDown.holdsTheTwoToggles());
    EXPECT_EQ(pullDown.ticks(), std::pair(false, false));
    EXPECT_FALSE(namesOfGroups(filter).contains(QStringLiteral("Work")));

    pullDown.toggleCategories();
    EXPECT_TRUE(testDefaults().boolForKey(WABHalvernDefaults::showCategoriesFilter));
    ASSERT_TRUE(QTest::qWaitFor([&] { return namesOfGroups(filter).contains(QStringLiteral("Work")); }, kSharingWaitMs))
        << namesOfGroups(filter).join(u'|').toStdString();
    EXPECT_EQ(pullDown.ticks(), std::pair(true, false));
    pullDown.toggleContacts();
    EXPECT_TRUE(testDefaults().boolForKey(WABHalvernDefaults::showAttendeesFilter));
    EXPECT_EQ(pullDown.ticks(), std::pair(true, true));

    pullDown.toggleCategories();
    pullDown.toggleContacts();
    EXPECT_EQ(pullDown.ticks(), std::pair(false, false));
    EXPECT_FALSE(testDefaults().boolForKey(WABHalvernDefaults::showCategoriesFilter));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !namesOfGroups(filter).contains(QStringLiteral("Work")); }, kSharingWaitMs));
}

// A change of the browser's content rebuilds the groups on the next pass of
// the loop, once for a burst of changes; a change of an event made before it
// is announced by the events' store on that pass too, not while the content
// change is handled.
TEST_F(HalvernBrowserTest, AContentChangeRebuildsTheGroupsAndAnnouncesTheStoresChangesOnTheNextPass)
{
    ASSERT_TRUE(showOwner());
    settle();
    WABHalvernFilterController *filter = browser()->halvernFilterController();
    const auto names = [filter] { return namesOfGroups(filter); };
    ASSERT_TRUE(names().contains(QStringLiteral("Work"))) << names().join(u'|').toStdString();
    int rebuilds = 0;
    const QMetaObject::Connection counted =
        QObject::connect(filter, &WABHalvernFilterController::groupPredicateChanged, [&rebuilds] { ++rebuilds; });
    const auto stopCounting = qScopeGuard([counted] { QObject::disconnect(counted); });

    // Only the three events without a category are left, in two changes at
    // once, the first of them renamed just before.
    QVariantList uncategorised;
    for (WBRKEvent *event : browser()->arrangedEvents())
        if (event->uniqueId() != QLatin1String("e1") && event->uniqueId() != QLatin1String("e2"))
            uncategorised << QVariant::fromValue<QObject *>(event);
    ASSERT_EQ(uncategorised.size(), 3);
    auto *renamed = qobject_cast<WBRKEvent *>(uncategorised.first().value<QObject *>());
    ASSERT_NE(renamed, nullptr);
    platform::ManagedObjectContext *context = renamed->managedObjectContext();
    ASSERT_NE(context, nullptr);
    QList<platform::ManagedObject *> announced;
    const QMetaObject::Connection heard =
        QObject::connect(context, &platform::ManagedObjectContext::objectsDidChange,
                         [&announced](const platform::ContextNotification &change) { announced << change.updatedObjects; });
    const auto stopListening = qScopeGuard([heard] { QObject::disconnect(heard); });
    renamed->setSummary(QStringLiteral("Board meeting, moved"));
    browser()->arrayController()->setContent(uncategorised.mid(0, 1));
    browser()->arrayController()->setContent(uncategorised);
    EXPECT_EQ(rebuilds, 0) << "not rebuilt while the change is handled";
    EXPECT_TRUE(names().contains(QStringLiteral("Work")));
    EXPECT_TRUE(announced.isEmpty());

    EXPECT_EVENTUALLY(!names().contains(QStringLiteral("Work"))) << names().join(u'|').toStdString();
    EXPECT_EQ(rebuilds, 1) << "one rebuild for the burst";
    EXPECT_FALSE(names().contains(QStringLiteral("Home")));
    EXPECT_TRUE(names().contains(QStringLiteral("No Category")));
    EXPECT_EQ(qobject_cast<WBRKEventGroup *>(filter->baseRows().all)->nbElements(), 3);
    EXPECT_EVENTUALLY(announced.contains(renamed));
}

// The alarm, recurrence and note columns of the peer's events show the
// event browser base's pictures and no sign in their text; the all-day
// column its event or appointment flag in the category's colour.
TEST_F(HalvernBrowserTest, FlagColumnsShowTheBasePictures)
{
    ASSERT_TRUE(showOwner());
    WABHalvernTableModel *rows = browser()->tableModel();
    const QStringList shown = rows->columns();
    rows->setColumns({kWBRKSummaryProperty, QStringLiteral("hasNote"), kWBRKRecurrenceProperty, QStringLiteral("allDay")});
    ASSERT_GT(rows->rowCount(), 0);
    WBRKEvent *event = rows->eventAt(0);
    ASSERT_FALSE(event->isRecurrence());
    event->setNote(QStringLiteral("Bring the slides"));
    event->setHasRecurrenceRule(true);
    const QModelIndex note = rows->index(0, 1), recurrence = rows->index(0, 2);
    EXPECT_TRUE(rows->data(note, Qt::DisplayRole).toString().isEmpty());
    EXPECT_TRUE(rows->data(recurrence, Qt::DisplayRole).toString().isEmpty());
    EXPECT_EQ(rows->data(note, Qt::DecorationRole).value<QImage>(), WABTaskImages::hasNoteImage());
    EXPECT_EQ(rows->data(recurrence, Qt::DecorationRole).value<QImage>(), WABTaskImages::recurrenceSourceImage());
    event->setNote(QString());
    EXPECT_FALSE(rows->data(note, Qt::DecorationRole).isValid());

    const QModelIndex flag = rows->index(0, 3);
    const QColor green(40, 170, 60);
    const struct
    {
        bool allDay;
        QColor category;
    } flags[] = {{false, QColor()}, {true, QColor()}, {false, green}, {true, green}};
    for (const auto &c : flags) {
        SCOPED_TRACE(testing::Message() << "all day " << c.allDay << ", colour " << c.category.name().toStdString());
        event->setAllDay(c.allDay);
        rows->setCategoryColor([colour = c.category](const WBRKEvent *) { return colour; });
        EXPECT_EQ(rows->data(flag, Qt::DecorationRole).value<QImage>(),
                  WABEventFlagImages::flagImage(c.allDay, c.category));
    }
    rows->setColumns(shown);
}

TEST_F(HalvernBrowserTest, TheTableDrawsRowsInTheCategoryColour)
{
    testDefaults().setBool(true, WABHalvernDefaults::colorBackground);
    testDefaults().setDouble(0.0, WABHalvernDefaults::colorBrightness);
    ASSERT_TRUE(showOwner());
    WABHalvernTableModel *rows = browser()->tableModel();
    WABHalvernTableModel::Look look;
    look.colorBackground = true;
    rows->setLook(look);
    int meetingRow = -1;
    for (int row = 0; row < rows->rowCount(); ++row)
        if (rows->eventAt(row)->summary() == QLatin1String("Team meeting"))
            meetingRow = row;
    ASSERT_GE(meetingRow, 0);
    EXPECT_EQ(rows->data(rows->index(meetingRow, 0), Qt::BackgroundRole).value<QColor>(), QColor(0xD0, 0x20, 0x20));

    QWidget *view = browser()->mainView();
    view->resize(900, 400);
    view->show();
    settle();
    const QImage image = view->grab().toImage();
    saveGalleryImage(QStringLiteral("halvern-shared-events-table"), image);
    // The row of the "Work" event is drawn in red.
    int red = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            red += pixel.red() > 180 && pixel.green() < 70 && pixel.blue() < 70;
        }
    EXPECT_GT(red, 500);
    view->hide();
}

namespace {

using calendarmoduletest::pixelsNear;

} // namespace

TEST_F(HalvernBrowserTest, TheMonthViewShowsThePeersEventsInTheirCategoryColours)
{
    // Month lines take their category's colour as a background when the
    // appearance asks for it (the program's default look does).
    platform::UserDefaults &defaults = platform::UserDefaults::standardUserDefaults();
    const QString tintKey = QStringLiteral("WABLabelControllerColorEventBackgroundInMonthCalendarView");
    defaults.setBool(true, tintKey);
    const auto untint = qScopeGuard([&] { defaults.removeObjectForKey(tintKey); });
    ASSERT_TRUE(showOwner());
    ownerAtClient()->eventModel()->setLastMonthCalendarDate(QDateTime(QDate(2030, 5, 6), QTime(12, 0)));
    browser()->monthEventsActivated();
    browser()->displayMonthActivated();
    ASSERT_TRUE(QTest::qWaitFor([&] { return browser()->arrangedEvents().size() == 5; }, kSharingWaitMs));
    browser()->setSelectedObjects({QVariant::fromValue<QObject *>(clientEvent(QStringLiteral("e1")))});
    QWidget *view = browser()->mainView();
    view->resize(1100, 700);
    view->show();
    settle();
    const QImage image = view->grab().toImage();
    saveGalleryImage(QStringLiteral("halvern-shared-events-month"), image);
    // "Team meeting" (selected) filled in Work red, "Lunch" tinted Home blue.
    EXPECT_GT(pixelsNear(image, QColor(0xD0, 0x20, 0x20), 60), 30);
    // A timed line's tint is its colour at 0.2 over the day's white.
    const QColor home(0x20, 0x40, 0xD0);
    const QColor tint(int(0.2 * home.red() + 0.8 * 255), int(0.2 * home.green() + 0.8 * 255), int(0.2 * home.blue() + 0.8 * 255));
    EXPECT_GT(pixelsNear(image, tint, 12), 10);
    view->hide();
}

// The saved layout of the table.
TEST(HalvernColumns, StoredColumnsAndWidthsArrangeTheTable)
{
    using WABHalvernColumns::arrange;
    const auto ids = [](const QList<WABHalvernColumns::Shown> &shown) {
        QStringList list;
        for (const auto &column : shown)
            list << column.identifier;
        return list;
    };
    EXPECT_EQ(ids(arrange(QVariant(), QVariant())),
              (QStringList{QStringLiteral("allDay"), kWBRKAlarmsProperty, kWBRKRecurrenceProperty, kWBRKSummaryProperty,
                           kWBRKDTStartProperty, kWBRKDTEndProperty, kWBRKLocationProperty}));
    EXPECT_EQ(WABHalvernColumns::all().size(), 12);

    // Three stored: those three, in the stored order; an unknown one skipped.
    const QVariantList stored{kWBRKLocationProperty, QStringLiteral("nonsense"), kWBRKSummaryProperty, QStringLiteral("duration")};
    const QList<WABHalvernColumns::Shown> shown = arrange(stored, QVariantList{150.0, 10.0, 1000.0});
    EXPECT_EQ(ids(shown), (QStringList{kWBRKLocationProperty, kWBRKSummaryProperty, QStringLiteral("duration")}));
    // Widths go by the stored index, clamped to the column's range; a
    // shorter list leaves the last columns alone.
    EXPECT_EQ(shown.at(0).width, 150);
    EXPECT_EQ(shown.at(1).width, 800);
    EXPECT_FALSE(shown.at(2).width.has_value());
    EXPECT_TRUE(arrange(QVariantList(), QVariant()).isEmpty());

    EXPECT_EQ(WABHalvernColumns::resetToDefaults({QStringLiteral("allDay"), QStringLiteral("hasNote"), kWBRKURLProperty,
                                                  kWBRKSummaryProperty, kWBRKAttendeesProperty, kWBRKTypeProperty}),
              (QStringList{QStringLiteral("allDay"), kWBRKSummaryProperty}));
}

TEST(HalvernColumns, RowColoursFollowTheCategoryAndTheQuickEdit)
{
    const QColor red(200, 30, 30);
    const QColor pale(250, 240, 200);
    EXPECT_EQ(WABHalvernTableModel::textColor(red, false, false), QColor(Qt::black));
    EXPECT_EQ(WABHalvernTableModel::textColor(red, true, false), red);
    EXPECT_EQ(WABHalvernTableModel::textColor(red, true, true), platform::namedGray());
    // Too light to read: darkened.
    EXPECT_LT(qGray(WABHalvernTableModel::textColor(pale, true, false).rgb()), qGray(pale.rgb()));
    EXPECT_EQ(WABHalvernTableModel::textColor(QColor(), true, false), QColor(Qt::black));
    EXPECT_FALSE(WABHalvernTableModel::backgroundColor(red, false, 0.5).isValid());
    EXPECT_FALSE(WABHalvernTableModel::backgroundColor(QColor(), true, 0.5).isValid());
    EXPECT_EQ(WABHalvernTableModel::backgroundColor(red, true, 0.0), red);
    EXPECT_GT(WABHalvernTableModel::backgroundColor(red, true, 0.5).green(), red.green());
}

TEST(HalvernFilterGroups, CategoryAndPersonGroupsFromThePeersEvents)
{
    using Event = WABSharedFilterGroups::Record;
    using WABTaskSourceRows::Row;
    const QList<WABSharedFilterGroups::Category> two{{QStringLiteral("c1"), QStringLiteral("Work")},
                                                     {QStringLiteral("c2"), QString()}};
    const QList<WABSharedFilterGroups::Category> one{two.first()};
    struct Case
    {
        const char *name;
        QList<Event> events;
        QList<WABSharedFilterGroups::Category> shared;
        bool showCategories;
        bool showAttendees;
        QStringList rows; // "key:name:badge", headings as "key"
    };
    const Event work{QStringLiteral("c1"), {QStringLiteral("grace")}};
    const Event other{QStringLiteral("c2"), {QStringLiteral("stranger"), QStringLiteral("grace")}};
    const Event none{QString(), {}};
    const Event zero{QStringLiteral("0"), {}};
    const QList<Case> cases{
        {"no category at all", {none, zero}, two, true, false, {"<?CategorySeparator?>", "0:No Category:2"}},
        {"one shared category", {work, none}, one, true, false, {"<?CategorySeparator?>", "0:No Category:1", "c1:Work:1"}},
        {"no shared category of its own", {work, none}, {}, true, false, {"<?CategorySeparator?>", "0:No Category:1"}},
        {"two shared, a nameless one", {work, other, none}, two, true, false,
         {"<?CategorySeparator?>", "0:No Category:1", "c1:Work:1", "c2:Shared Category:1"}},
        {"categories off", {work, other}, two, false, false, {}},
        {"people", {work, other}, two, false, true,
         {"<?AttendeeSeparator?>", "grace:Grace Hopper:2", "stranger:Unknown person:1"}},
        {"nobody invited", {none}, two, false, true, {}},
    };
    for (const Case &c : cases) {
        WABSharedFilterGroups::Input input;
        input.records = c.events;
        input.sharedCategories = c.shared;
        input.showCategories = c.showCategories;
        input.showAttendees = c.showAttendees;
        input.noCategoryName = QStringLiteral("No Category");
        input.unknownPersonName = QStringLiteral("Unknown person");
        input.contact = [](const QString &id) -> std::optional<WABTaskSourceRows::Contact> {
            if (id == QLatin1String("grace"))
                return WABTaskSourceRows::Contact{QStringLiteral("Grace Hopper"), false};
            return std::nullopt;
        };
        QStringList rows;
        for (const Row &row : WABSharedFilterGroups::build(input))
            rows << (row.selectable ? QStringLiteral("%1:%2:%3").arg(row.key, row.name).arg(row.badge) : row.key);
        EXPECT_EQ(rows, c.rows) << c.name;
    }
}

// The shared events list draws the toolkit's lines between its columns,
// always shows its vertical scroller and never a horizontal one, and drags
// rows under the event card.
TEST_F(HalvernBrowserTest, TheListDrawsColumnLinesAndDragsTheEventCard)
{
    auto *table = qobject_cast<WTKTableView *>(browser()->tableView());
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(table->drawsVerticalSeparators());
    EXPECT_FALSE(table->showGrid());
    EXPECT_EQ(table->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(table->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(table->dragImage(), WCLKCardImages::image(QStringLiteral("EventCard")));
}

TEST_F(HalvernBrowserTest, TheAppearanceReachesTheBrowserEvenWhenItComesFirst)
{
    // Sent by name at start-up, before the browser is made.
    WABHalvernController *controller = client->controller.get();
    ASSERT_TRUE(QMetaObject::invokeMethod(controller, "setRowSizeForTableView", Qt::DirectConnection,
                                          Q_ARG(QString, QStringLiteral("0"))));
    ASSERT_TRUE(QMetaObject::invokeMethod(controller, "setColorForTableView", Qt::DirectConnection,
                                          Q_ARG(QColor, QColor(240, 230, 200))));
    ASSERT_TRUE(QMetaObject::invokeMethod(controller, "setColorForToday", Qt::DirectConnection,
                                          Q_ARG(QColor, QColor(90, 160, 90))));
    auto *table = qobject_cast<WTKTableView *>(browser()->tableView());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->verticalHeader()->defaultSectionSize(), 18);
    EXPECT_EQ(table->bgAlternateColor(), QColor(240, 230, 200));
    EXPECT_EQ(browser()->monthCalendarView()->highlightedColor(), QColor(90, 160, 90));
    // Once it exists, the browser takes each change at once.
    ASSERT_TRUE(QMetaObject::invokeMethod(controller, "setRowSizeForTableView", Qt::DirectConnection,
                                          Q_ARG(QString, QStringLiteral("1"))));
    EXPECT_EQ(table->verticalHeader()->defaultSectionSize(), 20);
}

TEST_F(HalvernBrowserTest, TheQuickLookListsThePeersEventsOfTheDay)
{
    ASSERT_TRUE(showOwner());
    QWidget host;
    host.resize(600, 400);
    EXPECT_FALSE(browser()->isZoomWindowVisible());
    WABHalvernQuickController *quick = browser()->showQuickLook(&host, QPoint(300, 200), QDate(2030, 5, 7));
    ASSERT_NE(quick, nullptr);
    EXPECT_EQ(browser()->quickController(), quick);
    // The month view asks it before a press on a zoom button.
    EXPECT_TRUE(browser()->isZoomWindowVisible());
    QStringList listed;
    for (const QVariant &value : quick->eventsQuickArrayController()->arrangedObjects())
        listed << qobject_cast<WBRKEvent *>(value.value<QObject *>())->summary();
    EXPECT_EQ(listed, QStringList{QStringLiteral("Lunch")});
    // The base's flag on the popup's shadow, without the peer's colours.
    const WBRKEvent *lunch = clientEvent(QStringLiteral("e2"));
    EXPECT_EQ(quick->iconForRow(lunch), WABEventFlagImages::flagImage(lunch->allDay(), QColor(), true));

    // Another look reuses the browser's one quick look, on the other day.
    WABHalvernQuickController *next = browser()->showQuickLook(&host, QPoint(200, 100), QDate(2030, 5, 8));
    EXPECT_EQ(next, quick);
    EXPECT_EQ(browser()->quickController(), quick);
    EXPECT_EQ(next->shownDay(), QDate(2030, 5, 8));
    settle();
    next->closeActivated();
    settle();
    EXPECT_FALSE(browser()->isZoomWindowVisible());
}

// A peer's timed event late on 7 May in GMT ("e7"), beside the five.
class HalvernQuickLookZoneTest : public HalvernBrowserTest
{
protected:
    QStringList moreEvents() const override
    {
        return {QStringLiteral("UID:e7\nSUMMARY:Night call\nDTSTART;TZID=Europe/London:20300507T130000\n"
                               "DTEND;TZID=Europe/London:20300507T133000")};
    }
    void TearDown() override
    {
        WFKCalendar::setDefaultTimeZone(QTimeZone());
        HalvernBrowserTest::TearDown();
    }
    QStringList listedOn(const QDate &day)
    {
        QWidget host;
        host.resize(600, 400);
        QStringList listed;
        WABHalvernQuickController *quick = browser()->showQuickLook(&host, QPoint(300, 200), day);
        for (const QVariant &value : quick->eventsQuickArrayController()->arrangedObjects())
            listed << qobject_cast<WBRKEvent *>(value.value<QObject *>())->summary();
        quick->closeActivated();
        return listed;
    }
};

// The quick look lists the day the calendars show: in the zone the user
// chose for them (here 14 hours ahead of GMT), not in the machine's.
TEST_F(HalvernQuickLookZoneTest, TheQuickLookMatchesTimedEventsInTheCalendarsZone)
{
    ASSERT_TRUE(showOwner());
    const WBRKEvent *call = clientEvent(QStringLiteral("e7"));
    ASSERT_NE(call, nullptr);
    ASSERT_FALSE(call->dtstartTimezone().isEmpty()) << "a timed event with its zone";
    WFKCalendar::setDefaultTimeZone(QTimeZone("Pacific/Kiritimati"));
    // 12:00 GMT on 7 May is 02:00 on 8 May there.
    EXPECT_TRUE(listedOn(QDate(2030, 5, 8)).contains(QStringLiteral("Night call")));
    EXPECT_FALSE(listedOn(QDate(2030, 5, 7)).contains(QStringLiteral("Night call")));
}

// A peer's event whose title runs over several lines ("e6").
class HalvernMultiLineTitleTest : public HalvernBrowserTest
{
protected:
    QStringList moreEvents() const override
    {
        return {QStringLiteral("UID:e6\nSUMMARY:Board meeting\\nRoom 4\\n\\nbring the figures\\n\nDTSTART:20300511T090000Z\nDTEND:20300511T100000Z")};
    }
};

// The table shows such a title on one line: each line feed reads as one
// space, the one at its end too (nothing else is trimmed).
TEST_F(HalvernMultiLineTitleTest, ATitleOfSeveralLinesShowsOnOneLine)
{
    ASSERT_TRUE(showOwner());
    WABHalvernTableModel *rows = browser()->tableModel();
    const int column = int(rows->columns().indexOf(kWBRKSummaryProperty));
    ASSERT_GE(column, 0);
    const WBRKEvent *event = clientEvent(QStringLiteral("e6"));
    ASSERT_NE(event, nullptr);
    ASSERT_EQ(event->summary(), QStringLiteral("Board meeting\nRoom 4\n\nbring the figures\n"));
    int row = -1;
    for (int r = 0; r < rows->rowCount(); ++r)
        if (rows->eventAt(r) == event)
            row = r;
    ASSERT_GE(row, 0);
    EXPECT_EQ(rows->data(rows->index(row, column)).toString(), QStringLiteral("Board meeting Room 4  bring the figures "));
}

// The box around the list and the calendars is titled after the shared
// events and, while the list shows a period, its days; the period last
// shown as the list or a calendar is remembered under the browser's own
// keys, leaving the program's own events' choice alone.
TEST_F(HalvernBrowserTest, TheBoxNamesThePeriodListedAndTheDisplayChoiceIsKeptApart)
{
    const QStringList keys{QStringLiteral("3_HalvernWeekDisplayIndex"), QStringLiteral("3_HalvernDayDisplayIndex"),
                           QStringLiteral("3_EventLocalWeekDisplayIndex"), QStringLiteral("3_EventLocalDayDisplayIndex")};
    const auto restore = qScopeGuard([&] {
        for (const QString &key : keys)
            testDefaults().removeObjectForKey(key);
    });
    for (const QString &key : keys)
        testDefaults().removeObjectForKey(key);
    ASSERT_TRUE(showOwner());
    EXPECT_EQ(browser()->addButton()->toolTip(), QStringLiteral("Add Event"));
    // The remove button is there only while the user default asks for it.
    if (browser()->removeButton())
        EXPECT_EQ(browser()->removeButton()->toolTip(), QStringLiteral("Remove Event"));
    EXPECT_EQ(browser()->actionsButton()->toolTip(), QStringLiteral("Actions on Events(s)"));

    WTKEnhancedCalendarView *calendar = browser()->navigationCalendar();
    calendar->setCalendarDate(QDateTime(QDate(2030, 5, 8), QTime(12, 0)));
    const WFKDateFormatter *days = WFKDateFormatter::noTimeAndShortDateFormatter();
    const struct
    {
        QString mode;
        const char *key;
    } modes[] = {
        {kWTKEnhancedCalendarWeekMode, "3_HalvernWeekDisplayIndex"},
        {kWTKEnhancedCalendarDayMode, "3_HalvernDayDisplayIndex"},
    };
    for (const auto &m : modes) {
        SCOPED_TRACE(m.key);
        calendar->setActivateMode(m.mode);
        settle();
        browser()->calendarButtonActivated();
        EXPECT_EQ(browser()->groupView()->title(), QStringLiteral("Shared Events"));
        EXPECT_TRUE(testDefaults().boolForKey(QString::fromLatin1(m.key)));
        browser()->tableButtonActivated();
        EXPECT_FALSE(testDefaults().boolForKey(QString::fromLatin1(m.key)));
        EXPECT_TRUE(testDefaults().objectForKey(QString::fromLatin1(m.key)).isValid());
        const std::optional<WABDateBounds> bounds = browser()->filterController()->filteredDatesBounds();
        ASSERT_TRUE(bounds.has_value());
        const QString expected = m.mode == kWTKEnhancedCalendarDayMode
            ? QStringLiteral("Shared Events (%1)").arg(days->stringFromDate(bounds->first))
            : QStringLiteral("Shared Events (%1 - %2)").arg(days->stringFromDate(bounds->first), days->stringFromDate(bounds->second));
        EXPECT_EQ(browser()->groupView()->title(), expected);
    }
    EXPECT_FALSE(testDefaults().objectForKey(QStringLiteral("3_EventLocalWeekDisplayIndex")).isValid());
    EXPECT_FALSE(testDefaults().objectForKey(QStringLiteral("3_EventLocalDayDisplayIndex")).isValid());
}

// Quitting stores the list's sort order without the keys that are never
// stored (the guests' count and the duration), its columns in order with
// their widths; a list without sort order stores none.
TEST_F(HalvernBrowserTest, QuittingStoresTheListsSortOrderAndColumns)
{
    ASSERT_TRUE(showOwner());
    const QString descriptors = WABHalvernDefaults::tableViewDescriptors;
    testDefaults().removeObjectForKey(descriptors);
    browser()->arrayController()->setSortDescriptors({platform::SortDescriptor(QStringLiteral("duration")),
        platform::SortDescriptor(kWBRKSummaryProperty, false), platform::SortDescriptor(QStringLiteral("showAttendees.@count"))});
    const QStringList shown = browser()->shownColumns();
    ASSERT_FALSE(shown.isEmpty());
    client->controller->applicationIsTerminating();
    const QList<platform::SortDescriptor> stored = WABHalvernColumns::sortDescriptors(testDefaults().objectForKey(descriptors));
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.first().key, kWBRKSummaryProperty);
    EXPECT_FALSE(stored.first().ascending);
    EXPECT_EQ(testDefaults().objectForKey(WABHalvernDefaults::tableViewColumns).toStringList(), shown);
    EXPECT_EQ(testDefaults().objectForKey(WABHalvernDefaults::tableViewColumnsSize).toList().size(), shown.size());

    testDefaults().removeObjectForKey(descriptors);
    browser()->arrayController()->setSortDescriptors({});
    client->controller->applicationIsTerminating();
    EXPECT_FALSE(testDefaults().objectForKey(descriptors).isValid());
}

// The category panel is offered no shared events from the list: it does
// not change them (their category changes go through the peer's labels).
TEST_F(HalvernBrowserTest, TheCategoryPanelIsOfferedNoSharedEvents)
{
    ASSERT_TRUE(showOwner());
    auto *table = qobject_cast<WABEventTableView *>(browser()->tableView());
    ASSERT_NE(table, nullptr);
    browser()->setSelectedObjects({QVariant::fromValue<QObject *>(clientEvent(QStringLiteral("e1")))});
    ASSERT_EQ(browser()->selectedEvents().size(), 1);
    EXPECT_FALSE(table->isCompatibleWithCategoryPanelProtocol());
    EXPECT_TRUE(table->categoryPanelSelectedRecords().isEmpty());
}

// The status segment chosen last time filters the events of the next start.
class HalvernStoredStatusTest : public HalvernBrowserTest
{
protected:
    void SetUp() override
    {
        HalvernBrowserTest::SetUp();
        testDefaults().setInteger(1, WABHalvernDefaults::statusFilterIndex); // cancelled
    }
};

TEST_F(HalvernStoredStatusTest, TheStoredSegmentFiltersThePeersEventsAtTheNextStart)
{
    ASSERT_TRUE(connect());
    ASSERT_TRUE(loadOwnerCalendar());
    ASSERT_TRUE(QMetaObject::invokeMethod(client->controller.get(), "pluginEventNodeSelectionDidChange",
                                          Qt::DirectConnection, Q_ARG(WFKNodePtr, ownerAtClient()->pluginEventNode())));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !browser()->arrangedEvents().isEmpty(); }, kSharingWaitMs));
    settle();
    EXPECT_EQ(browser()->statusSegmentControl()->selectedSegment(), 1);
    EXPECT_EQ(summaries(browser()->arrangedEvents()), QStringList{QStringLiteral("Meeting with the board")});
}
