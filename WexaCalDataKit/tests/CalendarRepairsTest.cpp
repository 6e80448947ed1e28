// Faults of the calendar records that lost edits or links, crashed, shifted
// times or kept reminders alive: each case as the user meets it.

#include "CalDataTestSupport.h"
#include "CalendarFixture.h"

#include "WBRKAlarmManager.h"
#include "WBRKAlarmScheduling.h"
#include "WBRKEventManager.h"
#include "WBRKTodoManager.h"

#include <QDeadlineTimer>
#include <QScopeGuard>
#include <QTimeZone>

namespace {

class CalendarRepairsTest : public CalendarFixture
{
public:
    // A stored source with a daily rule.
    WBRKEvent *source(const QString &uid, const QString &summary)
    {
        WBRKEvent *event = newEvent(uid);
        event->setSummary(summary);
        event->setDtstart(utc(2024, 3, 4, 9));
        event->setDtend(utc(2024, 3, 4, 10));
        event->setDtstartTimezone(QStringLiteral("GMT"));
        event->setDtendTimezone(QStringLiteral("GMT"));
        event->setRecurrence(QStringLiteral("FREQ=DAILY;COUNT=3"));
        event->setHasRecurrenceRule(true);
        return event;
    }

    // A detached occurrence the user edited.
    WBRKEvent *detached(WBRKEvent *of)
    {
        WBRKEvent *occurrence = newEvent(QStringLiteral("detached-1"));
        occurrence->setIsRecurrence(true);
        occurrence->setIsIcsDetached(true);
        occurrence->setRecurrenceId(utc(2024, 3, 5, 9));
        occurrence->setDtstart(utc(2024, 3, 5, 14));
        occurrence->setDtend(utc(2024, 3, 5, 15));
        occurrence->setSummary(QStringLiteral("Moved to the afternoon"));
        if (of)
            occurrence->setEvent(of);
        return occurrence;
    }
};

// --- A detached occurrence without its source ---------------------------------------------------

TEST_F(CalendarRepairsTest, DetachedOccurrenceWithoutSourceIsKeptAsAPlainEventAcrossFixModes)
{
    const struct {
        int mode;
        bool repaired;
    } cases[] = { { -1, false }, { 0, true }, { 1, true }, { 2, true }, { 3, true } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode);
        WBRKEvent *series = source(QStringLiteral("series-%1").arg(c.mode), QStringLiteral("Standup"));
        WBRKEvent *orphan = detached(series);
        ASSERT_TRUE(save());
        // The link is lost (a peer's copy without the source, a broken store).
        orphan->setEvent(nullptr);
        platform::ObjectStoreError error;
        orphan->validateConsistency(&error, c.mode);
        runEventLoop();
        EXPECT_FALSE(isGone(orphan));
        EXPECT_EQ(orphan->summary(), QStringLiteral("Moved to the afternoon"));
        EXPECT_EQ(!orphan->isRecurrence() && !orphan->isIcsDetached(), c.repaired);
        context->deleteObject(orphan);
        context->deleteObject(series);
        ASSERT_TRUE(save());
    }
}

TEST_F(CalendarRepairsTest, EditedDetachedOccurrenceSurvivesTheSaveWhenItsSourceIsGone)
{
    WBRKEvent *series = source(QStringLiteral("series"), QStringLiteral("Standup"));
    WBRKEvent *occurrence = detached(series);
    ASSERT_TRUE(save());
    // The link is lost (a peer's copy without the source, a broken store).
    occurrence->setEvent(nullptr);
    occurrence->setSummary(QStringLiteral("Edited again"));
    ASSERT_TRUE(save());
    runEventLoop();
    ASSERT_FALSE(isGone(occurrence));
    EXPECT_EQ(occurrence->summary(), QStringLiteral("Edited again"));
    EXPECT_FALSE(occurrence->isRecurrence());
    EXPECT_EQ(occurrence->dtstart(), utc(2024, 3, 5, 14));
    EXPECT_TRUE(logged(QStringLiteral("the occurence becomes a simple event")));
}

// --- Finding a generated occurrence's source ------------------------------------------------

TEST_F(CalendarRepairsTest, GeneratedOccurrenceFindsZeroOneOrTheFirstOfSeveralSources)
{
    for (int sources : { 0, 1, 3 }) {
        SCOPED_TRACE(sources);
        const QString uid = QStringLiteral("dup-%1").arg(sources);
        QList<WBRKEvent *> made;
        for (int i = 0; i < sources; ++i)
            made.append(source(uid, QStringLiteral("Copy %1").arg(i)));
        ASSERT_TRUE(save());
        loggedLines().clear();
        auto *occurrence = context->insertNewObject<WBRKEvent>(QStringLiteral("Event"));
        context->assignObjectToPersistentStore(occurrence, memory);
        occurrence->setIsRecurrence(true);
        occurrence->setUniqueId(uid);

        WBRKEvent *found = nullptr;
        EXPECT_NO_THROW(found = occurrence->event());
        if (sources == 0) {
            EXPECT_EQ(found, nullptr);
        } else {
            ASSERT_NE(found, nullptr);
            EXPECT_TRUE(made.contains(found));
            // The same one every time, and the clash is told.
            occurrence->setSourceObjectID({});
            EXPECT_EQ(occurrence->event(), found);
            EXPECT_EQ(logged(QStringLiteral("several sources for the occurence")), sources > 1);
        }
        context->deleteObject(occurrence);
    }
}

// --- Zoned setters read wall-clock time -------------------------------------------------------

TEST_F(CalendarRepairsTest, ZonedSettersReadTheDateAsWallClockTimeInTheGivenZone)
{
    // Fields typed in Paris, the default zone here, for a time in Tokyo.
    const DefaultTimeZoneScope paris("Europe/Paris");
    const QDateTime typed(QDate(2024, 3, 18), QTime(10, 0, 42), QTimeZone("Europe/Paris"));
    WBRKEvent *event = newEvent();
    event->setDtstart(typed, QTimeZone("Asia/Tokyo"), false);
    event->setDtend(typed.addSecs(3600), QTimeZone("Asia/Tokyo"), false);
    event->setRecurrenceId(typed, QTimeZone("Asia/Tokyo"), false);
    EXPECT_EQ(event->dtstart(), utc(2024, 3, 18, 1));
    EXPECT_EQ(event->dtend(), utc(2024, 3, 18, 2));
    EXPECT_EQ(event->recurrenceId(), utc(2024, 3, 18, 1));
    EXPECT_EQ(event->dtstartTimezone(), QStringLiteral("Asia/Tokyo"));
    // The wall-clock time the user typed is what the file says.
    const QString text = event->icsStringRepresentation();
    EXPECT_TRUE(text.contains(QStringLiteral("DTSTART;TZID=Asia/Tokyo:20240318T100000"))) << text.toStdString();

    // Under another default zone the same typed fields give the same instant.
    const DefaultTimeZoneScope newYork("America/New_York");
    const QDateTime typedInNewYork(QDate(2024, 3, 18), QTime(10, 0), QTimeZone("America/New_York"));
    event->setDtstart(typedInNewYork, QTimeZone("Asia/Tokyo"), false);
    EXPECT_EQ(event->dtstart(), utc(2024, 3, 18, 1));
    // Without a zone the default zone stands, and the instant is kept.
    event->setDtstart(typedInNewYork, QTimeZone(), false);
    EXPECT_EQ(event->dtstart(), utc(2024, 3, 18, 14));
    EXPECT_EQ(event->dtstartTimezone(), QStringLiteral("America/New_York"));

    // In the default zone's own repeated hour (New York shows 1:00 to 2:00
    // twice on 7 November 2027) both readings keep their instant.
    for (const QDateTime &instant : {utc(2027, 11, 7, 5, 30), utc(2027, 11, 7, 6, 30)}) {
        event->setDtstart(instant.toTimeZone(QTimeZone("America/New_York")), QTimeZone(), false);
        event->setDtend(instant.toTimeZone(QTimeZone("America/New_York")), QTimeZone("America/New_York"), false);
        EXPECT_EQ(event->dtstart(), instant);
        EXPECT_EQ(event->dtend(), instant);
    }
}

// --- Stopping alarms ------------------------------------------------------------------------

TEST_F(CalendarRepairsTest, StoppingAlarmsReachesOnesDeletedButNotSaved)
{
    QList<WBRKAlarm *> scheduled;
    const auto restore = recordScheduledAlarms(scheduled);

    WBRKTodo *task = newTodo(QStringLiteral("t"));
    WBRKEvent *event = newEvent(QStringLiteral("e"));
    for (WBRKCalendarElement *owner : { static_cast<WBRKCalendarElement *>(task),
             static_cast<WBRKCalendarElement *>(event) }) {
        for (int i = 0; i < 2; ++i) {
            auto *alarm = insert<WBRKAlarm>(QStringLiteral("Alarm"));
            alarm->setTriggerDateTime(QDateTime::currentDateTimeUtc().addDays(1));
            owner->addAlarmsObject(alarm);
        }
    }
    ASSERT_TRUE(save());
    task->startAlarms();
    event->startAlarms();
    ASSERT_EQ(scheduled.size(), 4);

    context->deleteObject(task->alarms().first());
    context->deleteObject(event->alarms().first());
    task->stopAlarms();
    event->stopAlarms();
    EXPECT_TRUE(scheduled.isEmpty());
}

// --- A parent link that would close a cycle --------------------------------------------------

TEST_F(CalendarRepairsTest, RelatedToThatWouldCloseACycleIsRefused)
{
    WBRKTodo *a = newTodo(QStringLiteral("a"));
    WBRKTodo *b = newTodo(QStringLiteral("b"));
    WBRKTodo *c = newTodo(QStringLiteral("c"));
    b->setParentTodo(a);
    c->setParentTodo(b);
    ASSERT_TRUE(save());
    const auto read = [&](WBRKTodo *task, const char *uid, const char *parent) {
        const QByteArray text = QByteArray("BEGIN:VCALENDAR\r\nBEGIN:VTODO\r\nUID:") + uid
            + "\r\nSUMMARY:task\r\nRELATED-TO:" + parent + "\r\nEND:VTODO\r\nEND:VCALENDAR\r\n";
        WBRKIcalComponentPtr root(icalparser_parse_string(text.constData()));
        task->loadFromComponent(
            icalcomponent_get_first_component(root.get(), ICAL_VTODO_COMPONENT), primary, false, false, false, false);
    };
    // a under c: a -> c -> b -> a.
    read(a, "a", "c");
    EXPECT_EQ(a->parentTodo(), nullptr);
    EXPECT_TRUE(logged(QStringLiteral("its own ancestor")));
    // Its own parent.
    read(b, "b", "b");
    EXPECT_EQ(b->parentTodo(), a);
    // A link that closes nothing is taken.
    WBRKTodo *d = newTodo(QStringLiteral("d"));
    ASSERT_TRUE(save());
    read(d, "d", "c");
    EXPECT_EQ(d->parentTodo(), c);
}

// --- Tasks describe their rule as events do ------------------------------------------------

TEST_F(CalendarRepairsTest, TasksDescribeTheirRuleLikeEvents)
{
    WBRKTodo *task = newTodo();
    WBRKEvent *event = newEvent();
    for (WBRKCalendarElement *element : { static_cast<WBRKCalendarElement *>(task),
             static_cast<WBRKCalendarElement *>(event) })
        element->setRecurrence(QStringLiteral("FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,FR;COUNT=10"));
    EXPECT_FALSE(task->prettyPrintRecurrenceRule().isEmpty());
    EXPECT_EQ(task->prettyPrintRecurrenceRule(), event->prettyPrintRecurrenceRule());
    EXPECT_EQ(task->prettyPrintHtmlRecurrenceRule(), event->prettyPrintHtmlRecurrenceRule());
    EXPECT_EQ(task->prettyPrintDisplayRecurrenceRule(), event->prettyPrintDisplayRecurrenceRule());
    EXPECT_NE(task->prettyPrintDisplayRecurrenceRule(), task->prettyPrintRecurrenceRule());
}

// --- A failed export is told ----------------------------------------------------------------

TEST(CalendarExportFailureTest, FailedIcsSaveGivesTheSentenceToShow)
{
    QTemporaryDir dir;
    WBRKEventManager events(QString(), WBRKDayWindows::noExpansion());
    WBRKTodoManager tasks;
    const QString blocked = dir.filePath(QStringLiteral("missing/out.ics"));
    QString eventError;
    QString taskError;
    loggedLines().clear();
    platform::setLogSink([](const QString &line) { loggedLines().append(line); });
    const auto restoreLog = qScopeGuard([] { platform::setLogSink(nullptr); });
    EXPECT_FALSE(events.saveToIcsFile(blocked, {}, {}, &eventError));
    EXPECT_FALSE(tasks.saveToIcsFile(blocked, {}, {}, &taskError));
    EXPECT_TRUE(eventError.contains(QStringLiteral("out.ics"))) << eventError.toStdString();
    EXPECT_TRUE(taskError.contains(QStringLiteral("out.ics"))) << taskError.toStdString();
    // Logged as "<class>,<method> error when writingToFile:<path> error:<reason>",
    // the details shown to the user on the line after.
    ASSERT_EQ(loggedLines().size(), 2) << loggedLines().join(QLatin1Char('|')).toStdString();
    const QString eventPrefix
        = QStringLiteral("WBRKEventManager,saveToIcsFile:withEvents:andProId: error when writingToFile:%1 error:")
              .arg(blocked);
    EXPECT_TRUE(loggedLines().at(0).contains(eventPrefix)) << loggedLines().at(0).toStdString();
    EXPECT_TRUE(loggedLines().at(0).endsWith(QLatin1Char('\n') + eventError)) << loggedLines().at(0).toStdString();
    EXPECT_TRUE(loggedLines().at(1).contains(QStringLiteral("] WBRKTodoManager,saveToIcsFile:withTasks:andProId: error when writingToFile:")))
        << loggedLines().at(1).toStdString();
    EXPECT_TRUE(loggedLines().at(1).endsWith(QLatin1Char('\n') + taskError)) << loggedLines().at(1).toStdString();
    QString none = QStringLiteral("untouched");
    EXPECT_TRUE(events.saveToIcsFile(dir.filePath(QStringLiteral("out.ics")), {}, {}, &none));
    EXPECT_EQ(none, QStringLiteral("untouched"));
}

// --- Reminders after a suspend ----------------------------------------------------------------

class DueAlarmDelegate : public WBRKAlarmProtocol
{
public:
    void startAlarm(const QVariantMap &) override { ++fired; }
    int fired = 0;
};

TEST_F(CalendarRepairsTest, RemindersDueDuringASuspendFireOnceTheClockIsSeenToJump)
{
    EXPECT_TRUE(WBRKAlarmManager::wallClockJumped(3'600'000, 30'000));
    EXPECT_TRUE(WBRKAlarmManager::wallClockJumped(-600'000, 30'000));
    EXPECT_FALSE(WBRKAlarmManager::wallClockJumped(30'400, 30'000));

    WBRKAlarmManager *manager = WBRKAlarmManager::sharedInstance();
    DueAlarmDelegate delegate;
    qint64 shift = 0;
    manager->removeAllAlarms();
    manager->setClock([&shift] { return QDateTime::currentDateTimeUtc().addMSecs(shift); });
    manager->setDelegate(&delegate);
    manager->checkTomorrow(true);
    const auto restore = qScopeGuard([manager] {
        manager->removeAllAlarms();
        manager->setDelegate(nullptr);
        manager->checkTomorrow(false);
        manager->setClock({});
    });

    WBRKEvent *event = newEvent(QStringLiteral("wake"));
    event->setDtstart(QDateTime::currentDateTimeUtc().addSecs(3 * 3600));
    auto *alarm = insert<WBRKAlarm>(QStringLiteral("Alarm"));
    alarm->setTriggerDateTime(QDateTime::currentDateTimeUtc().addSecs(40 * 60));
    alarm->setEvent(event);
    ASSERT_TRUE(save());
    manager->addAlarm(alarm, false);
    runEventLoop();
    ASSERT_TRUE(manager->hasArmedTimerForUniqueId(alarm->uniqueId()));

    // The machine slept 45 minutes: its timers did not count them.
    shift = 45 * 60 * 1000;
    manager->rearmAll();
    QDeadlineTimer deadline(2000);
    while (delegate.fired == 0 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_EQ(delegate.fired, 1);
}

} // namespace
