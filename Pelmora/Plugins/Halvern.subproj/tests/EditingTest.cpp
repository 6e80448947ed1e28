// Editing a peer's events through the browser and its calendar views: each
// gesture's change set is checked where it lands, on the owner.

#include "BrowserFixture.h"

#include "WABHalvernDetailsViewController.h"
#include "WABHalvernFilterController.h"

#include "WBRKAttendee.h"
#include "WBRKEvent.h"
#include "WBRKEventGroup.h"
#include "WFKCalendar.h"
#include "WCKAddressBook.h"
#include "WCKPerson.h"
#include "WTKFilterSegmentedControl.h"
#include "WABHalvernWindowController.h"
#include "DragTestSupport.h"
#include "WCLKCardImages.h"
#include "WCLKEventCalendarAllDaysView.h"
#include "WCLKEventCalendarDailyView.h"
#include "WCLKEventCalendarDaysView.h"
#include "WABEventCalendarDailyView.h"
#include "WCLKDetailsView.h"
#include "WCLKTaskKeyNoteController.h"
#include "platform/foundation/KeyValueCoding.h"
#include "platform/foundation/UserDefaults.h"

#include <QScopeGuard>

#include "platform/addressbook/ABAddressBook.h"
#include "platform/addressbook/ABGlobals.h"
#include "platform/addressbook/ABMultiValue.h"
#include "platform/ui/Alert.h"

#include <QScopeGuard>
#include <QLabel>
#include <QMimeData>
#include <QUrl>
#include <QTemporaryDir>
#include <QTimeZone>

#include <functional>

namespace {

QDateTime utc(const char *text)
{
    return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate);
}

} // namespace

class HalvernEditingTest : public HalvernBrowserTest
{
protected:
    // Mondays 2030-05-06 at 10:00 in Paris, a weekly series from that
    // Monday and an all-day event.
    QStringList moreEvents() const override
    {
        return {QStringLiteral("UID:m1\nSUMMARY:Move me\nDTSTART:20300506T080000Z\nDTEND:20300506T090000Z"),
                QStringLiteral("UID:m2\nSUMMARY:Stay\nDTSTART:20300506T080000Z\nDTEND:20300506T090000Z"),
                QStringLiteral("UID:m3\nSUMMARY:Back\nDTSTART:20300506T080000Z\nDTEND:20300506T090000Z"),
                QStringLiteral("UID:d1\nSUMMARY:Holiday\nDTSTART;VALUE=DATE:20300513\nDTEND;VALUE=DATE:20300514")};
    }

    // Waits for a new event of that summary at the owner.
    WBRKEvent *ownerNewEvent(const QString &summary)
    {
        WBRKEvent *found = nullptr;
        (void)QTest::qWaitFor([&] {
            for (WBRKEvent *event : ownerStore.eventsBetween(QDateTime(QDate(2029, 1, 1), QTime(0, 0)), QDateTime(QDate(2032, 1, 1), QTime(0, 0))))
                if (event->summary() == summary)
                    found = event;
            return found != nullptr;
        }, kSharingWaitMs);
        return found;
    }
};

TEST_F(HalvernEditingTest, MonthMovesShiftByWholeDaysAtTheOwner)
{
    ASSERT_TRUE(showOwner());
    struct Case
    {
        const char *uid;
        QDate target;
        const char *ownerStart;
    };
    const QList<Case> cases{
        {"m1", QDate(2030, 5, 8), "2030-05-08T08:00:00Z"}, // Monday onto Wednesday: two days later
        {"m2", QDate(2030, 5, 6), "2030-05-06T08:00:00Z"}, // onto its own Monday: unchanged
        {"m3", QDate(2030, 5, 5), "2030-05-05T08:00:00Z"}, // onto the Sunday before: one day back
    };
    for (const Case &c : cases) {
        const QString uid = QString::fromLatin1(c.uid);
        WBRKEvent *event = clientEvent(uid);
        ASSERT_NE(event, nullptr) << c.uid;
        EXPECT_TRUE(browser()->moveEventToDay(event, c.target)) << c.uid;
        const QDateTime expected = utc(c.ownerStart);
        EXPECT_TRUE(ownerSees(uid, [&](WBRKEvent *e) {
            return e->dtstart() == expected && e->dtstart().secsTo(e->dtend()) == 3600;
        })) << c.uid << " at the owner: " << ownerEvent(uid)->dtstart().toString(Qt::ISODate).toStdString();
    }
}

TEST_F(HalvernEditingTest, ResizingInTheAllDayStripSpansTheColumnsAtTheOwner)
{
    ASSERT_TRUE(showOwner());
    WBRKEvent *holiday = clientEvent(QStringLiteral("d1"));
    ASSERT_NE(holiday, nullptr);
    // Columns 2 to 5 of a week starting 2030-05-12: the 14th to the 16th.
    ASSERT_TRUE(browser()->resizeEvent(holiday, true, QDate(2030, 5, 14), 0, QDate(2030, 5, 14).addDays(5 - 2 - 1), 0));
    // Selected at once (the owner's echo may replace the copy later).
    EXPECT_EQ(browser()->selectedEvents(), QList<WBRKEvent *>{holiday});
    EXPECT_TRUE(ownerSees(QStringLiteral("d1"), [](WBRKEvent *e) {
        return e->allDay() && e->dtstart().toUTC().date() == QDate(2030, 5, 14) && e->dtend().toUTC().date() >= QDate(2030, 5, 16);
    }));
}

// Events dragged from one calendar view onto another reach the browser by
// their record URI: a timed event dropped on the all-day strip becomes an
// all-day event of that day, an all-day event dropped in the hour grid a
// timed one; a floating event resized in place keeps floating.
class HalvernDroppedEventTest : public HalvernEditingTest
{
protected:
    QStringList moreEvents() const override
    {
        return HalvernEditingTest::moreEvents()
            << QStringLiteral("UID:f1\nSUMMARY:Wherever\nDTSTART:20300507T090000\nDTEND:20300507T100000");
    }
    static QString uriOf(WBRKEvent *event) { return event->objectID().URIRepresentation().toString(); }
};

TEST_F(HalvernDroppedEventTest, EventsDroppedFromAnotherViewAreFoundByTheirURI)
{
    ASSERT_TRUE(showOwner());
    WBRKEvent *timed = clientEvent(QStringLiteral("m1"));
    WBRKEvent *holiday = clientEvent(QStringLiteral("d1"));
    WBRKEvent *floating = clientEvent(QStringLiteral("f1"));
    ASSERT_TRUE(timed && holiday && floating);
    ASSERT_TRUE(floating->isFloating());

    ASSERT_TRUE(browser()->resizeEventWithURI(uriOf(timed), true, QDate(2030, 5, 14), 0, QDate(2030, 5, 14), 0));
    EXPECT_TRUE(ownerSees(QStringLiteral("m1"), [](WBRKEvent *e) {
        return e->allDay() && e->dtstart().toUTC().date() == QDate(2030, 5, 14);
    })) << "onto the strip: an all-day event of that day";

    const QTimeZone zone = WFKCalendar::defaultTimeZone();
    ASSERT_TRUE(browser()->resizeEventWithURI(uriOf(holiday), false, QDate(2030, 5, 15), 10 * 60, QDate(2030, 5, 15),
                                              11 * 60));
    const QDateTime ten(QDate(2030, 5, 15), QTime(10, 0), zone);
    EXPECT_TRUE(ownerSees(QStringLiteral("d1"), [&](WBRKEvent *e) {
        return !e->allDay() && e->dtstart() == ten && e->dtend() == ten.addSecs(3600);
    })) << "into the hour grid: timed, in the default zone";

    // Resized in place, the floating event keeps its wall-clock times.
    ASSERT_TRUE(browser()->resizeEvent(floating, false, QDate(2030, 5, 7), 9 * 60, QDate(2030, 5, 7), 11 * 60));
    EXPECT_TRUE(ownerSees(QStringLiteral("f1"), [](WBRKEvent *e) {
        return e->isFloating() && e->dtstart().time() == QTime(9, 0) && e->dtend().time() == QTime(11, 0);
    })) << "still floating, 09:00 to 11:00";

    // No URI, or one of no event of this peer: nothing happens.
    EXPECT_FALSE(browser()->resizeEventWithURI(QString(), false, QDate(2030, 5, 15), 0, QDate(2030, 5, 15), 60));
    const QString elsewhere = QStringLiteral("x-coredata://00000000-0000-0000-0000-000000000000/Event/p999");
    EXPECT_FALSE(browser()->resizeEventWithURI(elsewhere, false, QDate(2030, 5, 15), 0, QDate(2030, 5, 15), 60));
}

TEST_F(HalvernEditingTest, NewEventsGoToTheOwnerOnlyAndComeBackFromIt)
{
    ASSERT_TRUE(showOwner());
    const int shown = int(browser()->arrangedEvents().size());
    // A click at 14:37 on a month cell: 14:00 to 15:00 of that day.
    ASSERT_TRUE(browser()->createEventOnDay(QDate(2030, 5, 20), QTime(14, 37)));
    // Not stored here before the owner sends it back.
    EXPECT_EQ(browser()->arrangedEvents().size(), shown);
    WBRKEvent *made = ownerNewEvent(QStringLiteral("New Appointment"));
    ASSERT_NE(made, nullptr);
    const QDateTime start(QDate(2030, 5, 20), QTime(14, 0));
    EXPECT_EQ(made->dtstart(), start);
    EXPECT_EQ(made->dtend(), start.addSecs(3600));

    // Made in the all-day strip: one all-day day, the start column's,
    // whatever end column the strip reports.
    ASSERT_TRUE(browser()->createEventInDays(true, QDate(2030, 5, 21), 0, QDate(2030, 5, 23), 0));
    WBRKEvent *allDay = ownerNewEvent(QStringLiteral("New Event"));
    ASSERT_NE(allDay, nullptr);
    EXPECT_TRUE(allDay->allDay());
    EXPECT_EQ(allDay->dtstart().toUTC().date(), QDate(2030, 5, 21));
    EXPECT_EQ(allDay->dtend().toUTC().date(), QDate(2030, 5, 21));
}

// Contacts dropped on the calendar make a meeting with them, in the month
// view and in the hour grid; contacts the store does not know are left out.
TEST_F(HalvernEditingTest, ContactsDroppedOnTheCalendarMakeAMeetingWithThem)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    platform::ABAddressBook book(dir.filePath(QStringLiteral("AddressBook.sqlite")));
    auto made = std::make_unique<WCKCoreDataAddressBook>(&book);
    WCKAddressBook *store = made.get();
    WCKAddressBook::setSharedAddressBook(std::move(made));
    const auto guard = qScopeGuard([] { WCKAddressBook::setSharedAddressBook(nullptr); });
    WCKPerson::loadDefaultProperties();
    const auto addPerson = [store](const QString &first, const QString &last, const QString &email) {
        WCKPersonPtr person = WCKPerson::create();
        EXPECT_TRUE(store->addRecord(person));
        const auto stored = std::dynamic_pointer_cast<WCKPerson>(store->recordForUniqueId(person->uniqueId()));
        EXPECT_TRUE(stored);
        stored->setValueForProperty(first, platform::kABFirstNameProperty);
        stored->setValueForProperty(last, platform::kABLastNameProperty);
        platform::ABMutableMultiValue emails;
        emails.addValue(email, platform::kABEmailWorkLabel);
        stored->setValueForProperty(emails.toVariant(), platform::kABEmailProperty);
        return stored;
    };
    const WCKPersonPtr ann = addPerson(QStringLiteral("Ann"), QStringLiteral("Lee"), QStringLiteral("ann@example.com"));
    const WCKPersonPtr bob = addPerson(QStringLiteral("Bob"), QStringLiteral("Stone"), QStringLiteral("bob@example.com"));
    ASSERT_TRUE(store->save());
    ASSERT_TRUE(showOwner());

    const struct
    {
        const char *name;
        QDate day;
        std::function<bool(const QDate &, const QStringList &)> create;
    } gestures[] = {
        {"month view", QDate(2030, 5, 20),
         [this](const QDate &day, const QStringList &ids) { return browser()->createEventOnDay(day, QTime(9, 5), ids); }},
        {"hour grid", QDate(2030, 5, 22), [this](const QDate &day, const QStringList &ids) {
             return browser()->createEventInDays(false, day, 9 * 60, day, 10 * 60, ids);
         }},
    };
    for (const auto &gesture : gestures) {
        SCOPED_TRACE(gesture.name);
        ASSERT_TRUE(gesture.create(gesture.day, {ann->uniqueId(), QStringLiteral("nobody:ABPerson"), bob->uniqueId()}));
        WBRKEvent *meeting = nullptr;
        (void)QTest::qWaitFor([&] {
            for (WBRKEvent *event : ownerStore.eventsBetween(QDateTime(gesture.day, QTime(0, 0)), QDateTime(gesture.day, QTime(23, 59))))
                if (event->summary().startsWith(QLatin1String("Meeting with")))
                    meeting = event;
            return meeting != nullptr;
        }, kSharingWaitMs);
        ASSERT_NE(meeting, nullptr);
        // Each name after a space, as the contact store orders names.
        const QStringList words = meeting->summary().split(QLatin1Char(' '));
        EXPECT_EQ(words.size(), 6) << meeting->summary().toStdString();
        for (const char *word : {"Ann", "Lee", "Bob", "Stone"})
            EXPECT_TRUE(words.contains(QLatin1String(word))) << meeting->summary().toStdString();
        QStringList invited;
        for (const WBRKAttendee *attendee : meeting->showAttendees())
            invited << attendee->uniqueId();
        invited.sort();
        QStringList expected{ann->uniqueId(), bob->uniqueId()};
        expected.sort();
        EXPECT_EQ(invited, expected);
    }
}

// A shared event keeps no files and no links: the peer's calendar views
// refuse files (calendar files included) and links to tasks or
// communications dropped on a day, and still take contacts. A refused drop
// sends nothing to the owner.
TEST_F(HalvernEditingTest, TheCalendarViewsTakeContactsButNoFilesOrLinks)
{
    ASSERT_TRUE(showOwner());
    using namespace WCLKCalendarDrag;
    const auto contacts = makeDragData({{kPeopleUidsType, R"(["nobody:ABPerson"])"}});
    const auto file = makeDragData({}, {QStringLiteral("/tmp/notes.txt")});
    const auto calendarFile = makeDragData({}, {QStringLiteral("/tmp/party.ics")});
    const auto links = makeDragData({{kUriTaskType, R"(["t1"])"}, {kUriComType, R"(["c1"])"}});
    const auto contactsWithFile = makeDragData({{kPeopleUidsType, R"(["nobody:ABPerson"])"}}, {QStringLiteral("/tmp/notes.txt")});

    WCLKEventCalendarDailyView *week = browser()->weekCalendarView();
    QWidget *shown = client->controller->mainView();
    shown->resize(1200, 800);
    shown->show();
    // Each view as the user shows it.
    browser()->displayWeekActivated();
    settle();
    week->resize(900, 700);
    week->reloadDailyView();
    const struct
    {
        const char *name;
        std::function<Qt::DropAction(const QMimeData *)> operation;
    } views[] = {
        {"hour grid", [&](const QMimeData *data) { return week->daysView()->dragOperation(data, QPointF(300, 200)); }},
        {"all-day strip", [&](const QMimeData *data) {
             return week->allDaysView()->dragOperation(data, QPointF(300, week->allDaysView()->height() / 2.0));
         }},
    };
    for (const auto &view : views) {
        SCOPED_TRACE(view.name);
        EXPECT_EQ(view.operation(contacts.get()), Qt::CopyAction);
        EXPECT_EQ(view.operation(contactsWithFile.get()), Qt::CopyAction);
        EXPECT_EQ(view.operation(file.get()), Qt::IgnoreAction);
        EXPECT_EQ(view.operation(calendarFile.get()), Qt::IgnoreAction);
        EXPECT_EQ(view.operation(links.get()), Qt::IgnoreAction);
    }

    // Dropped all the same: nothing is made; the event made next is the
    // only new event at the owner.
    const int before = int(ownerStore.eventsBetween(QDateTime(QDate(2029, 1, 1), QTime(0, 0)),
                                                    QDateTime(QDate(2032, 1, 1), QTime(0, 0))).size());
    WCLKEventCalendarDaysView *grid = week->daysView();
    grid->concludeDrop(file.get(), QPointF(300, 200), true);
    grid->concludeDrop(links.get(), QPointF(300, 200), false);
    ASSERT_TRUE(browser()->createEventInDays(false, QDate(2030, 5, 22), 9 * 60, QDate(2030, 5, 22), 10 * 60));
    ASSERT_NE(ownerNewEvent(QStringLiteral("New Appointment")), nullptr);
    settle();
    EXPECT_EQ(ownerStore.eventsBetween(QDateTime(QDate(2029, 1, 1), QTime(0, 0)), QDateTime(QDate(2032, 1, 1), QTime(0, 0))).size(),
              before + 1);
}

TEST_F(HalvernEditingTest, ANewEventTakesTheCategoryOfTheSelectedGroupAndTheStatusShown)
{
    ASSERT_TRUE(showOwner());
    settle();
    WABHalvernFilterController *filter = browser()->halvernFilterController();
    WBRKEventGroup *work = nullptr;
    for (WBRKEventGroup *group : filter->groups())
        if (group->name() == QLatin1String("Work"))
            work = group;
    ASSERT_NE(work, nullptr);
    ASSERT_TRUE(filter->selectGroup(work));
    browser()->statusSegmentControl()->setSelectedSegment(2);
    browser()->statusSegmentControlActivated(nullptr);
    ASSERT_TRUE(browser()->createEventInDays(false, QDate(2030, 5, 22), 9 * 60, QDate(2030, 5, 22), 10 * 60));
    WBRKEvent *made = ownerNewEvent(QStringLiteral("New Appointment"));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->primaryCategoryId(), QStringLiteral("c1"));
    EXPECT_EQ(made->status().toInt(), 10029);
    EXPECT_EQ(made->dtstart(), QDateTime(QDate(2030, 5, 22), QTime(9, 0)));
}

// "+" while the status filter shows "Tentative_EVENTS": the window's new
// event starts tentative, and saved it reaches the owner so.
TEST_F(HalvernEditingTest, TheAddButtonsEventStartsWithTheStatusShownAndGoesToTheOwner)
{
    ASSERT_TRUE(showOwner());
    WABHalvernWindowController *windows = client->controller->windowControllerOf(ownerAtClient());
    const auto closeAll = qScopeGuard([windows] { windows->forceClosingAllWindows(); });
    browser()->statusSegmentControl()->setSelectedSegment(2);
    browser()->statusSegmentControlActivated(nullptr);
    browser()->addEventButtonActivated(nullptr);
    ASSERT_EQ(windows->controllers().size(), 1);
    WCLKTaskKeyNoteController *card = *windows->controllers().cbegin();
    EXPECT_TRUE(card->isEdited());
    EXPECT_EQ(card->documentDelegate(), static_cast<QObject *>(client->controller->documentDelegate()));
    const QHash<QString, QString> &edits = client->controller->exchange().editedEventIdToPeerMetadatasId();
    EXPECT_EQ(edits.value(card->taskUID()), owner->id());
    QObject *edited = card->editedTask();
    ASSERT_NE(edited, nullptr);
    EXPECT_EQ(platform::valueForKey(QVariant::fromValue(edited), QStringLiteral("status")).toInt(), 10029);
    QVariant editedValue = QVariant::fromValue(edited);
    platform::setValueForKey(editedValue, QStringLiteral("Tentative lunch"), QStringLiteral("summary"));
    platform::setValueForKey(editedValue, utc("2030-05-22T09:00:00Z"), QStringLiteral("dtstart"));
    platform::setValueForKey(editedValue, utc("2030-05-22T10:00:00Z"), QStringLiteral("dtend"));
    ASSERT_TRUE(card->endEditing(true));
    EXPECT_FALSE(edits.contains(card->taskUID())) << "sent, the card's id is no longer an edit";
    WBRKEvent *made = ownerNewEvent(QStringLiteral("Tentative lunch"));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->status().toInt(), 10029);
}

// A new event's card given up: nothing is sent, and the card's id no longer
// counts as an edit of the peer's.
TEST_F(HalvernEditingTest, ANewEventsCardCancelledSendsNothingAndForgetsTheEdit)
{
    ASSERT_TRUE(showOwner());
    WABHalvernWindowController *windows = client->controller->windowControllerOf(ownerAtClient());
    const auto closeAll = qScopeGuard([windows] { windows->forceClosingAllWindows(); });
    browser()->addEventButtonActivated(nullptr);
    ASSERT_EQ(windows->controllers().size(), 1);
    WCLKTaskKeyNoteController *card = *windows->controllers().cbegin();
    ASSERT_TRUE(card->isNewTask());
    const QHash<QString, QString> &edits = client->controller->exchange().editedEventIdToPeerMetadatasId();
    EXPECT_EQ(edits.value(card->taskUID()), owner->id());
    QVariant edited = QVariant::fromValue(card->editedTask());
    platform::setValueForKey(edited, QStringLiteral("Given up"), QStringLiteral("summary"));
    ASSERT_TRUE(card->endEditing(false));
    EXPECT_TRUE(edits.isEmpty());
    EXPECT_TRUE(client->peer()->pendingModifications().isEmpty());
}

TEST_F(HalvernEditingTest, RemovingSendsTheDeletedIdsToTheOwner)
{
    ASSERT_TRUE(showOwner());
    WBRKEvent *event = clientEvent(QStringLiteral("m1"));
    ASSERT_NE(event, nullptr);
    browser()->setSelectedObjects({QVariant::fromValue<QObject *>(event)});
    ASSERT_TRUE(browser()->removeSelectedEvents());
    EXPECT_TRUE(QTest::qWaitFor([&] { return ownerEvent(QStringLiteral("m1")) == nullptr; }, kSharingWaitMs));
    // The local copy changes when the owner's change comes back.
    EXPECT_TRUE(QTest::qWaitFor([&] { return clientEvent(QStringLiteral("m1")) == nullptr; }, kSharingWaitMs));
}

TEST_F(HalvernEditingTest, RetitlingReachesTheOwner)
{
    ASSERT_TRUE(showOwner());
    WBRKEvent *event = clientEvent(QStringLiteral("m2"));
    ASSERT_NE(event, nullptr);
    ASSERT_TRUE(browser()->retitleEvent(event, QStringLiteral("Renamed")));
    EXPECT_TRUE(ownerSees(QStringLiteral("m2"), [](WBRKEvent *e) { return e->summary() == QLatin1String("Renamed"); }));
}

TEST_F(HalvernEditingTest, APeerThatDoesNotAllowEditingRefusesEveryGesture)
{
    testDefaults().setBool(false, WABHalvernDefaults::sharing.allowEditing);
    ASSERT_TRUE(showOwner());
    WBRKEvent *event = clientEvent(QStringLiteral("m1"));
    ASSERT_NE(event, nullptr);
    const QDateTime before = event->dtstart();
    browser()->setSelectedObjects({QVariant::fromValue<QObject *>(event)});
    EXPECT_FALSE(browser()->moveEventToDay(event, QDate(2030, 5, 8)));
    EXPECT_FALSE(browser()->resizeEvent(event, false, QDate(2030, 5, 6), 600, QDate(2030, 5, 6), 720));
    EXPECT_FALSE(browser()->moveEventInDays(event, false, QDate(2030, 5, 7), 600));
    EXPECT_FALSE(browser()->retitleEvent(event, QStringLiteral("No")));
    EXPECT_FALSE(browser()->createEventOnDay(QDate(2030, 5, 20), QTime(14, 37)));
    EXPECT_FALSE(browser()->createEventInDays(true, QDate(2030, 5, 21), 0, QDate(2030, 5, 23), 0));
    EXPECT_FALSE(browser()->removeSelectedEvents());
    EXPECT_EQ(event->dtstart(), before);
    EXPECT_EQ(event->summary(), QStringLiteral("Move me"));
    settle();
    EXPECT_EQ(ownerEvent(QStringLiteral("m1"))->dtstart(), before);
}

// The month, week and day views begin a move, a resize or a title typed in
// place only with the browser's consent: given exactly when the peer allows
// editing, for its events and for new ones.
class HalvernCalendarConsentTest : public HalvernEditingTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(HalvernCalendarConsentTest, TheCalendarViewsConsentExactlyWhenThePeerAllowsEditing)
{
    const bool allowed = GetParam();
    testDefaults().setBool(allowed, WABHalvernDefaults::sharing.allowEditing);
    ASSERT_TRUE(showOwner());
    WBRKEvent *event = clientEvent(QStringLiteral("m2"));
    ASSERT_NE(event, nullptr);
    WCLKMonthViewDelegate *month = browser();
    WCLKCalendarViewDelegate *days = browser();
    ASSERT_TRUE(month->answersShouldEditDocument());
    ASSERT_TRUE(days->answersShouldEditDocument());
    EXPECT_EQ(month->shouldEditDocument(static_cast<QObject *>(event)), allowed);
    EXPECT_EQ(days->shouldEditDocument(event), allowed);
    EXPECT_EQ(days->shouldEditDocument(nullptr), allowed) << "a new event";
    // A title typed over the event in the month view goes to the owner.
    month->didEndEditing(static_cast<QObject *>(event), QStringLiteral("Renamed in the month"));
    if (allowed)
        EXPECT_TRUE(ownerSees(QStringLiteral("m2"),
                              [](WBRKEvent *e) { return e->summary() == QLatin1String("Renamed in the month"); }));
}

INSTANTIATE_TEST_SUITE_P(EditingAllowedOrNot, HalvernCalendarConsentTest, ::testing::Bool());

using HalvernOccurrenceEditingTest = HalvernSeriesTest;

// A whole series is confirmed only when it is moved to another day of the
// month view; resizing, moving in the hour grid and retitling it ask nothing.
TEST_F(HalvernOccurrenceEditingTest, OnlyAMonthMoveOfASeriesAsksFirst)
{
    ASSERT_TRUE(showOwner());
    const auto series = [this] { return clientCopy()->findSourceEventWithUniqueId(QStringLiteral("w1")); };
    ASSERT_NE(series(), nullptr);
    const QString seriesQuestion = QStringLiteral("Changing an event \"source\" of occurrences");
    const struct
    {
        const char *name;
        std::function<bool(WBRKEvent *)> gesture;
        bool asks;
    } cases[] = {
        {"retitled", [this](WBRKEvent *e) { return browser()->retitleEvent(e, QStringLiteral("Weekly, renamed")); }, false},
        {"resized", [this](WBRKEvent *e) { return browser()->resizeEvent(e, false, QDate(2030, 5, 6), 8 * 60, QDate(2030, 5, 6), 10 * 60); }, false},
        {"moved in the grid", [this](WBRKEvent *e) { return browser()->moveEventInDays(e, false, QDate(2030, 5, 6), 7 * 60); }, false},
        {"moved in the month", [this](WBRKEvent *e) { return browser()->moveEventToDay(e, QDate(2030, 5, 7)); }, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        AlertAnswers answers; // "OK"
        ASSERT_NE(series(), nullptr);
        EXPECT_TRUE(c.gesture(series()));
        EXPECT_EQ(answers.asked.contains(seriesQuestion), c.asks) << answers.asked.join(u'|').toStdString();
        settle();
    }
}

// An occurrence shown in the details pane and changed for itself alone
// leaves the pane showing the detached event that took its place.
// The picture beside the shown event's title: the occurrence flag on an
// occurrence, nothing on the series itself or on a single event.
TEST_F(HalvernOccurrenceEditingTest, ThePanesTitleFlagsAnOccurrenceOnly)
{
    ASSERT_TRUE(showOwner());
    WABHalvernDetailsViewController *pane = browser()->detailsController();
    auto *flag = qobject_cast<QLabel *>(pane->eventDetailsView()->viewForKey(QStringLiteral("ElementImage")));
    ASSERT_NE(flag, nullptr);
    const struct
    {
        const char *what;
        WBRKEvent *event;
        const char *picture;
    } cases[] = {
        {"an occurrence", clientOccurrence(QDate(2030, 5, 13)), "RecurFlag"},
        {"the series", clientEvent(QStringLiteral("w1")), nullptr},
        {"a single event", clientEvent(QStringLiteral("e1")), nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.event, nullptr);
        pane->selectionChanged({c.event});
        ASSERT_EQ(pane->displayedEvent(), c.event);
        EXPECT_EQ(WABHalvernDetailsViewController::kindFlagName(c.event), QLatin1String(c.picture));
        EXPECT_EQ(flag->isVisibleTo(pane->eventDetailsView()), c.picture != nullptr);
        if (c.picture)
            EXPECT_EQ(flag->pixmap().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
                      WCLKCardImages::image(QLatin1String(c.picture)).convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }
}

TEST_F(HalvernOccurrenceEditingTest, ThePaneShowsTheDetachedEventThatReplacesItsOccurrence)
{
    ASSERT_TRUE(showOwner());
    const struct
    {
        const char *name;
        QDate day;
        std::function<bool(WBRKEvent *)> gesture;
    } cases[] = {
        {"retitled", QDate(2030, 5, 13), [this](WBRKEvent *e) { return browser()->retitleEvent(e, QStringLiteral("Only this one")); }},
        {"moved in the grid", QDate(2030, 5, 20),
         [this](WBRKEvent *e) { return browser()->moveEventInDays(e, false, QDate(2030, 5, 21), 7 * 60); }},
        {"moved in the month", QDate(2030, 5, 27),
         [this](WBRKEvent *e) { return browser()->moveEventToDay(e, QDate(2030, 5, 29)); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        WBRKEvent *occurrence = clientOccurrence(c.day);
        ASSERT_NE(occurrence, nullptr);
        browser()->detailsController()->selectionChanged({occurrence});
        ASSERT_EQ(browser()->detailsController()->displayedEvent(), occurrence);
        AlertAnswers answers; // "Only this event"
        ASSERT_TRUE(c.gesture(occurrence));
        auto *shown = qobject_cast<WBRKEvent *>(browser()->detailsController()->displayedEvent());
        ASSERT_NE(shown, nullptr);
        EXPECT_NE(shown, occurrence);
        EXPECT_TRUE(shown->isIcsDetached());
        EXPECT_FALSE(shown->isDeleted());
        settle();
    }
}

TEST_F(HalvernOccurrenceEditingTest, RetitlingAnOccurrenceFollowsTheAnswerAtTheOwner)
{
    ASSERT_TRUE(showOwner());
    struct Case
    {
        const char *name;
        int button; // "Only this event", "Cancel", "All events"
        QDate day;
        const char *title;
        bool changes;
    };
    const QList<Case> cases{
        {"cancel", 1, QDate(2030, 5, 20), "Not sent", false},
        {"only this event", 0, QDate(2030, 5, 13), "Only the 13th", true},
        {"all events", 2, QDate(2030, 5, 27), "Every Monday", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        WBRKEvent *occurrence = clientOccurrence(c.day);
        ASSERT_NE(occurrence, nullptr);
        ASSERT_TRUE(occurrence->isRecurrence());
        AlertAnswers answers;
        answers.index = c.button;
        EXPECT_EQ(browser()->retitleEvent(occurrence, QString::fromLatin1(c.title)), c.changes);
        EXPECT_EQ(answers.asked, QStringList{QStringLiteral("Changing a recurring event")});
        if (!c.changes) {
            settle();
            EXPECT_EQ(ownerEvent(QStringLiteral("w1"))->summary(), QStringLiteral("Weekly"));
            continue;
        }
        if (c.button == 0) {
            // A detached occurrence of its own; the series keeps its title.
            EXPECT_TRUE(QTest::qWaitFor([&] {
                WBRKEvent *only = ownerOccurrences().value(c.day);
                return only && only->isIcsDetached() && only->summary() == QLatin1String(c.title);
            }, kSharingWaitMs));
            EXPECT_EQ(ownerEvent(QStringLiteral("w1"))->summary(), QStringLiteral("Weekly"));
            EXPECT_EQ(ownerOccurrences().value(QDate(2030, 5, 20))->summary(), QStringLiteral("Weekly"));
        } else {
            // The series and every occurrence it makes take the title; the
            // detached one keeps its own.
            EXPECT_TRUE(ownerSees(QStringLiteral("w1"), [&](WBRKEvent *e) { return e->summary() == QLatin1String(c.title); }));
            EXPECT_TRUE(QTest::qWaitFor([&] {
                WBRKEvent *other = ownerOccurrences().value(QDate(2030, 5, 20));
                return other && other->summary() == QLatin1String(c.title);
            }, kSharingWaitMs));
            EXPECT_EQ(ownerOccurrences().value(QDate(2030, 5, 13))->summary(), QStringLiteral("Only the 13th"));
        }
    }
}

// An occurrence or a series dropped on its own day of the month view keeps
// its dates but still asks: "Cancel" sends nothing, "Only this event" sends
// the occurrence detached at its own time, a series goes out once confirmed.
TEST_F(HalvernOccurrenceEditingTest, DroppedOnItsOwnDayARecurringEventStillAsks)
{
    ASSERT_TRUE(showOwner());
    const QString occurrenceQuestion = QStringLiteral("Changing a recurring event");
    const QString seriesQuestion = QStringLiteral("Changing an event \"source\" of occurrences");
    struct Case
    {
        const char *name;
        bool series;
        int button;
        QString question;
        bool sends;
    };
    const QList<Case> cases{
        {"occurrence, cancel", false, 1, occurrenceQuestion, false},
        {"occurrence, only this event", false, 0, occurrenceQuestion, true},
        {"series, cancel", true, 1, seriesQuestion, false},
        {"series, OK", true, 0, seriesQuestion, true},
    };
    const QDate day(2030, 5, 20);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        WBRKEvent *event = c.series ? clientCopy()->findSourceEventWithUniqueId(QStringLiteral("w1")) : clientOccurrence(day);
        ASSERT_NE(event, nullptr);
        const QDateTime start = event->dtstart();
        const QDateTime end = event->dtend();
        AlertAnswers answers;
        answers.index = c.button;
        EXPECT_EQ(browser()->moveEventToDay(event, start.toTimeZone(WFKCalendar::defaultTimeZone()).date()), c.sends);
        EXPECT_EQ(answers.asked, QStringList{c.question});
        settle();
        if (!c.series && c.sends) {
            // Detached at the owner, at the very time it had.
            EXPECT_TRUE(QTest::qWaitFor([&] {
                WBRKEvent *only = ownerOccurrences().value(day);
                return only && only->isIcsDetached();
            }, kSharingWaitMs));
            if (WBRKEvent *only = ownerOccurrences().value(day)) {
                EXPECT_EQ(only->dtstart(), start);
                EXPECT_EQ(only->dtend(), end);
            }
        } else if (!c.series) {
            WBRKEvent *atOwner = ownerOccurrences().value(day);
            EXPECT_TRUE(!atOwner || !atOwner->isIcsDetached());
        }
        WBRKEvent *series = ownerEvent(QStringLiteral("w1"));
        ASSERT_NE(series, nullptr);
        EXPECT_EQ(series->dtstart(), QDateTime(QDate(2030, 5, 6), QTime(8, 0), QTimeZone::utc()));
    }
}

// Editing an occurrence in a window: the opening question chooses the
// occurrence (detached first: the window shows an event of its own) or its
// series; "Cancel" opens nothing. The list's double click runs the user's
// double-click action, here opening a window.
TEST_F(HalvernOccurrenceEditingTest, EditingAnOccurrenceOpensTheChosenEventInThePeersWindow)
{
    ASSERT_TRUE(showOwner());
    WABHalvernWindowController *windows = client->controller->windowControllerOf(ownerAtClient());
    const auto closeAll = qScopeGuard([windows] { windows->forceClosingAllWindows(); });
    // The events the peer's windows show.
    const auto shown = [windows] {
        QSet<WBRKEvent *> events;
        for (WCLKTaskKeyNoteController *card : windows->controllers())
            if (auto *event = qobject_cast<WBRKEvent *>(card->displayedTask()))
                events.insert(event);
        return events;
    };
    struct Case
    {
        const char *name;
        int button; // "Edit this occurence", "Cancel", "Edit the source"
        QDate day;
    };
    const QList<Case> cases{
        {"cancel", 1, QDate(2030, 5, 20)},
        {"edit the source", 2, QDate(2030, 5, 27)},
        {"edit this occurrence", 0, QDate(2030, 5, 13)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        windows->forceClosingAllWindows();
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown().isEmpty(); }, kSharingWaitMs));
        WBRKEvent *occurrence = clientOccurrence(c.day);
        ASSERT_NE(occurrence, nullptr);
        WBRKEvent *series = occurrence->event();
        ASSERT_NE(series, nullptr);
        AlertAnswers answers;
        answers.index = c.button;
        browser()->editEvents({occurrence});
        EXPECT_EQ(answers.asked, QStringList{QStringLiteral("Editing a recurring event")});
        const QSet<WBRKEvent *> opened = shown();
        switch (c.button) {
        case 1:
            EXPECT_TRUE(opened.isEmpty());
            break;
        case 2:
            EXPECT_EQ(opened, QSet<WBRKEvent *>{series});
            break;
        default:
            // A detached event of that day stands for the occurrence.
            ASSERT_EQ(opened.size(), 1) << (opened.contains(series) ? "with the series" : "");
            EXPECT_TRUE((*opened.begin())->isIcsDetached());
            EXPECT_EQ((*opened.begin())->dtstart().toUTC().date(), c.day);
            EXPECT_TRUE(windows->isEdited(*opened.begin()));
            break;
        }
    }

    windows->forceClosingAllWindows();
    const auto restore = qScopeGuard([] { testDefaults().removeObjectForKey(QStringLiteral("EventDoubleActionIndex")); });
    testDefaults().setInteger(1, QStringLiteral("EventDoubleActionIndex"));
    WBRKEvent *plain = clientEvent(QStringLiteral("e1"));
    ASSERT_NE(plain, nullptr);
    const int row = int(browser()->arrangedEvents().indexOf(plain));
    browser()->setSelectedObjects({QVariant::fromValue<QObject *>(plain)});
    browser()->tableViewDoubleActivated(row);
    EXPECT_NE(windows->windowControllerFor(plain), nullptr);
}

// "Edit" on a selection: an invitation is refused with its alert and a
// cancelled occurrence is skipped, and the command goes on with the next
// event each time.
TEST_F(HalvernOccurrenceEditingTest, EditingGoesOnPastAnInvitationAndACancelledOccurrence)
{
    ASSERT_TRUE(showOwner());
    WABHalvernWindowController *windows = client->controller->windowControllerOf(ownerAtClient());
    const auto closeAll = qScopeGuard([windows] { windows->forceClosingAllWindows(); });
    WBRKEvent *invited = clientEvent(QStringLiteral("e2"));
    WBRKEvent *occurrence = clientOccurrence(QDate(2030, 5, 20));
    WBRKEvent *plain = clientEvent(QStringLiteral("e1"));
    ASSERT_TRUE(invited && occurrence && plain);
    invited->setIsInvitation(true);
    AlertAnswers answers;
    answers.index = 1; // "Cancel" for the occurrence (the invitation's alert has "OK" alone)
    browser()->editEvents({invited, occurrence, plain});
    EXPECT_EQ(answers.asked, (QStringList{QStringLiteral("You were invited to this event"),
                                          QStringLiteral("Editing a recurring event")}));
    EXPECT_EQ(windows->controllers().size(), 1);
    EXPECT_NE(windows->windowControllerFor(plain), nullptr);
    EXPECT_TRUE(windows->isEdited(plain));
    EXPECT_EQ(windows->windowControllerFor(invited), nullptr);
}

// A peer that does not allow editing: "Edit" shows the events read-only,
// and a double click on its list does nothing.
TEST_F(HalvernBrowserTest, EditingTheEventsOfAPeerThatDoesNotAllowEditingOnlyShowsThem)
{
    testDefaults().setBool(false, WABHalvernDefaults::sharing.allowEditing);
    ASSERT_TRUE(showOwner());
    ASSERT_FALSE(browser()->isEditable());
    WABHalvernWindowController *windows = client->controller->windowControllerOf(ownerAtClient());
    const auto closeAll = qScopeGuard([windows] { windows->forceClosingAllWindows(); });
    WBRKEvent *event = clientEvent(QStringLiteral("e1"));
    ASSERT_NE(event, nullptr);
    browser()->setSelectedObjects({QVariant::fromValue<QObject *>(event)});
    browser()->tableViewDoubleActivated(int(browser()->arrangedEvents().indexOf(event)));
    EXPECT_EQ(windows->windowControllerFor(event), nullptr);
    browser()->edit(nullptr);
    ASSERT_NE(windows->windowControllerFor(event), nullptr);
    EXPECT_FALSE(windows->isEdited(event));
}

// Quitting asks the windows of the shown peer's events by name, as the
// program does: the controller's data model, its window controller, then
// whether every window may close. An event edited in its window keeps the
// quit waiting; once it is closed the windows answer yes.
TEST_F(HalvernBrowserTest, QuittingFindsThePeersWindowsByNameAndWaitsForAnEditedOne)
{
    QObject *model = nullptr;
    ASSERT_TRUE(QMetaObject::invokeMethod(client->controller.get(), "dataModel", Qt::DirectConnection,
                                          Q_RETURN_ARG(QObject *, model)));
    EXPECT_EQ(model, nullptr) << "no peer shown yet";
    ASSERT_TRUE(showOwner());
    ASSERT_TRUE(QMetaObject::invokeMethod(client->controller.get(), "dataModel", Qt::DirectConnection,
                                          Q_RETURN_ARG(QObject *, model)));
    ASSERT_EQ(model, browser()->eventModel());
    WABHalvernWindowController *windows = client->controller->windowControllerOf(ownerAtClient());
    const auto closeAll = qScopeGuard([windows] { windows->forceClosingAllWindows(); });
    QObject *named = nullptr;
    ASSERT_TRUE(QMetaObject::invokeMethod(model, "windowController", Qt::DirectConnection, Q_RETURN_ARG(QObject *, named)));
    ASSERT_EQ(named, windows);

    WBRKEvent *event = clientEvent(QStringLiteral("e1"));
    ASSERT_NE(event, nullptr);
    ASSERT_NE(windows->editEvent(event), nullptr);
    ASSERT_TRUE(windows->isEdited(event));
    bool closed = true;
    ASSERT_TRUE(QMetaObject::invokeMethod(named, "closeAllWindows", Qt::DirectConnection, Q_RETURN_ARG(bool, closed)));
    EXPECT_FALSE(closed) << "an edited window holds the quit";
    windows->forceClosingAllWindows();
    ASSERT_TRUE(QMetaObject::invokeMethod(named, "closeAllWindows", Qt::DirectConnection, Q_RETURN_ARG(bool, closed)));
    EXPECT_TRUE(closed);
}
