#include "CalDataTestSupport.h"
#include "CalendarFixture.h"

#include "WBRKAlarmCarrying.h"
#include "WBRKCalendarConstants.h"
#include "WBRKRecurrenceDescription.h"

#include "platform/foundation/ClassRegistry.h"

#include <libical/ical.h>

#include <QTimeZone>

namespace {

class AlarmEntityTest : public CalendarFixture
{
protected:
    WBRKAlarm *newAlarm() { return insert<WBRKAlarm>(QStringLiteral("Alarm")); }

    // Check-only mode 0 leaves the broken alarm; mode 1 outside a save
    // removes it at once, with no validation error.
    static void expectKeptByACheckAndGoneAtOnceByARepair(WBRKAlarm *alarm)
    {
        platform::ObjectStoreError error;
        EXPECT_TRUE(alarm->validateConsistency(&error, 0));
        EXPECT_FALSE(alarm->isDeleted());
        EXPECT_TRUE(alarm->validateConsistency(&error, 1));
        EXPECT_TRUE(isGone(alarm));
        EXPECT_FALSE(error.isError());
    }

    // The VALARM as libical reads its own text back.
    static WBRKIcalComponentPtr reparse(const WBRKAlarm *alarm)
    {
        return WBRKIcalComponentPtr(icalcomponent_new_from_string(alarm->icsStringRepresentation().toUtf8().constData()));
    }
};

// An element made, its dates changed, and the trigger expected after.
struct DateChange
{
    const char *name;
    std::function<WBRKCalendarElement *(AlarmEntityTest *)> make;
    std::function<void(WBRKCalendarElement *)> change;
    QDateTime expected;
};

TEST(AlarmTriggerComponents, FromDurationText)
{
    const struct {
        const char *text;
        WBRKTriggerComponents expected;
    } cases[] = {
        {"-PT15M", {0, 0, -15, 0}},
        {"P1DT2H30M", {1, 2, 30, 0}},
        {"-P2D", {-2, 0, 0, 0}},
        {"PT90M", {0, 0, 90, 0}},
        {"-P1W", {-7, 0, 0, 0}},   // weeks count, they are not dropped
        {"-PT30S", {0, 0, 0, -30}},
        {"-PT15Mjunk", {0, 0, -15, 0}}, // not iCalendar: read as the digits stand
    };
    for (const auto &c : cases) {
        const auto components = WBRKAlarm::componentsFromDuration(QString::fromLatin1(c.text));
        ASSERT_TRUE(components) << c.text;
        EXPECT_EQ(*components, c.expected) << c.text;
    }
    EXPECT_FALSE(WBRKAlarm::componentsFromDuration(QString()));
}

TEST_F(AlarmEntityTest, FireDatesOfRelativeAndAbsoluteTriggers)
{
    const QDateTime trigger = at(2030, 5, 4, 8, 0);
    const struct {
        const char *name;
        std::function<void(AlarmEntityTest *, WBRKAlarm *)> owner;
        const char *duration;
        QDateTime expected;
    } cases[] = {
        {"task due at 17:00 counts from its day",
         [](AlarmEntityTest *t, WBRKAlarm *a) {
             WBRKTodo *todo = t->newTodo();
             todo->setDue(at(2030, 3, 10, 17, 0));
             a->setTodo(todo);
         },
         "-PT15M", at(2030, 3, 9, 23, 45)},
        {"task without due counts from its start day",
         [](AlarmEntityTest *t, WBRKAlarm *a) {
             WBRKTodo *todo = t->newTodo();
             todo->setDtstart(at(2030, 3, 10, 9, 0));
             a->setTodo(todo);
         },
         "P1DT2H", at(2030, 3, 11, 2, 0)},
        {"timed event",
         [](AlarmEntityTest *t, WBRKAlarm *a) {
             WBRKEvent *event = t->newEvent();
             event->setDtstart(at(2030, 3, 10, 10, 0));
             a->setEvent(event);
         },
         "-PT15M", at(2030, 3, 10, 9, 45)},
        {"all-day event counts from its day",
         [](AlarmEntityTest *t, WBRKAlarm *a) {
             WBRKEvent *event = t->newEvent();
             event->setDtstart(QDateTime(QDate(2030, 3, 10), QTime(12, 0), Qt::UTC));
             event->setAllDay(true);
             a->setEvent(event);
         },
         "-PT15M", at(2030, 3, 9, 23, 45)},
        {"one week before, across the change to summer time",
         [](AlarmEntityTest *t, WBRKAlarm *a) {
             WBRKEvent *event = t->newEvent();
             event->setDtstart(at(2030, 4, 2, 10, 0));
             a->setEvent(event);
         },
         "-P1W", at(2030, 3, 26, 10, 0)},
        {"absolute trigger whatever the owner",
         [trigger](AlarmEntityTest *t, WBRKAlarm *a) {
             WBRKEvent *event = t->newEvent();
             event->setDtstart(at(2030, 3, 10, 10, 0));
             a->setEvent(event);
             a->setTriggerDateTime(trigger);
         },
         "", trigger},
        {"task without dates", [](AlarmEntityTest *t, WBRKAlarm *a) { a->setTodo(t->newTodo()); }, "-PT15M", QDateTime()},
        {"no owner", [](AlarmEntityTest *, WBRKAlarm *) {}, "-PT15M", QDateTime()},
    };
    for (const auto &c : cases) {
        WBRKAlarm *alarm = newAlarm();
        alarm->setTriggerDuration(QString::fromLatin1(c.duration));
        c.owner(this, alarm);
        // Computed when the trigger and the owner were set, with no call.
        EXPECT_EQ(alarm->fireDateTime(), c.expected) << c.name;
        alarm->rebuildFireDateTime();
        EXPECT_EQ(alarm->fireDateTime(), c.expected) << c.name;
    }
}

TEST_F(AlarmEntityTest, TriggerDescriptionFromTheCachedComponents)
{
    const struct {
        const char *duration;
        const char *text;
    } cases[] = {
        {"-P1DT2H", "1 day(s), 2 hour(s) before"},
        {"PT15M", "15 minute(s) after"},
        {"-PT1H30M", "1 hour(s), 30 minute(s) before"},
        {"-P1W", "7 day(s) before"},
        {"-PT45S", " before"},
        {"PT1M45S", "1 minute(s) after"},
        {"PT0M", " after"},
        {"", " after"},
    };
    for (const auto &c : cases) {
        WBRKAlarm *alarm = newAlarm();
        alarm->setTriggerDuration(QString::fromLatin1(c.duration));
        EXPECT_EQ(WBRKRecurrenceDescription::prettyPrintAlarmTriggerDurationForAlarm(alarm), QString::fromLatin1(c.text))
            << c.duration;
    }
    EXPECT_EQ(WBRKRecurrenceDescription::prettyPrintAlarmTriggerDurationForAlarm(nullptr), QStringLiteral(" after"));
}

TEST_F(AlarmEntityTest, OwnerMovesTheFireDate)
{
    WBRKEvent *event = newEvent();
    event->setDtstart(at(2030, 3, 10, 10, 0));
    WBRKAlarm *alarm = newAlarm();
    alarm->setTriggerDuration(QStringLiteral("-PT10M"));
    event->addAlarmsObject(alarm); // through the owner's side
    EXPECT_EQ(alarm->fireDateTime(), at(2030, 3, 10, 9, 50));
    event->setDtstart(at(2030, 3, 11, 8, 0));
    EXPECT_EQ(alarm->fireDateTime(), at(2030, 3, 11, 7, 50));
    event->setAllDay(true);
    EXPECT_EQ(alarm->fireDateTime(), at(2030, 3, 10, 23, 50));
}

// A change of dates carries absolute triggers by as much as the element's
// anchor moved: an event's start, a task's due date (its start without one).
TEST_F(AlarmEntityTest, ADateChangeCarriesAbsoluteTriggersByTheAnchorsShift)
{
    const QDateTime fixed = at(2030, 3, 9, 8, 0);
    const DateChange cases[] = {
        {"event moved a day and an hour",
         [](AlarmEntityTest *t) -> WBRKCalendarElement * {
             WBRKEvent *e = t->newEvent();
             e->setDtstart(at(2030, 3, 10, 10, 0));
             return e;
         },
         [](WBRKCalendarElement *e) { static_cast<WBRKEvent *>(e)->setDtstart(at(2030, 3, 11, 11, 0)); },
         at(2030, 3, 10, 9, 0)},
        {"event whose end alone changes",
         [](AlarmEntityTest *t) -> WBRKCalendarElement * {
             WBRKEvent *e = t->newEvent();
             e->setDtstart(at(2030, 3, 10, 10, 0));
             e->setDtend(at(2030, 3, 10, 11, 0));
             return e;
         },
         [](WBRKCalendarElement *e) { static_cast<WBRKEvent *>(e)->setDtend(at(2030, 3, 10, 15, 0)); }, fixed},
        {"task moved by its due day",
         [](AlarmEntityTest *t) -> WBRKCalendarElement * {
             WBRKTodo *task = t->newTodo();
             task->setDtstart(at(2030, 3, 10, 12, 0));
             task->setDue(at(2030, 3, 10, 12, 0));
             return task;
         },
         [](WBRKCalendarElement *e) {
             auto *task = static_cast<WBRKTodo *>(e);
             task->setDtstart(at(2030, 3, 13, 12, 0));
             task->setDue(at(2030, 3, 13, 12, 0));
         },
         at(2030, 3, 12, 8, 0)},
        {"task whose start alone changes keeps them with its due day",
         [](AlarmEntityTest *t) -> WBRKCalendarElement * {
             WBRKTodo *task = t->newTodo();
             task->setDtstart(at(2030, 3, 10, 12, 0));
             task->setDue(at(2030, 3, 12, 12, 0));
             return task;
         },
         [](WBRKCalendarElement *e) { static_cast<WBRKTodo *>(e)->setDtstart(at(2030, 3, 8, 12, 0)); }, fixed},
        {"task without due moved by its start",
         [](AlarmEntityTest *t) -> WBRKCalendarElement * {
             WBRKTodo *task = t->newTodo();
             task->setDtstart(at(2030, 3, 10, 12, 0));
             return task;
         },
         [](WBRKCalendarElement *e) { static_cast<WBRKTodo *>(e)->setDtstart(at(2030, 3, 8, 12, 0)); },
         at(2030, 3, 7, 8, 0)},
        {"task given its first date has nothing to move from",
         [](AlarmEntityTest *t) -> WBRKCalendarElement * { return t->newTodo(); },
         [](WBRKCalendarElement *e) { static_cast<WBRKTodo *>(e)->setDue(at(2030, 3, 20, 12, 0)); }, fixed},
    };
    for (const auto &c : cases) {
        WBRKCalendarElement *element = c.make(this);
        WBRKAlarm *absolute = newAlarm();
        absolute->setTriggerDateTime(fixed);
        WBRKAlarm *relative = newAlarm();
        relative->setTriggerDuration(QStringLiteral("-PT15M"));
        element->addAlarmsObject(absolute);
        element->addAlarmsObject(relative);
        WBRKAlarmCarrying::changeDates(element, [&] { c.change(element); });
        EXPECT_EQ(absolute->triggerDateTime(), c.expected) << c.name;
        EXPECT_EQ(absolute->fireDateTime(), c.expected) << c.name;
        // A relative trigger stays a duration, counted from the new dates.
        EXPECT_FALSE(relative->triggerDateTime().isValid()) << c.name;
        EXPECT_EQ(relative->triggerDuration(), QStringLiteral("-PT15M")) << c.name;
    }
}

// Across a change of the clocks an absolute trigger keeps its time of day:
// the anchor moves a day on its own clock (a timed event's zone, the local
// clock for days and floating times) and the trigger by the same day. New
// York moves its clocks forward at 2:00 on 10 March 2030, between the
// Saturday 8:00 trigger and the events' Sunday starts.
TEST_F(AlarmEntityTest, TriggersKeepTheirClockTimeWhenTheAnchorMovesAcrossAClockChange)
{
    const DefaultTimeZoneScope newYorkClock("America/New_York");
    const QTimeZone newYork("America/New_York");
    const auto inNewYork = [&newYork](int day, int hour) {
        return QDateTime(QDate(2030, 3, day), QTime(hour, 0), newYork);
    };
    const DateChange cases[] = {
        {"event in its own zone moved a day",
         [&](AlarmEntityTest *t) -> WBRKCalendarElement * {
             WBRKEvent *e = t->newEvent();
             e->setDtstartInstant(inNewYork(10, 9), newYork, false);
             return e;
         },
         [&](WBRKCalendarElement *e) {
             static_cast<WBRKEvent *>(e)->setDtstartInstant(inNewYork(11, 9), newYork, false);
         },
         inNewYork(10, 8)},
        {"all-day event moved a day",
         [&](AlarmEntityTest *t) -> WBRKCalendarElement * {
             WBRKEvent *e = t->newEvent();
             e->setDtstartInstant(utc(2030, 3, 10, 12), QTimeZone::utc(), true);
             return e;
         },
         [&](WBRKCalendarElement *e) {
             static_cast<WBRKEvent *>(e)->setDtstartInstant(utc(2030, 3, 11, 12), QTimeZone::utc(), true);
         },
         inNewYork(10, 8)},
        {"task moved two days",
         [&](AlarmEntityTest *t) -> WBRKCalendarElement * {
             WBRKTodo *task = t->newTodo();
             task->setDue(utc(2030, 3, 10, 12));
             return task;
         },
         [&](WBRKCalendarElement *e) { static_cast<WBRKTodo *>(e)->setDue(utc(2030, 3, 12, 12)); },
         inNewYork(11, 8)},
    };
    for (const auto &c : cases) {
        WBRKCalendarElement *element = c.make(this);
        WBRKAlarm *absolute = newAlarm();
        absolute->setTriggerDateTime(inNewYork(9, 8).toUTC());
        element->addAlarmsObject(absolute);
        WBRKAlarmCarrying::changeDates(element, [&] { c.change(element); });
        EXPECT_EQ(absolute->triggerDateTime(), c.expected)
            << c.name << ": " << absolute->triggerDateTime().toTimeZone(newYork).toString(Qt::ISODate).toStdString();
    }

    // A trigger carried onto a time the clocks skip rings as long after the
    // jump: 2:30 the day before becomes 3:30.
    WBRKEvent *event = newEvent(QStringLiteral("event-gap"));
    event->setDtstartInstant(inNewYork(10, 9), newYork, false);
    WBRKAlarm *absolute = newAlarm();
    absolute->setTriggerDateTime(QDateTime(QDate(2030, 3, 9), QTime(2, 30), newYork));
    event->addAlarmsObject(absolute);
    WBRKAlarmCarrying::changeDates(event, [&] { event->setDtstartInstant(inNewYork(11, 9), newYork, false); });
    EXPECT_EQ(absolute->triggerDateTime(), QDateTime(QDate(2030, 3, 10), QTime(3, 30), newYork));
}

TEST_F(AlarmEntityTest, RebuildingResetsFiredOnlyForPastDatesAndWhenAsked)
{
    WBRKEvent *event = newEvent();
    WBRKAlarm *alarm = newAlarm();
    alarm->setEvent(event);
    alarm->setFired(true);
    alarm->setTriggerDateTime(QDateTime::currentDateTime().addDays(1));
    alarm->rebuildFireDateTime();
    EXPECT_TRUE(alarm->fired());
    alarm->setTriggerDateTime(QDateTime::currentDateTime().addDays(-1));
    alarm->rebuildFireDateTimeAndFired(false);
    EXPECT_TRUE(alarm->fired());
    alarm->rebuildFireDateTime();
    EXPECT_FALSE(alarm->fired());
}

TEST_F(AlarmEntityTest, NewAlarmHasIdentity)
{
    WBRKAlarm *alarm = newAlarm();
    EXPECT_FALSE(alarm->uniqueId().isEmpty());
    EXPECT_TRUE(alarm->modificationDate().isValid());
    EXPECT_FALSE(alarm->fired());
    EXPECT_NE(alarm->uniqueId(), newAlarm()->uniqueId());
}

TEST_F(AlarmEntityTest, ActionFollowsTheMode)
{
    const struct {
        QVariant mode;
        const char *action; // nullptr: no ACTION
    } cases[] = {
        {int(WBRKAlarmModeSound), "AUDIO"},
        {int(WBRKAlarmModeDisplay), "DISPLAY"},
        {int(WBRKAlarmModeEmail), "EMAIL"},
        {int(WBRKAlarmModeProcedure), "PROCEDURE"},
        {12345, "DISPLAY"},
        {QVariant(), nullptr},
    };
    for (const auto &c : cases) {
        WBRKAlarm *alarm = newAlarm();
        alarm->setMode(c.mode);
        const WBRKIcalComponentPtr valarm = reparse(alarm);
        ASSERT_TRUE(valarm);
        icalproperty *action = icalcomponent_get_first_property(valarm.get(), ICAL_ACTION_PROPERTY);
        if (!c.action) {
            EXPECT_EQ(action, nullptr);
            continue;
        }
        ASSERT_NE(action, nullptr);
        EXPECT_STREQ(icalproperty_get_value_as_string(action), c.action);
    }
}

TEST_F(AlarmEntityTest, ComponentPropertiesInOrder)
{
    WBRKAlarm *alarm = newAlarm();
    alarm->setEmail(QStringLiteral("me@example.org"));
    alarm->setAudioPath(QStringLiteral("/usr/share/sounds/bell.oga"));
    alarm->setTriggerDuration(QStringLiteral("-PT15M"));
    alarm->setMode(int(WBRKAlarmModeSound));
    const QString text = alarm->icsStringRepresentation();
    const int attendee = text.indexOf(QStringLiteral("ATTENDEE:mailto:me@example.org"));
    const int attach = text.indexOf(QStringLiteral("ATTACH:/usr/share/sounds/bell.oga"));
    const int trigger = text.indexOf(QStringLiteral("TRIGGER:-PT15M"));
    const int action = text.indexOf(QStringLiteral("ACTION:AUDIO"));
    EXPECT_GE(attendee, 0) << text.toStdString();
    EXPECT_LT(attendee, attach);
    EXPECT_LT(attach, trigger);
    EXPECT_LT(trigger, action);
    EXPECT_FALSE(text.contains(QStringLiteral("DESCRIPTION")));

    WBRKAlarm *absolute = newAlarm();
    absolute->setTriggerDateTime(QDateTime(QDate(2030, 7, 1), QTime(9, 30), QTimeZone("Europe/Paris")));
    const WBRKIcalComponentPtr valarm = reparse(absolute);
    const icaltriggertype read = icalproperty_get_trigger(icalcomponent_get_first_property(valarm.get(), ICAL_TRIGGER_PROPERTY));
    EXPECT_TRUE(icaltime_is_utc(read.time));
    EXPECT_EQ(read.time.hour, 7);
    EXPECT_EQ(read.time.minute, 30);
}

TEST_F(AlarmEntityTest, TriggerDateInAnotherZone)
{
    WBRKAlarm *alarm = newAlarm();
    alarm->setTriggerDateTime(at(2030, 1, 15, 9, 0), QTimeZone("America/New_York"));
    EXPECT_EQ(alarm->triggerDateTime(), QDateTime(QDate(2030, 1, 15), QTime(9, 0), QTimeZone("America/New_York")));
}

// The program's zone may be the user's choice apart from the system's: an
// alarm's day begins, and a trigger is read, in that zone.
TEST_F(AlarmEntityTest, DaysAndTriggersAreReadInTheProgramsZone)
{
    const QDate day(2030, 5, 15);
    // A zone of no clock change, far from the system's.
    const QByteArray zoneId
        = QTimeZone::systemTimeZone().offsetFromUtc(day.startOfDay()) == -10 * 3600 ? "Asia/Tokyo" : "Pacific/Honolulu";
    DefaultTimeZoneScope zone(zoneId);
    const QTimeZone chosen(zoneId);
    const QDateTime noonGmt(day, QTime(12, 0), QTimeZone::utc());

    WBRKTodo *task = newTodo();
    task->setDue(noonGmt);
    WBRKAlarm *ofTask = newAlarm();
    ofTask->setTriggerDuration(QStringLiteral("-PT15M"));
    ofTask->setTodo(task);
    EXPECT_EQ(ofTask->fireDateTime(), QDateTime(day.addDays(-1), QTime(23, 45), chosen));

    WBRKEvent *event = newEvent();
    event->setDtstart(QDateTime(day, QTime(10, 0), chosen));
    event->setAllDay(true);
    WBRKAlarm *ofEvent = newAlarm();
    ofEvent->setTriggerDuration(QStringLiteral("-PT15M"));
    event->addAlarmsObject(ofEvent);
    EXPECT_EQ(ofEvent->fireDateTime(), QDateTime(day.addDays(-1), QTime(23, 45), chosen));

    WBRKAlarm *absolute = newAlarm();
    absolute->setTriggerDateTime(QDateTime(day, QTime(9, 0), chosen), QTimeZone::utc());
    EXPECT_EQ(absolute->triggerDateTime(), QDateTime(day, QTime(9, 0), QTimeZone::utc()));
}

TEST_F(AlarmEntityTest, ImportedAlarmsNeverOpenFiles)
{
    WBRKAlarm *alarm = newAlarm();
    alarm->setMode(int(WBRKAlarmModeProcedure));
    alarm->setFilePath(QStringLiteral("/home/user/run-me.sh"));
    alarm->makeSafeForImport();
    EXPECT_EQ(alarm->mode().toInt(), int(WBRKAlarmModeDisplay));
    EXPECT_TRUE(alarm->filePath().isEmpty());
    EXPECT_EQ(WBRKAlarm::safeImportedMode(WBRKAlarmModeSound), int(WBRKAlarmModeSound));
}

TEST_F(AlarmEntityTest, ConsistencyRepairsAndRemovals)
{
    // Without dates to count from: kept, it simply has no fire date.
    WBRKTodo *undated = newTodo();
    WBRKAlarm *dateless = newAlarm();
    dateless->setTodo(undated);
    dateless->setTriggerDuration(QStringLiteral("-PT5M"));
    ASSERT_TRUE(save());
    runEventLoop();
    EXPECT_FALSE(dateless->isDeleted());
    EXPECT_FALSE(dateless->fireDateTime().isValid());

    // Without owner: gone at once outside a save, kept in check-only modes.
    expectKeptByACheckAndGoneAtOnceByARepair(newAlarm());
}

// An alarm both relative and absolute goes: at once when checked outside a
// save, after the save (and saved again) when the save checks it, never in
// a check-only mode.
TEST_F(AlarmEntityTest, AnAlarmWithBothTriggersIsRemoved)
{
    WBRKEvent *event = newEvent();
    event->setDtstart(at(2030, 3, 10, 10, 0));
    const auto both = [&] {
        WBRKAlarm *alarm = newAlarm();
        alarm->setEvent(event);
        alarm->setTriggerDuration(QStringLiteral("-PT5M"));
        alarm->setTriggerDateTime(at(2030, 3, 10, 8, 0));
        return alarm;
    };
    expectKeptByACheckAndGoneAtOnceByARepair(both());
    EXPECT_TRUE(logged(QStringLiteral("but has a trigger duration(-PT5M) too! it should not be possible, it will be "
                                      "deleted immediately!")));

    loggedLines().clear();
    WBRKAlarm *saved = both();
    ASSERT_TRUE(save()); // validated while saving: removal waits
    EXPECT_FALSE(saved->isDeleted());
    EXPECT_TRUE(logged(QStringLiteral("it will be deleted after delay:0.0!")));
    runEventLoop();
    EXPECT_TRUE(context->executeFetchRequest(platform::FetchRequest(QStringLiteral("Alarm"))).isEmpty());
    EXPECT_FALSE(context->hasChanges());
    EXPECT_FALSE(event->alarms().contains(saved));
}

TEST_F(AlarmEntityTest, ReplyCopyAlarmGoesAfterTheSave)
{
    WBRKEvent *reply = newEvent();
    reply->setIsReply(true);
    WBRKAlarm *alarm = newAlarm();
    alarm->setEvent(reply);
    alarm->setTriggerDuration(QStringLiteral("-PT5M"));
    ASSERT_TRUE(save()); // validated while saving: removal waits
    EXPECT_FALSE(alarm->isDeleted());
    EXPECT_TRUE(logged(QStringLiteral("after delay:0.0")));
    runEventLoop();
    EXPECT_TRUE(context->executeFetchRequest(platform::FetchRequest(QStringLiteral("Alarm"))).isEmpty());
    EXPECT_FALSE(context->hasChanges()); // and the removal was saved
}

// Stands for the alarm scheduler, found by its class name.
class SchedulerProbe : public QObject
{
    Q_OBJECT
public:
    QStringList removed;
public Q_SLOTS:
    void removeAlarm(WBRKAlarm *alarm) { removed.append(alarm->uniqueId()); }
};

TEST_F(AlarmEntityTest, DeletionTellsTheScheduler)
{
    SchedulerProbe scheduler;
    platform::ClassRegistry::registerClass(QStringLiteral("WBRKAlarmManager"), [&scheduler] { return &scheduler; });
    WBRKEvent *event = newEvent();
    event->setDtstart(at(2030, 3, 10, 10, 0));
    WBRKAlarm *alarm = newAlarm();
    alarm->setEvent(event);
    alarm->setTriggerDuration(QStringLiteral("-PT5M"));
    ASSERT_TRUE(save());
    const QString id = alarm->uniqueId();
    context->deleteObject(alarm);
    ASSERT_TRUE(save());
    platform::ClassRegistry::unregisterClass(QStringLiteral("WBRKAlarmManager"));
    EXPECT_EQ(scheduler.removed, QStringList{id});
}

} // namespace

#include "AlarmEntityTest.moc"
