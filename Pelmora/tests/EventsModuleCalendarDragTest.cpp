// Events changed by dragging in the week and day views (moved, stretched,
// copied with the copy key, dropped from an all-day strip) and dragged out
// of the list and the calendars as iCalendar files.

#include "DefaultZoneScope.h"
#include "EventsModulePaneFixture.h"

#include "WABCalendarDragFiles.h"
#include "WABEventLocalFilterController.h"
#include "WABEventMoves.h"
#include "WABEventWindowController.h"

#include "WBRKAttendee.h"
#include "WBRKSchedulingMessages.h"
#include "WCMKLinkDrop.h"
#include "WTKEnhancedCalendarView.h"

#include "platform/objectstore/ManagedObjectID.h"
#include "platform/ui/PasteboardTypes.h"

#include <functional>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QTimeZone>
#include <QUrl>

namespace {

class EventsModuleCalendarDrag : public EventsModulePane
{
protected:
    void SetUp() override
    {
        EventsModulePane::SetUp();
        monday = showWeek();
        ASSERT_TRUE(monday.isValid());
    }
    void TearDown() override
    {
        platform::UserDefaults::standardUserDefaults().removeObjectForKey(QStringLiteral("DesktopSingleEventFile"));
        EventsModulePane::TearDown();
    }

    QDateTime at(int column, int hour, int minute = 0) const
    {
        return QDateTime(monday.addDays(column), QTime(hour, minute));
    }

    void addAttendee(WBRKEvent *event)
    {
        auto *attendee = store()->managedObjectContext()->insertNewObject<WBRKAttendee>(QStringLiteral("Attendee"));
        store()->managedObjectContext()->assignObjectToPersistentStore(attendee, store()->primaryStore());
        attendee->setEmail(QStringLiteral("ann@example.org"));
        attendee->setRole(20041);
        attendee->setEvent(event);
    }

    WBRKEvent *addAllDay(const QString &summary, int column, int days)
    {
        WBRKEvent *event = add(summary, at(column, 0));
        WABEventMoves::setAllDaySpan(event, monday.addDays(column), monday.addDays(column + days - 1));
        return event;
    }

    // A daily series of three days from the first column, 10:00.
    WBRKEvent *addWeekSeries(const QString &summary)
    {
        WBRKEvent *source = addTimed(summary, at(0, 10));
        source->setHasRecurrenceRule(true);
        source->setRecurrence(QStringLiteral("FREQ=DAILY;COUNT=3"));
        store()->resetRecurrenceForEvent(source);
        return source;
    }

    static QDate firstDay(const WBRKEvent *event) { return event->dtstart().toUTC().date(); }
    static QDate lastDay(const WBRKEvent *event) { return event->dtend().toUTC().date(); }

    // A timed event in the default zone (not floating).
    WBRKEvent *addTimed(const QString &summary, const QDateTime &start, int minutes = 60)
    {
        WBRKEvent *event = add(summary, start, minutes);
        event->setDtstart(start, QTimeZone::systemTimeZone(), false);
        event->setDtend(start.addSecs(minutes * 60), QTimeZone::systemTimeZone(), false);
        return event;
    }

    QDate monday;
};

TEST_F(EventsModuleCalendarDrag, GridMovesAndStretchesFlagAttendeesAndKeepLengths)
{
    WBRKEvent *meeting = addTimed(QStringLiteral("Meeting"), at(1, 10));
    addAttendee(meeting);
    ASSERT_TRUE(store()->saveToArchive());

    pane->moveEvent(false, meeting, 3, 14 * 60 + 30);
    EXPECT_EQ(meeting->dtstart().toLocalTime(), at(3, 14, 30));
    EXPECT_EQ(meeting->dtstart().secsTo(meeting->dtend()), 3600) << "a move keeps the length";
    EXPECT_TRUE(meeting->sendUpdate()) << "a date change of an event with attendees flags it";

    meeting->setValueForKey(false, QStringLiteral("sendUpdate"));
    // Stretching its end to 17:00 of the next day.
    pane->editEvent(false, meeting, 3, 14 * 60 + 30, 4, 17 * 60);
    EXPECT_EQ(meeting->dtstart().toLocalTime(), at(3, 14, 30));
    EXPECT_EQ(meeting->dtend().toLocalTime(), at(4, 17));
    EXPECT_TRUE(meeting->sendUpdate());
    EXPECT_FALSE(store()->managedObjectContext()->hasChanges()) << "the change is saved";
}

// A retitle, a move in the all-day strip and a copy made there offer the
// event itself for an update whatever its attendees' roles; other date
// changes flag the series by the roles, and an attendee with no role asks
// for none.
TEST_F(EventsModuleCalendarDrag, SomeChangesOfferTheEventItselfForAnUpdate)
{
    struct Case {
        const char *change;
        bool allDay;
        std::function<WBRKEvent *(WBRKEvent *)> run;
        bool offered;
    };
    const Case cases[] = {
        {"retitle", false,
         [this](WBRKEvent *e) {
             pane->didEndEditing(static_cast<QWidget *>(nullptr), e, QStringLiteral("Renamed"));
             return e;
         },
         true},
        {"strip move", true,
         [this](WBRKEvent *e) {
             pane->moveEvent(true, e, 3, 0);
             return e;
         },
         true},
        {"strip copy", true, [this](WBRKEvent *e) { return pane->duplicateEvent(true, e, 4, 0); },
         true},
        {"grid move", false,
         [this](WBRKEvent *e) {
             pane->moveEvent(false, e, 3, 9 * 60);
             return e;
         },
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.change);
        WBRKEvent *event = c.allDay ? addAllDay(QStringLiteral("Visit"), 1, 1) : addTimed(QStringLiteral("Visit"), at(1, 10));
        addAttendee(event);
        event->showAttendees().first()->setRole(20044);
        event->setValueForKey(false, QStringLiteral("sendUpdate"));
        ASSERT_TRUE(store()->saveToArchive());

        WBRKEvent *changed = c.run(event);
        ASSERT_NE(changed, nullptr);
        EXPECT_EQ(changed->sendUpdate(), c.offered);
        EXPECT_FALSE(store()->managedObjectContext()->hasChanges()) << "the flag is saved";
    }
}

// On a day whose clocks change the hour grid shows that day's wall-clock
// times: an event moved, stretched, copied or drawn there takes the times
// it was dropped at, on the short day and on the long one.
TEST_F(EventsModuleCalendarDrag, GridTimesOnDaysWithAClockChangeAreTheTimesShown)
{
    struct Case
    {
        const char *zone;
        QDate day;
    };
    const Case cases[] = {{"Europe/Berlin", QDate(2027, 3, 28)}, {"America/New_York", QDate(2027, 11, 7)}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.zone);
        const QTimeZone zone(c.zone);
        const DefaultZoneScope scope(zone);
        pane->navigationCalendar()->setCalendarDate(QDateTime(c.day, QTime(12, 0), zone));
        settle();
        std::optional<int> column;
        for (int i = 0; i < 7 && !column; ++i)
            if (pane->columnDay(i) == c.day)
                column = i;
        ASSERT_TRUE(column.has_value()) << "the week of the change is shown";
        const auto wall = [&](int hour) { return QDateTime(c.day, QTime(hour, 0), zone); };
        const auto reading = [&](const QDateTime &date) {
            return date.toTimeZone(zone).toString(Qt::ISODate).toStdString();
        };

        WBRKEvent *meeting = add(QStringLiteral("Meeting %1").arg(QLatin1String(c.zone)), QDateTime());
        meeting->setDtstart(wall(9).addDays(-1), zone, false);
        meeting->setDtend(wall(10).addDays(-1), zone, false);
        ASSERT_TRUE(store()->saveToArchive());

        pane->moveEvent(false, meeting, *column, 11 * 60);
        EXPECT_EQ(meeting->dtstart(), wall(11)) << reading(meeting->dtstart());
        EXPECT_EQ(meeting->dtend(), wall(12)) << reading(meeting->dtend());

        pane->editEvent(false, meeting, *column, 13 * 60, *column, 15 * 60);
        EXPECT_EQ(meeting->dtstart(), wall(13)) << reading(meeting->dtstart());
        EXPECT_EQ(meeting->dtend(), wall(15)) << reading(meeting->dtend());

        WBRKEvent *copy = pane->duplicateEvent(false, meeting, *column, 17 * 60);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->dtstart(), wall(17)) << reading(copy->dtstart());

        const QList<WBRKEvent *> before = store()->findAllEvents();
        pane->createNewEvent(false, *column, 20 * 60, *column, 21 * 60, {}, {}, {});
        WBRKEvent *drawn = nullptr;
        for (WBRKEvent *event : store()->findAllEvents())
            if (!before.contains(event))
                drawn = event;
        ASSERT_NE(drawn, nullptr);
        EXPECT_EQ(drawn->dtstart(), wall(20)) << reading(drawn->dtstart());
        EXPECT_EQ(drawn->dtend(), wall(21)) << reading(drawn->dtend());
        closeAll();
    }
}

// Events > "+" an hour before the clocks jump: the new event's window
// starts at the next whole hour, which the jump makes 03:00.
TEST_F(EventsModuleCalendarDrag, TheAddButtonBeforeAJumpOffersTheHourAfterIt)
{
    const QTimeZone berlin("Europe/Berlin");
    const DefaultZoneScope scope(berlin);
    const QDateTime now(QDate(2027, 3, 28), QTime(1, 30), berlin);
    pane->setClock([&] { return now; });
    // The week shown is the one of that day.
    const QDateTime shownWeek = model->lastWeekCalendarDate();
    model->setLastWeekCalendarDate(now);
    const QVariantMap options = pane->addButtonEventOptions();
    model->setLastWeekCalendarDate(shownWeek);
    const QDateTime start = options.value(kWABEventWindowControllerSetStartDate).toDateTime();
    const QDateTime end = options.value(kWABEventWindowControllerSetEndDate).toDateTime();
    const QDate day(2027, 3, 28);
    EXPECT_EQ(start, QDateTime(day, QTime(3, 0), berlin)) << start.toString(Qt::ISODate).toStdString();
    EXPECT_EQ(end, QDateTime(day, QTime(4, 0), berlin)) << end.toString(Qt::ISODate).toStdString();
    pane->setClock({});
}

TEST_F(EventsModuleCalendarDrag, StripMovesAndStretchesCountWholeDays)
{
    WBRKEvent *trip = addAllDay(QStringLiteral("Trip"), 1, 1);
    ASSERT_TRUE(store()->saveToArchive());

    // Stretched to the exclusive end column start + 3: three days.
    pane->editEvent(true, trip, 1, 0, 4, 0);
    EXPECT_EQ(firstDay(trip), monday.addDays(1));
    EXPECT_EQ(lastDay(trip), monday.addDays(3));
    EXPECT_EQ(trip->dtend().toUTC().time(), QTime(12, 0));

    pane->moveEvent(true, trip, 4, 0);
    EXPECT_EQ(firstDay(trip), monday.addDays(4));
    EXPECT_EQ(lastDay(trip), monday.addDays(6)) << "a move keeps the number of days";
    EXPECT_TRUE(trip->allDay());
}

TEST_F(EventsModuleCalendarDrag, OccurrencesAskForOneOrAll)
{
    WBRKEvent *source = addWeekSeries(QStringLiteral("Standup"));
    addAttendee(source);
    ASSERT_TRUE(store()->saveToArchive());
    WBRKEvent *second = occurrenceOn(source, monday.addDays(1).day());
    ASSERT_NE(second, nullptr);
    const QString sourceId = source->uniqueId();

    // Cancel: nothing changes.
    answers.enqueue({1, false});
    pane->moveEvent(false, second, 1, 15 * 60);
    EXPECT_EQ(source->dtstart().toLocalTime(), at(0, 10));
    EXPECT_EQ(alerts.value(0), QStringLiteral("Changing a recurring event"));

    // Only this event: a detached copy with its own unique id at the new time.
    answers.enqueue({0, false});
    pane->moveEvent(false, second, 1, 15 * 60);
    ASSERT_EQ(source->recurevents().size(), 1);
    WBRKEvent *detached = source->recurevents().first();
    EXPECT_TRUE(detached->isIcsDetached());
    EXPECT_NE(detached->uniqueId(), sourceId);
    EXPECT_EQ(detached->dtstart().toLocalTime(), at(1, 15));
    EXPECT_EQ(source->dtstart().toLocalTime(), at(0, 10)) << "the series stays";

    // All events, stretched in the grid: the series keeps its days and takes the times.
    WBRKEvent *third = occurrenceOn(source, monday.addDays(2).day());
    ASSERT_NE(third, nullptr);
    source->setValueForKey(false, QStringLiteral("sendUpdate"));
    answers.enqueue({2, false});
    pane->editEvent(false, third, 2, 8 * 60, 2, 9 * 60 + 30);
    EXPECT_EQ(source->dtstart().toLocalTime(), at(0, 8));
    EXPECT_EQ(source->dtend().toLocalTime(), at(0, 9, 30));
    EXPECT_TRUE(source->sendUpdate()) << "the series is flagged";
    WBRKEvent *regenerated = occurrenceOn(source, monday.addDays(2).day());
    ASSERT_NE(regenerated, nullptr) << "the occurrences are made again";
    EXPECT_EQ(regenerated->dtstart().toLocalTime().time(), QTime(8, 0));
}

// Retitling one date of a series in place asks whether the series follows:
// Cancel keeps every title (the old one is shown again), "Only this event"
// renames a detached copy alone, "All events" renames the series.
TEST_F(EventsModuleCalendarDrag, ARetitledOccurrenceAsksWhetherTheSeriesFollows)
{
    struct Case {
        const char *answer;
        int button;
        const char *title;
        bool occurrenceRenamed;
        bool seriesRenamed;
    };
    const Case cases[] = {
        {"Cancel", 1, "Standup", false, false},
        {"Only this event", 0, "Review", true, false},
        {"All events", 2, "Planning", true, true},
    };
    const QString renamed = QStringLiteral("Renamed");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answer);
        const QString title = QString::fromLatin1(c.title);
        WBRKEvent *source = addWeekSeries(title);
        ASSERT_TRUE(store()->saveToArchive());
        WBRKEvent *second = occurrenceOn(source, monday.addDays(1).day());
        ASSERT_NE(second, nullptr);
        alerts.clear();

        answers.enqueue({c.button, false});
        pane->didEndEditing(static_cast<QWidget *>(nullptr), second, renamed);
        EXPECT_EQ(alerts, QStringList{QStringLiteral("Changing a recurring event")});
        EXPECT_EQ(source->summary(), c.seriesRenamed ? renamed : title);
        const bool detached = c.occurrenceRenamed && !c.seriesRenamed;
        ASSERT_EQ(source->recurevents().size(), detached ? 1 : 0);
        WBRKEvent *shown = detached ? source->recurevents().first() : occurrenceOn(source, monday.addDays(1).day());
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->summary(), c.occurrenceRenamed ? renamed : title);
        if (detached)
            EXPECT_NE(shown->uniqueId(), source->uniqueId());
        WBRKEvent *third = occurrenceOn(source, monday.addDays(2).day());
        ASSERT_NE(third, nullptr);
        EXPECT_EQ(third->summary(), c.seriesRenamed ? renamed : title) << "another date of the series";
    }
}

// A recurring source dragged to another day of the month takes its
// occurrences along: the user is asked first, and Cancel leaves the series.
TEST_F(EventsModuleCalendarDrag, AMonthMoveOfASourceAsksBeforeItsOccurrencesFollow)
{
    pane->localFilterController()->calendarView()->setActivateMode(kWTKEnhancedCalendarMonthMode);
    pane->calendarButtonActivated();
    pane->displayMonthActivated();
    settle();
    const QDate today = QDate::currentDate();
    const auto tagOf = [this](const QDate &day) {
        return pane->monthCalendarView()->tagWithDate(day.toString(QStringLiteral("yyyyMMdd")).toInt());
    };
    const QDate target = tagOf(today.addDays(2)) ? today.addDays(2) : today.addDays(-2);
    ASSERT_TRUE(tagOf(target).has_value());
    WBRKEvent *source = addTimed(QStringLiteral("Review"), QDateTime(today, QTime(10, 0)));
    source->setHasRecurrenceRule(true);
    source->setRecurrence(QStringLiteral("FREQ=DAILY;COUNT=3"));
    store()->resetRecurrenceForEvent(source);
    ASSERT_TRUE(store()->saveToArchive());

    struct Case
    {
        const char *name;
        int button;
        QDate start;
    };
    const QList<Case> cases{{"Cancel: nothing moves", 1, today}, {"OK: the series moves", 0, target}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        alerts.clear();
        answers.enqueue({c.button, false});
        pane->moveItem(source, *tagOf(target));
        EXPECT_EQ(alerts, QStringList{QStringLiteral("Changing an event \"source\" of occurrences")});
        EXPECT_EQ(source->dtstart().toLocalTime(), QDateTime(c.start, QTime(10, 0)));
        EXPECT_FALSE(source->isRecurrence());
    }
    EXPECT_NE(occurrenceOn(source, target.addDays(1).day()), nullptr) << "the occurrences follow";

    // A plain event moves without a question.
    WBRKEvent *plain = addTimed(QStringLiteral("Call"), QDateTime(today, QTime(9, 0)));
    ASSERT_TRUE(store()->saveToArchive());
    alerts.clear();
    pane->moveItem(plain, *tagOf(target));
    EXPECT_TRUE(alerts.isEmpty());
    EXPECT_EQ(plain->dtstart().toLocalTime(), QDateTime(target, QTime(9, 0)));
}

TEST_F(EventsModuleCalendarDrag, CopyKeyDuplicatesAtTheDrop)
{
    WBRKEvent *lunch = addTimed(QStringLiteral("Lunch"), at(1, 12), 90);
    lunch->setPrimaryCategoryId(QStringLiteral("cat-1"));
    ASSERT_TRUE(store()->saveToArchive());

    WBRKEvent *copy = pane->duplicateEvent(false, lunch, 2, 13 * 60);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, lunch);
    EXPECT_NE(copy->uniqueId(), lunch->uniqueId());
    EXPECT_EQ(copy->dtstart().toLocalTime(), at(2, 13));
    EXPECT_EQ(copy->dtstart().secsTo(copy->dtend()), 90 * 60);
    EXPECT_EQ(copy->primaryCategoryId(), QStringLiteral("cat-1"));
    EXPECT_EQ(lunch->dtstart().toLocalTime(), at(1, 12)) << "the dragged event stays";

    WBRKEvent *trip = addAllDay(QStringLiteral("Trip"), 0, 2);
    ASSERT_TRUE(store()->saveToArchive());
    WBRKEvent *tripCopy = pane->duplicateEvent(true, trip, 4, 0);
    ASSERT_NE(tripCopy, nullptr);
    EXPECT_EQ(firstDay(tripCopy), monday.addDays(4));
    EXPECT_EQ(lastDay(tripCopy), monday.addDays(5));
    EXPECT_EQ(firstDay(trip), monday);
}

TEST_F(EventsModuleCalendarDrag, EventsDroppedByUriChangeForm)
{
    WBRKEvent *call = addTimed(QStringLiteral("Call"), at(1, 9));
    WBRKEvent *holiday = addAllDay(QStringLiteral("Holiday"), 2, 1);
    ASSERT_TRUE(store()->saveToArchive());

    pane->editEventWithURI(true, call->objectID().URIRepresentation().toString(), 3, 0, 5, 0);
    EXPECT_TRUE(call->allDay()) << "dropped on the strip it becomes all-day";
    EXPECT_EQ(firstDay(call), monday.addDays(3));
    EXPECT_EQ(lastDay(call), monday.addDays(4));

    pane->editEventWithURI(false, holiday->objectID().URIRepresentation().toString(), 2, 10 * 60, 2, 11 * 60);
    EXPECT_FALSE(holiday->allDay()) << "dropped on the grid it becomes timed";
    EXPECT_EQ(holiday->dtstart().toLocalTime(), at(2, 10));
    EXPECT_EQ(holiday->dtend().toLocalTime(), at(2, 11));

    pane->editEventWithURI(false, QString(), 2, 0, 2, 60);
    pane->editEventWithURI(false, QStringLiteral("x-coredata://nothing/Event/p999"), 2, 0, 2, 60);
    EXPECT_EQ(holiday->dtstart().toLocalTime(), at(2, 10)) << "no or an unknown URI changes nothing";
}

TEST_F(EventsModuleCalendarDrag, ListDragsWriteFilesInsideTheFolder)
{
    platform::UserDefaults::standardUserDefaults().setInteger(1, QStringLiteral("DesktopSingleEventFile"));
    WBRKEvent *first = add(QStringLiteral("T"), at(1, 9));
    WBRKEvent *second = add(QStringLiteral("T"), at(1, 10));
    WBRKEvent *escape = add(QStringLiteral("../x"), at(1, 11));
    WBRKEvent *source = addWeekSeries(QStringLiteral("Daily"));
    ASSERT_TRUE(store()->saveToArchive());
    WBRKEvent *occurrence = occurrenceOn(source, monday.day());
    ASSERT_NE(occurrence, nullptr);

    std::unique_ptr<QMimeData> data = pane->dragData({first, second, escape, occurrence});
    ASSERT_NE(data, nullptr);
    QStringList names;
    const QString folder = WABCalendarDragFiles::cacheFolder();
    for (const QUrl &url : data->urls()) {
        names << QFileInfo(url.toLocalFile()).fileName();
        EXPECT_EQ(QFileInfo(url.toLocalFile()).absolutePath(), QDir(folder).absolutePath());
    }
    EXPECT_EQ(names, (QStringList{"T.ics", "T_1.ics", "-x.ics", "Daily.ics"}));
    // Each file ends with its event as libical prints the event's component.
    const QList<WBRKEvent *> dragged{first, second, escape, occurrence};
    for (qsizetype i = 0; i < data->urls().size() && i < dragged.size(); ++i) {
        QFile file(data->urls().at(i).toLocalFile());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        const QByteArray event =
            WBRKSchedulingMessages::icsUtf8Representation(dragged.at(i)->component().get(), {}, {});
        EXPECT_TRUE(text.endsWith(event + "END:VCALENDAR\r\n")) << text.constData();
    }
    EXPECT_EQ(WCMKLinkDrop::stringList(data.get(), QStringLiteral("WABURIEvent")).value_or(QStringList()).size(), 3)
        << "an occurrence is a file but no URI";
    EXPECT_EQ(data->data(platform::mimeTypeForPasteboardType(QStringLiteral("WABUIDEvent"))),
              QByteArrayLiteral("WABEventLocalController"));
    EXPECT_EQ(pane->draggedEvents().size(), 4);

    // Out of the calendars: the month view leaves an occurrence's URI out,
    // the all-day strip keeps it; the unique id marks the event.
    QMimeData month;
    ASSERT_TRUE(pane->writeDraggedItem(occurrence, &month));
    EXPECT_TRUE(WCMKLinkDrop::stringList(&month, QStringLiteral("WABURIEvent")).value_or(QStringList()).isEmpty());
    EXPECT_EQ(month.urls().size(), 1);
    QMimeData strip;
    ASSERT_TRUE(pane->writeDraggedEvent(true, occurrence, &strip));
    EXPECT_EQ(WCMKLinkDrop::stringList(&strip, QStringLiteral("WABURIEvent")).value_or(QStringList()).size(), 1);
    EXPECT_EQ(strip.data(platform::mimeTypeForPasteboardType(QStringLiteral("WABUIDEvent"))),
              occurrence->uniqueId().toUtf8());

    // A file not written is not listed, and reported once.
    QFile::remove(folder + QStringLiteral("/T.ics"));
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/T.ics")));
    alerts.clear();
    data = pane->dragData({first});
    QDir(folder + QStringLiteral("/T.ics")).removeRecursively();
    EXPECT_TRUE(data->urls().isEmpty());
    EXPECT_EQ(alerts.size(), 1);
}

} // namespace
