// The shared events browser's table as the user meets it: the status
// segments and column headers, the buttons following a resting selection,
// Return and Space while the details pane quick-edits, the button of an
// occurrence's title, the small calendar of a narrow calendar column, and
// the commands that warn (removing an event open for editing, sending to a
// device).

#include "WABHeaderArtwork.h"

#include <QHash>
#include "BrowserFixture.h"
#include "Pelmora/Plugins/Sharing.subproj/tests/DetailsPaneFirstDisplay.h"

#include "WABHalvernDetailsViewController.h"
#include "WABHalvernDocumentDelegate.h"
#include "WABHalvernTableModel.h"
#include "WABHalvernWindowController.h"

#include "WABListCellPainter.h"
#include "WABMetalButton.h"
#include "WBRKCalendarConstants.h"
#include "WBRKDate.h"
#include "WTKColumnsManagement.h"
#include "WTKDetailsPopUpButton.h"
#include "WTKPopUpButton.h"
#include "WTKEnhancedCalendarView.h"
#include "WTKFilterSegmentedControl.h"
#include "WTKTableHeaderCell.h"
#include "WTKTableHeaderView.h"
#include "WTKTableView.h"

#include "platform/testmain/EventuallyChecks.h"
#include "platform/testmain/GalleryHelper.h"

#include <QLineEdit>
#include <QMenu>
#include <QScopeGuard>
#include <QSplitter>
#include <QTableView>

#include <algorithm>

namespace {

// Counts the changes of a widget's enabled state.
class BrowserCommandsEnabledChanges : public QObject
{
public:
    explicit BrowserCommandsEnabledChanges(QWidget *watched) { watched->installEventFilter(this); }
    int changes = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        changes += event->type() == QEvent::EnabledChange;
        return false;
    }
};

} // namespace

// The owner's five events and a weekly series; the client's browser shown
// on screen.
class HalvernBrowserCommandsTest : public HalvernSeriesTest
{
protected:
    // And an event with two guests.
    QStringList moreEvents() const override
    {
        return HalvernSeriesTest::moreEvents()
            << QStringLiteral("UID:a1\nSUMMARY:With guests\nDTSTART:20300515T090000Z\nDTEND:20300515T100000Z\n"
                              "ATTENDEE;CN=Ann:mailto:ann@example.com\nATTENDEE;CN=Bob:mailto:bob@example.com")
            // At midnight of 16 May 2030 on this machine's clock.
            << QStringLiteral("UID:z1\nSUMMARY:At midnight\nDTSTART:%1\nDTEND:%2")
                   .arg(midnight().toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")),
                        midnight().addSecs(3600).toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")))
            // And at ten that morning.
            << QStringLiteral("UID:z2\nSUMMARY:At ten\nDTSTART:%1\nDTEND:%2")
                   .arg(midnight().addSecs(36000).toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")),
                        midnight().addSecs(39600).toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")));
    }
    static QDateTime midnight() { return QDateTime(QDate(2030, 5, 16), QTime(0, 0)); }

    // The owner's May 2030 listed: the plain event "e3" and the weekly
    // series' occurrence of 13 May, both shown.
    void listMay2030(WBRKEvent *&plain, WBRKEvent *&occurrence)
    {
        ASSERT_TRUE(showOwner());
        ownerAtClient()->eventModel()->setLastMonthCalendarDate(QDateTime(QDate(2030, 5, 6), QTime(12, 0)));
        browser()->monthEventsActivated();
        plain = clientEvent(QStringLiteral("e3"));
        occurrence = clientOccurrence(QDate(2030, 5, 13));
        ASSERT_TRUE(plain && occurrence);
        ASSERT_TRUE(QTest::qWaitFor([&] { return browser()->arrangedEvents().contains(occurrence); }, kSharingWaitMs));
    }

    WABHalvernWindowController *windows() const { return client->controller->windowControllerOf(ownerAtClient()); }
    WABHalvernDetailsViewController *pane() const { return browser()->detailsController(); }

    QTableView *shownTable()
    {
        QWidget *view = browser()->mainView();
        view->resize(1100, 500);
        view->show();
        settle();
        return browser()->tableView();
    }

    // The table's cell of an event's title, scrolled into view.
    QModelIndex titleCell(QTableView *table, WBRKEvent *event) const
    {
        WABHalvernTableModel *rows = browser()->tableModel();
        const int row = int(browser()->arrangedEvents().indexOf(event));
        const QModelIndex cell = rows->index(row, int(rows->columns().indexOf(kWBRKSummaryProperty)));
        table->scrollTo(cell);
        return cell;
    }

    void selectAlone(WBRKEvent *event) { browser()->setSelectedObjects({QVariant::fromValue<QObject *>(event)}); }

    void TearDown() override
    {
        if (client && ownerAtClient())
            windows()->forceClosingAllWindows();
        HalvernSeriesTest::TearDown();
    }
};

TEST_F(HalvernBrowserCommandsTest, TheStatusSegmentsAndTheColumnHeadersShowTheirTextsAndPictures)
{
    ASSERT_TRUE(showOwner());
    WTKFilterSegmentedControl *segments = browser()->statusSegmentControl();
    ASSERT_NE(segments, nullptr);
    const struct
    {
        const char *label;
        qreal width;
    } expected[] = {{"All", 40}, {"Cancelled", 90}, {"Tentative", 70}, {"Confirmed", 70}};
    ASSERT_EQ(segments->segmentCount(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(segments->labelForSegment(i), QLatin1String(expected[i].label)) << i;
        EXPECT_EQ(segments->widthForSegment(i), expected[i].width) << i;
    }

    // The property columns are titled by the calendar data's names of their
    // properties (the flag columns in their tool tips).
    const QStringList all = browser()->tableModel()->columns();
    QStringList titles;
    for (const QString &shown : browser()->shownColumns())
        titles << browser()->tableModel()->headerData(int(all.indexOf(shown)), Qt::Horizontal, Qt::ToolTipRole).toString();
    EXPECT_EQ(titles, (QStringList{QStringLiteral("All Day Flag"), QStringLiteral("Alarms"), QStringLiteral("Recurrence"),
                                   QStringLiteral("Title"), QStringLiteral("Start Date"), QStringLiteral("End Date"),
                                   QStringLiteral("Location")}));

    // Every header is the toolkit's cell with a top line; the flag columns
    // show a picture, the titled columns none.
    QTableView *table = shownTable();
    auto *header = qobject_cast<WTKTableView *>(table)->tableHeaderView();
    ASSERT_NE(header, nullptr);
    const QStringList columns = browser()->tableModel()->columns();
    // The pictures are the ones every list shows under those names.
    const QHash<QString, QString> pictured{{QStringLiteral("allDay"), QStringLiteral("flagged_header")},
                                           {kWBRKAlarmsProperty, QStringLiteral("reminder_header")},
                                           {QStringLiteral("hasNote"), QStringLiteral("hasnote_header")},
                                           {kWBRKRecurrenceProperty, QStringLiteral("recurrence_header")},
                                           {kWBRKAttendeesProperty, QStringLiteral("person_header")}};
    for (int section = 0; section < columns.size(); ++section) {
        SCOPED_TRACE(columns.at(section).toStdString());
        WTKTableHeaderCell *cell = header->headerCell(section);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->headerStyle(), WTKTableHeaderStyleTopLine);
        EXPECT_EQ(!cell->headerImage().isNull(), pictured.contains(columns.at(section)));
        if (const QString name = pictured.value(columns.at(section)); !name.isEmpty())
            EXPECT_EQ(cell->headerImage(), WABHeaderArtwork::image(name, 14));
    }
    saveGalleryImage(QStringLiteral("halvern-shared-events-headers"),
                     header->grab(QRect(0, 0, header->width() / 2, header->height())).toImage());
}

// The header's menu shows a hidden column and "Reset To Default" leaves out
// the comments, attendees, type and URL columns; the shown columns are
// kept for the next start.
TEST_F(HalvernBrowserCommandsTest, TheHeadersMenuShowsHiddenColumnsAndResetsToTheDefaults)
{
    const auto restore = qScopeGuard([] {
        testDefaults().removeObjectForKey(WABHalvernDefaults::tableViewColumns);
        testDefaults().removeObjectForKey(WABHalvernDefaults::tableViewColumnsSize);
    });
    ASSERT_TRUE(showOwner());
    auto *table = qobject_cast<WTKTableView *>(shownTable());
    ASSERT_NE(table, nullptr);
    const QStringList defaults{QStringLiteral("allDay"), kWBRKAlarmsProperty, kWBRKRecurrenceProperty,
                               kWBRKSummaryProperty, kWBRKDTStartProperty, kWBRKDTEndProperty, kWBRKLocationProperty};
    EXPECT_EQ(browser()->shownColumns(), defaults);
    WTKColumnsManagement &management = table->columnsManagement();
    ASSERT_NE(management.popupMenu(), nullptr);
    const auto item = [&](const QString &title) -> QAction * {
        management.menuNeedsUpdate(management.popupMenu(), {});
        for (QAction *action : management.popupMenu()->actions())
            if (action->text() == title)
                return action;
        return nullptr;
    };
    for (const char *title : {"URL", "Attendees"}) {
        QAction *shown = item(QLatin1String(title));
        ASSERT_NE(shown, nullptr) << title;
        management._wtkMenuItemActivated(shown, {});
    }
    EXPECT_TRUE(browser()->shownColumns().contains(kWBRKURLProperty));
    EXPECT_TRUE(browser()->shownColumns().contains(kWBRKAttendeesProperty));
    EXPECT_EQ(testDefaults().objectForKey(WABHalvernDefaults::tableViewColumns).toStringList(), browser()->shownColumns());

    ASSERT_NE(item(QStringLiteral("Reset To Default")), nullptr);
    management._wtkMenuItemDefaultsActivated();
    const QStringList afterReset = browser()->shownColumns();
    for (const QString &dropped : {QStringLiteral("hasNote"), kWBRKAttendeesProperty, kWBRKTypeProperty, kWBRKURLProperty})
        EXPECT_FALSE(afterReset.contains(dropped)) << dropped.toStdString();
    for (const QString &kept : defaults)
        EXPECT_TRUE(afterReset.contains(kept)) << kept.toStdString();
}

TEST_F(HalvernBrowserCommandsTest, QuickSelectionChangesUpdateTheButtonsOnceTheSelectionRests)
{
    ASSERT_TRUE(showOwner());
    QWidget *import = browser()->insertInLocalEventsButton();
    ASSERT_NE(import, nullptr);
    EXPECT_EVENTUALLY(!import->isEnabled());
    BrowserCommandsEnabledChanges watched(import);
    selectAlone(clientEvent(QStringLiteral("e1")));
    browser()->setSelectedObjects({});
    selectAlone(clientEvent(QStringLiteral("e2")));
    // Not before the selection rests.
    EXPECT_FALSE(import->isEnabled());
    EXPECT_EVENTUALLY(import->isEnabled());
    settle();
    EXPECT_EQ(watched.changes, 1);
}

// Return and Space in the table are taken without effect while the pane
// quick-edits a selected event; otherwise Return runs the double-click
// action (here: edit in a window).
TEST_F(HalvernBrowserCommandsTest, ReturnAndSpaceDoNothingWhileTheSelectedEventIsQuickEdited)
{
    const auto restore = qScopeGuard([] { testDefaults().removeObjectForKey(QStringLiteral("EventDoubleActionIndex")); });
    testDefaults().setInteger(0, QStringLiteral("EventDoubleActionIndex"));
    ASSERT_TRUE(showOwner());
    auto *table = qobject_cast<WTKTableView *>(shownTable());
    WBRKEvent *meeting = clientEvent(QStringLiteral("e1"));
    ASSERT_NE(meeting, nullptr);
    selectAlone(meeting);
    pane()->selectionChanged({meeting});
    pane()->quickEdit();
    ASSERT_TRUE(pane()->isQuickEditing());

    table->setFocus();
    QTest::keyClick(table, Qt::Key_Return);
    settle();
    EXPECT_EQ(windows()->windowControllerFor(meeting), nullptr);
    EXPECT_TRUE(pane()->isQuickEditing());
    EXPECT_TRUE(browser()->returnKeyPressedForTableView(table));
    EXPECT_TRUE(browser()->spaceKeyPressedForTableView(table));
    // Another selected event: the keys are the list's again.
    selectAlone(clientEvent(QStringLiteral("e2")));
    EXPECT_FALSE(browser()->spaceKeyPressedForTableView(table));

    pane()->abortEditing();
    selectAlone(meeting);
    EXPECT_FALSE(browser()->returnKeyPressedForTableView(table));
    QTest::keyClick(table, Qt::Key_Return);
    EXPECT_EVENTUALLY(windows()->windowControllerFor(meeting) != nullptr);
}

TEST_F(HalvernBrowserCommandsTest, TheButtonOfAnOccurrencesTitleShowsItsSeries)
{
    ASSERT_TRUE(showOwner());
    // May 2030 listed: the series' occurrences with the other events.
    ownerAtClient()->eventModel()->setLastMonthCalendarDate(QDateTime(QDate(2030, 5, 6), QTime(12, 0)));
    browser()->monthEventsActivated();
    QTableView *table = shownTable();
    WBRKEvent *series = clientCopy()->findSourceEventWithUniqueId(QStringLiteral("w1"));
    WBRKEvent *occurrence = clientOccurrence(QDate(2030, 5, 13));
    WBRKEvent *plain = clientEvent(QStringLiteral("e1"));
    ASSERT_TRUE(series && occurrence && plain);
    ASSERT_TRUE(QTest::qWaitFor([&] { return browser()->arrangedEvents().contains(occurrence); }, kSharingWaitMs))
        << summaries(browser()->arrangedEvents()).join(u'|').toStdString();
    settle();
    saveGalleryImage(QStringLiteral("halvern-shared-events-occurrence-button"), table->grab().toImage());

    // A press there on a plain event's title opens nothing.
    const QRect plainButton = WABListCellPainter::actionButtonRect(table->visualRect(titleCell(table, plain)));
    ASSERT_FALSE(plainButton.isEmpty());
    QTest::mousePress(table->viewport(), Qt::LeftButton, {}, plainButton.center());
    QTest::mouseRelease(table->viewport(), Qt::LeftButton, {}, plainButton.center());
    settle();
    EXPECT_TRUE(windows()->controllers().isEmpty());

    const QRect button = WABListCellPainter::actionButtonRect(table->visualRect(titleCell(table, occurrence)));
    ASSERT_FALSE(button.isEmpty());
    QTest::mousePress(table->viewport(), Qt::LeftButton, {}, button.center());
    QTest::mouseRelease(table->viewport(), Qt::LeftButton, {}, button.center());
    EXPECT_EVENTUALLY(windows()->windowControllerFor(series) != nullptr);
    EXPECT_FALSE(windows()->isEdited(series)) << "shown, not edited";
    EXPECT_EQ(windows()->windowControllerFor(occurrence), nullptr);
}

// An event edited in a window is changed only there: the pane does not
// quick-edit it and the calendars do not move or retitle it; the window is
// brought forward instead.
TEST_F(HalvernBrowserCommandsTest, AnEventEditedInAWindowIsChangedOnlyThere)
{
    ASSERT_TRUE(showOwner());
    WBRKEvent *meeting = clientEvent(QStringLiteral("e1"));
    WBRKEvent *lunch = clientEvent(QStringLiteral("e2"));
    ASSERT_TRUE(meeting && lunch);
    windows()->editEvent(meeting);
    ASSERT_TRUE(windows()->isEdited(meeting));
    selectAlone(meeting);
    pane()->selectionChanged({meeting});
    pane()->quickEdit();
    EXPECT_FALSE(pane()->isQuickEditing());
    EXPECT_TRUE(windows()->isEdited(meeting)) << "the window stays";
    EXPECT_FALSE(browser()->mayChangeInCalendar(meeting));
    EXPECT_TRUE(browser()->mayChangeInCalendar(lunch));
    // A value set in the table's row of it is refused as well.
    QTableView *table = shownTable();
    table->setCurrentIndex(titleCell(table, meeting));
    EXPECT_FALSE(browser()->controlIsValidObject(table, 2));
    EXPECT_TRUE(windows()->isEdited(meeting));
    table->setCurrentIndex(titleCell(table, lunch));
    EXPECT_TRUE(browser()->controlIsValidObject(table, 2));

    windows()->forceClosingAllWindows();
    settle();
    pane()->quickEdit();
    EXPECT_TRUE(pane()->isQuickEditing());
    pane()->abortEditing();
}

// A status chosen in the details pane or on a card for an event that a
// window edits, or that the pane quick-edits, is left to them: the event
// keeps its status and nothing goes to the owner; another event's status
// reaches the owner.
TEST_F(HalvernBrowserCommandsTest, AStatusChosenForAnEventChangedElsewhereIsLeftThere)
{
    ASSERT_TRUE(showOwner());
    WBRKEvent *meeting = clientEvent(QStringLiteral("e1"));
    WBRKEvent *lunch = clientEvent(QStringLiteral("e2"));
    ASSERT_TRUE(meeting && lunch);
    const auto otherStatus = [this](WBRKEvent *event) {
        const QList<QAction *> choices = pane()->statusPopUp()->menu()->actions();
        for (int i = 0; i < choices.size(); ++i)
            if (choices.at(i)->data().toInt() != event->status().toInt())
                return i;
        return -1;
    };
    const auto chooseInPane = [this, &otherStatus](WBRKEvent *event) {
        selectAlone(event);
        pane()->selectionChanged({event});
        const int index = otherStatus(event);
        if (index >= 0)
            Q_EMIT pane()->statusPopUp()->itemChosen(index);
        return index;
    };
    const auto chooseOnCard = [this, &otherStatus](WBRKEvent *event) {
        const int index = otherStatus(event);
        if (index >= 0)
            client->controller->documentDelegate()->applyStatus(
                pane()->statusPopUp()->menu()->actions().at(index)->data().toInt(), event);
        return index;
    };
    using Choose = std::function<int(WBRKEvent *)>;
    for (const auto &[where, choose] : {std::pair<const char *, Choose>{"pane", chooseInPane}, {"card", chooseOnCard}}) {
        SCOPED_TRACE(where);
        windows()->editEvent(meeting);
        ASSERT_TRUE(windows()->isEdited(meeting));
        const int before = meeting->status().toInt();
        ASSERT_GE(choose(meeting), 0);
        EXPECT_EQ(meeting->status().toInt(), before);
        EXPECT_TRUE(windows()->isEdited(meeting)) << "the window stays";
        windows()->forceClosingAllWindows();
        settle();
    }
    // The pane quick-edits the lunch: a card leaves its status alone.
    selectAlone(lunch);
    pane()->selectionChanged({lunch});
    pane()->quickEdit();
    ASSERT_TRUE(pane()->isQuickEditing());
    const int lunchBefore = lunch->status().toInt();
    ASSERT_GE(chooseOnCard(lunch), 0);
    EXPECT_EQ(lunch->status().toInt(), lunchBefore);
    pane()->abortEditing();
    // Changed nowhere else, the lunch's status reaches the owner.
    const int index = chooseOnCard(lunch);
    ASSERT_GE(index, 0);
    const int chosen = lunch->status().toInt();
    EXPECT_NE(chosen, lunchBefore);
    EXPECT_TRUE(ownerSees(QStringLiteral("e2"), [chosen](WBRKEvent *e) { return e->status().toInt() == chosen; }));
    // Nothing of the refused choices reached it.
    EXPECT_EQ(ownerEvent(QStringLiteral("e1"))->status().toInt(), meeting->status().toInt());
}

// An event dropped on the month view's cell of its own day changes nothing:
// one at the very start of that day is not even sent again.
TEST_F(HalvernBrowserCommandsTest, AMonthMoveOntoTheStartOfItsOwnDayDoesNothing)
{
    ASSERT_TRUE(showOwner());
    WBRKEvent *atMidnight = clientEvent(QStringLiteral("z1"));
    ASSERT_NE(atMidnight, nullptr);
    EXPECT_FALSE(browser()->moveEventToDay(atMidnight, midnight().date()));
    EXPECT_EQ(atMidnight->dtstart(), midnight());
    // Later in its day: sent as it is.
    WBRKEvent *atTen = clientEvent(QStringLiteral("z2"));
    ASSERT_NE(atTen, nullptr);
    EXPECT_TRUE(browser()->moveEventToDay(atTen, midnight().date()));
    EXPECT_EQ(atTen->dtstart(), midnight().addSecs(36000));
}

// A retitled event with guests is marked to tell them of the change.
TEST_F(HalvernBrowserCommandsTest, RetitlingAnEventWithGuestsMarksItForAnUpdate)
{
    ASSERT_TRUE(showOwner());
    WBRKEvent *guests = clientEvent(QStringLiteral("a1"));
    ASSERT_NE(guests, nullptr);
    guests->setSendUpdate(false);
    ASSERT_TRUE(browser()->retitleEvent(guests, QStringLiteral("With guests, moved")));
    EXPECT_TRUE(guests->sendUpdate());
    EXPECT_TRUE(ownerSees(QStringLiteral("a1"), [](WBRKEvent *e) { return e->summary() == QLatin1String("With guests, moved"); }));
}

// Removing an event that is open for editing, in a window or in the
// details pane, warns with a beep and removes it all the same.
TEST_F(HalvernBrowserCommandsTest, RemovingAnEventOpenForEditingBeepsAndRemovesIt)
{
    ASSERT_TRUE(showOwner());
    // The notices of an edit whose event went at the owner are answered.
    AlertAnswers notices;
    int beeps = 0;
    browser()->setBeeper([&] { ++beeps; });
    const struct
    {
        const char *uid;
        const char *openedIn; // "window", "pane" or none
    } cases[] = {{"e3", nullptr}, {"e4", "window"}, {"e5", "pane"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.uid);
        beeps = 0;
        WBRKEvent *event = clientEvent(QString::fromLatin1(c.uid));
        ASSERT_NE(event, nullptr);
        selectAlone(event);
        const QString openedIn = c.openedIn ? QString::fromLatin1(c.openedIn) : QString();
        if (openedIn == QLatin1String("window")) {
            windows()->editEvent(event);
            ASSERT_TRUE(windows()->isEdited(event));
        } else if (openedIn == QLatin1String("pane")) {
            pane()->selectionChanged({event});
            pane()->quickEdit();
            ASSERT_TRUE(pane()->isQuickEditing());
        }
        EXPECT_TRUE(browser()->removeSelectedEvents());
        EXPECT_EQ(beeps, openedIn.isEmpty() ? 0 : 1);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !ownerEvent(QString::fromLatin1(c.uid)); }, kSharingWaitMs))
            << "still at the owner";
        settle();
    }
}

// A label goes on the selected events, on the series of an occurrence, and
// each labelled event reaches the owner; an item without a category changes
// nothing.
TEST_F(HalvernBrowserCommandsTest, ALabelMarksTheSelectedEventsAndTheSeriesOfAnOccurrenceAtTheOwner)
{
    WBRKEvent *plain = nullptr;
    WBRKEvent *occurrence = nullptr;
    ASSERT_NO_FATAL_FAILURE(listMay2030(plain, occurrence));
    const QString before = plain->primaryCategoryId();
    browser()->setSelectedObjects({QVariant::fromValue<QObject *>(plain), QVariant::fromValue<QObject *>(occurrence)});
    ASSERT_EQ(browser()->selectedEvents().size(), 2);
    QAction none;
    browser()->markEventWithLabelActivated(&none);
    EXPECT_EQ(plain->primaryCategoryId(), before);

    QAction work;
    work.setData(QStringLiteral("c1"));
    browser()->markEventWithLabelActivated(&work);
    const auto inWork = [](WBRKEvent *e) { return e->primaryCategoryId() == QLatin1String("c1"); };
    EXPECT_TRUE(ownerSees(QStringLiteral("e3"), inWork));
    EXPECT_TRUE(ownerSees(QStringLiteral("w1"), inWork)) << "the occurrence's series";
}

// The category menu of the actions pull-down lists the peer's categories in
// their order, each with its name and its picture.
TEST_F(HalvernBrowserCommandsTest, TheCategoryMenuListsThePeersCategoriesWithTheirPictures)
{
    ASSERT_TRUE(showOwner());
    QMenu *actions = browser()->actionsButton()->menu();
    ASSERT_NE(actions, nullptr);
    auto *categories = actions->findChild<QMenu *>(QStringLiteral("categoryEventMenu"));
    ASSERT_NE(categories, nullptr);
    selectAlone(clientEvent(QStringLiteral("e1")));
    Q_EMIT categories->aboutToShow();
    const QList<WABSHCategoryController::Category> expected = browser()->eventModel()->categoryController()->categories();
    const QList<QAction *> items = categories->actions();
    ASSERT_EQ(items.size(), expected.size());
    ASSERT_GT(items.size(), 1);
    for (qsizetype i = 0; i < items.size(); ++i) {
        const WABSHCategoryController::Category &category = expected.at(i);
        SCOPED_TRACE(category.name().toStdString());
        EXPECT_EQ(items.at(i)->text(), category.name());
        EXPECT_EQ(items.at(i)->data().toString(), category.uniqueId());
        const QImage picture = category.image().convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(items.at(i)->icon().pixmap(picture.size()).toImage().convertToFormat(QImage::Format_ARGB32), picture);
    }
    categories->adjustSize();
    saveGalleryImage(QStringLiteral("halvern-shared-events-category-menu"), categories->grab().toImage());
}

// Removing a plain event and an occurrence: the event goes by its unique
// id, the occurrence as an excluded date of its series, which the local copy
// holds at once; the owner keeps the series' other occurrences.
TEST_F(HalvernBrowserCommandsTest, RemovingAnOccurrenceExcludesItsDateFromTheSeriesAtTheOwner)
{
    WBRKEvent *plain = nullptr;
    WBRKEvent *occurrence = nullptr;
    ASSERT_NO_FATAL_FAILURE(listMay2030(plain, occurrence));
    WBRKEvent *series = occurrence->event();
    ASSERT_NE(series, nullptr);
    ASSERT_TRUE(series->exdates().isEmpty());
    browser()->setSelectedObjects({QVariant::fromValue<QObject *>(plain), QVariant::fromValue<QObject *>(occurrence)});
    const QDateTime excluded = occurrence->recurrenceId();
    ASSERT_TRUE(browser()->removeSelectedEvents());
    ASSERT_EQ(series->exdates().size(), 1) << "the local copy's series";
    EXPECT_EQ(series->exdates().first()->date(), excluded);
    // (The copy is made again from what the owner sends back.)
    EXPECT_TRUE(QTest::qWaitFor([&] { return !ownerEvent(QStringLiteral("e3")); }, kSharingWaitMs));
    EXPECT_TRUE(ownerSees(QStringLiteral("w1"), [&](WBRKEvent *e) {
        return e->exdates().size() == 1 && e->exdates().first()->date() == excluded;
    })) << "the series stays, without that day";
}

// Removing an occurrence that was already detached (retitled on its own):
// the owner drops the detached event with the day, and the copy follows.
TEST_F(HalvernBrowserCommandsTest, RemovingADetachedOccurrenceDropsItAtTheOwner)
{
    WBRKEvent *plain = nullptr;
    WBRKEvent *occurrence = nullptr;
    ASSERT_NO_FATAL_FAILURE(listMay2030(plain, occurrence));
    const QDate day(2030, 5, 13);
    {
        AlertAnswers onlyThis; // "Only this event"
        ASSERT_TRUE(browser()->retitleEvent(occurrence, QStringLiteral("Weekly, on its own")));
    }
    const auto detachedOn = [&](WBRKEvent *series) -> WBRKEvent * {
        if (series)
            for (WBRKEvent *detached : series->recurevents())
                if (detached->dtstart().toUTC().date() == day)
                    return detached;
        return nullptr;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return detachedOn(ownerEvent(QStringLiteral("w1"))); }, kSharingWaitMs));
    const QString detachedId = detachedOn(ownerEvent(QStringLiteral("w1")))->uniqueId();
    WBRKEvent *shown = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        shown = detachedOn(clientCopy()->findSourceEventWithUniqueId(QStringLiteral("w1")));
        return shown && shown->summary() == QLatin1String("Weekly, on its own") && browser()->arrangedEvents().contains(shown);
    }, kSharingWaitMs));
    ASSERT_EQ(shown->uniqueId(), detachedId);
    const QDateTime excluded = shown->recurrenceId();

    selectAlone(shown);
    ASSERT_TRUE(browser()->removeSelectedEvents());
    EXPECT_TRUE(ownerSees(QStringLiteral("w1"), [&](WBRKEvent *e) {
        return e->exdates().size() == 1 && e->exdates().first()->date() == excluded;
    })) << "the series stays, without that day";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !detachedOn(ownerEvent(QStringLiteral("w1"))); }, kSharingWaitMs))
        << "the owner keeps the removed occurrence";
    EXPECT_FALSE(ownerOccurrences().contains(day));
    EXPECT_TRUE(ownerOccurrences().contains(QDate(2030, 5, 20))) << "the series' other days stay";
    EXPECT_TRUE(QTest::qWaitFor([&] {
        const QList<WBRKEvent *> listed = browser()->arrangedEvents();
        return std::none_of(listed.cbegin(), listed.cend(),
                            [&](WBRKEvent *e) { return e->dtstart().toUTC().date() == day && e->summary().startsWith(u"Weekly"); });
    }, kSharingWaitMs)) << "the copy still shows the removed occurrence";
}

TEST_F(HalvernBrowserCommandsTest, SendingToADeviceOnlySaysItIsNotImplemented)
{
    ASSERT_TRUE(showOwner());
    QStringList informative;
    platform::Alert::setResponder([&](const platform::AlertRequest &request) {
        informative << request.messageText + QLatin1Char('|') + request.informativeText + QLatin1Char('|')
                + request.buttons.join(u',');
        return platform::AlertAnswer{0, false};
    });
    const auto reset = qScopeGuard([] { platform::Alert::setResponder({}); });
    selectAlone(clientEvent(QStringLiteral("e1")));
    browser()->sendToPDActivated(nullptr);
    EXPECT_EQ(informative, QStringList{QStringLiteral("SendToPDActivated|Not yet implemented|OK")});
}

// A value set in a control of the details pane is kept during a quick edit;
// outside one, text fields keep theirs and other controls do not.
TEST_F(HalvernBrowserCommandsTest, ThePaneKeepsValuesDuringAQuickEditAndOutsideOneOnlyFromTextFields)
{
    ASSERT_TRUE(showOwner());
    WBRKEvent *meeting = clientEvent(QStringLiteral("e1"));
    ASSERT_NE(meeting, nullptr);
    selectAlone(meeting);
    pane()->selectionChanged({meeting});
    QLineEdit field;
    QWidget other;
    EXPECT_TRUE(pane()->control(&field, QStringLiteral("typed")));
    EXPECT_FALSE(pane()->control(&other, 3));
    pane()->quickEdit();
    ASSERT_TRUE(pane()->isQuickEditing());
    EXPECT_TRUE(pane()->control(&other, 3));
    pane()->abortEditing();
    EXPECT_FALSE(pane()->control(&other, 3));
}

// The events table's own values: a series asks first (unless the pane
// quick-edits), "Cancel" refusing the value.
TEST_F(HalvernBrowserCommandsTest, AValueSetInTheTableOnASeriesIsAskedFirst)
{
    ASSERT_TRUE(showOwner());
    QTableView *table = shownTable();
    WBRKEvent *series = clientCopy()->findSourceEventWithUniqueId(QStringLiteral("w1"));
    ASSERT_TRUE(series && browser()->arrangedEvents().contains(series));
    table->setCurrentIndex(titleCell(table, series));
    for (const auto &[answer, kept] : {std::pair{1, false}, std::pair{0, true}}) {
        SCOPED_TRACE(answer);
        AlertAnswers answers;
        answers.index = answer;
        EXPECT_EQ(browser()->controlIsValidObject(table, 2), kept);
        EXPECT_EQ(answers.asked, QStringList{QStringLiteral("Changing a event \"source\" of occurrences")});
    }
    // No row: nothing to change.
    table->setCurrentIndex({});
    EXPECT_FALSE(browser()->controlIsValidObject(table, 2));
}

// A value set in the table on an occurrence: "Only this event" leaves the
// detached event selected in the occurrence's place, "All events" keeps
// the occurrence (the series changes), "Cancel" refuses the value.
TEST_F(HalvernBrowserCommandsTest, AValueSetInTheTableOnAnOccurrenceFollowsTheAnswer)
{
    WBRKEvent *plain = nullptr;
    WBRKEvent *occurrence = nullptr;
    ASSERT_NO_FATAL_FAILURE(listMay2030(plain, occurrence));
    QTableView *table = shownTable();
    const struct
    {
        const char *name;
        int button; // "Only this event", "Cancel", "All events"
        QDate day;
        bool kept;
    } cases[] = {
        {"cancel", 1, QDate(2030, 5, 20), false},
        {"all events", 2, QDate(2030, 5, 27), true},
        {"only this event", 0, QDate(2030, 5, 13), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        WBRKEvent *shown = clientOccurrence(c.day);
        ASSERT_TRUE(shown && browser()->arrangedEvents().contains(shown));
        selectAlone(shown);
        table->setCurrentIndex(titleCell(table, shown));
        AlertAnswers answers;
        answers.index = c.button;
        EXPECT_EQ(browser()->controlIsValidObject(table, 2), c.kept);
        EXPECT_EQ(answers.asked, QStringList{QStringLiteral("Changing a recurring event")});
        const QList<WBRKEvent *> selected = browser()->selectedEvents();
        ASSERT_EQ(selected.size(), 1);
        if (c.button != 0) {
            EXPECT_EQ(selected.first(), shown);
            EXPECT_FALSE(shown->isDeleted());
            continue;
        }
        EXPECT_NE(selected.first(), shown);
        EXPECT_TRUE(selected.first()->isIcsDetached());
        EXPECT_EQ(selected.first()->dtstart().toUTC().date(), c.day);
        EXPECT_EQ(clientOccurrence(c.day), nullptr) << "the occurrence stays beside its detached event";
    }
}

// The table edits no value in place: the peer's list has no priority or
// status column, the only ones a shared row could change. Neither a plain
// event nor an occurrence opens an editor by key, by a double click on its
// title or by the view's own request, and the owner keeps the title.
TEST_F(HalvernBrowserCommandsTest, TheTableEditsNoValueInPlace)
{
    WBRKEvent *plain = nullptr;
    WBRKEvent *occurrence = nullptr;
    ASSERT_NO_FATAL_FAILURE(listMay2030(plain, occurrence));
    QTableView *table = shownTable();
    // No double-click action: a double click could only start an edit.
    testDefaults().setInteger(-1, QStringLiteral("EventDoubleActionIndex"));
    const auto restore = qScopeGuard([] { testDefaults().removeObjectForKey(QStringLiteral("EventDoubleActionIndex")); });
    WABHalvernTableModel *rows = browser()->tableModel();
    const QString plainTitle = plain->summary();
    for (WBRKEvent *event : {plain, occurrence}) {
        SCOPED_TRACE(event->summary().toStdString());
        const QString title = event->summary();
        const QModelIndex cell = titleCell(table, event);
        for (int column = 0; column < rows->columnCount(); ++column)
            EXPECT_FALSE(rows->flags(rows->index(cell.row(), column)) & Qt::ItemIsEditable)
                << rows->columns().value(column).toStdString();
        selectAlone(event);
        table->setCurrentIndex(cell);
        table->setFocus();
        QTest::keyClick(table, Qt::Key_F2);
        table->edit(cell);
        const QPoint centre = table->visualRect(cell).center();
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, centre);
        settle();
        for (const QLineEdit *editor : table->findChildren<QLineEdit *>())
            EXPECT_FALSE(editor->isVisible()) << "an editor opened on the row";
        EXPECT_EQ(event->summary(), title);
    }
    EXPECT_TRUE(ownerSees(QStringLiteral("e3"), [&](WBRKEvent *e) { return e->summary() == plainTitle; }));
}

// The events module's calendar column left narrower than 227 points gives
// the filter pane's calendar the small size on the browser's first display.
class HalvernNarrowCalendarColumnTest : public SharingFixture
{
};

TEST_F(HalvernNarrowCalendarColumnTest, TheFirstDisplayShowsTheSmallCalendarBelow227Points)
{
    const QString key = QStringLiteral("3_EventCalendarWidth");
    const auto restore = qScopeGuard([&] { testDefaults().removeObjectForKey(key); });
    const struct
    {
        const char *name;
        QVariant width;
        int size;
    } cases[] = {{"narrow", 210.0, 1}, {"just wide enough", 227.0, 0}, {"regular", 248.0, 0}, {"never stored", QVariant(), 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.width.isValid())
            testDefaults().setDouble(c.width.toDouble(), key);
        else
            testDefaults().removeObjectForKey(key);
        SharingCopy copy(QStringLiteral("127.0.0.5"), QStringLiteral("narrow-") + QLatin1String(c.name));
        QWidget *view = nullptr;
        ASSERT_TRUE(QMetaObject::invokeMethod(copy.controller.get(), "mainView", Qt::DirectConnection,
                                              Q_RETURN_ARG(QWidget *, view)));
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(copy.controller->browser()->navigationCalendar()->controlSize(), c.size);
    }
}

// The details pane shows on the browser's first display only when it was
// left shown: left hidden, or never stored (a first start), it is hidden.
TEST_F(HalvernNarrowCalendarColumnTest, TheFirstDisplayHidesTheDetailsPaneUnlessItWasLeftShown)
{
    const QString key = QStringLiteral("3.2_HalvernShowDetailsView");
    const auto restore = qScopeGuard([&] { testDefaults().removeObjectForKey(key); });
    for (const DetailsPaneFirstDisplay &c : kDetailsPaneFirstDisplays) {
        SCOPED_TRACE(c.name);
        c.storeIn(testDefaults(), key);
        SharingCopy copy(QStringLiteral("127.0.0.6"), QStringLiteral("details-%1").arg(QLatin1String(c.name)));
        auto *view = qobject_cast<QSplitter *>(copy.controller->mainView());
        EXPECT_TRUE(c.holdsThePaneIn(view, kSharingWaitMs));
        EXPECT_EQ(testDefaults().boolForKey(key), c.shown);
        if (!view)
            continue;
        saveGalleryImage(QStringLiteral("halvern-shared-events-details-") + QLatin1String(c.name), view->grab().toImage());
        view->hide();
    }
}
