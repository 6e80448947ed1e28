// The task entity: stored days, derived display values, the occurrence
// cache and the consistency repairs.

#include "CalDataTestSupport.h"
#include "CalendarFixture.h"

#include "WBRKCalendarConstants.h"

#include "WFKCalendar.h"

#include "platform/foundation/DebugFlag.h"

#include <QScopeGuard>

namespace {

using TodoEntityTest = CalendarFixture;

TEST_F(TodoEntityTest, NewTaskDefaultsAndStoredDays)
{
    DefaultTimeZoneScope zone("Asia/Tokyo");
    auto *task = context->insertNewObject<WBRKTodo>(QStringLiteral("Todo"));
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->uniqueId().size(), 36);
    EXPECT_EQ(task->status().toInt(), int(WBRKStatusNone));
    EXPECT_EQ(task->type(), kWBRKTypeNone);
    EXPECT_TRUE(task->sendInvitation());

    const QTimeZone tokyo("Asia/Tokyo");
    task->setDtstart(QDateTime(QDate(2024, 3, 5), QTime(23, 30), tokyo));
    EXPECT_EQ(task->dtstart(), QDateTime(QDate(2024, 3, 5), QTime(12, 0), QTimeZone::utc()));
    EXPECT_EQ(task->dtstart().toTimeZone(tokyo).date(), QDate(2024, 3, 5));
    task->setValueForKey(QDateTime(QDate(2024, 3, 6), QTime(0, 30), tokyo), QStringLiteral("due"));
    EXPECT_EQ(task->due(), QDateTime(QDate(2024, 3, 6), QTime(12, 0), QTimeZone::utc()));
    task->setDue({});
    EXPECT_FALSE(task->due().isValid());
}

// The projects line of a task is worked out from the project store: a view
// that writes it back is not refused, and the task is left unchanged.
TEST_F(TodoEntityTest, WritingTheProjectsLineBackChangesNothing)
{
    WBRKTodo *task = newTodo();
    task->setSummary(QStringLiteral("Call the builder"));
    ASSERT_TRUE(save());
    QStringList announced;
    QObject::connect(task, &platform::ManagedObject::valueChanged, task,
                     [&announced](const QString &key) { announced.append(key); });
    EXPECT_TRUE(task->setValueForKey(QStringLiteral("Garden (Project)"), QStringLiteral("stepdescription")));
    EXPECT_FALSE(task->hasChanges()) << task->changedValues().keys().join(u',').toStdString();
    EXPECT_TRUE(announced.isEmpty()) << announced.join(u',').toStdString();
    EXPECT_EQ(task->summary(), QStringLiteral("Call the builder"));
}

TEST_F(TodoEntityTest, StoredDaysCopyUnchangedFarEastOfGmt)
{
    // At GMT+14, 12:00 GMT is already the next local day: copying a stored
    // day through the setter must not move it.
    DefaultTimeZoneScope zone("Pacific/Kiritimati");
    auto *task = context->insertNewObject<WBRKTodo>(QStringLiteral("Todo"));
    const QTimeZone kiritimati("Pacific/Kiritimati");
    task->setDue(QDateTime(QDate(2030, 1, 15), QTime(0, 0), kiritimati));
    const QDateTime stored(QDate(2030, 1, 15), QTime(12, 0), QTimeZone::utc());
    ASSERT_EQ(task->due(), stored);
    task->setDue(task->due());
    EXPECT_EQ(task->due(), stored);
    auto *copy = context->insertNewObject<WBRKTodo>(QStringLiteral("Todo"));
    copy->setDtstart(task->due());
    EXPECT_EQ(copy->dtstart(), stored);
}

TEST_F(TodoEntityTest, OverdueAndDurationTables)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const struct
    {
        qint64 hoursBefore;
        int value;
    } overdue[] = { { 50, 2 }, { 30, 1 }, { 20, 0 }, { -30, 0 } };
    for (const auto &row : overdue)
        EXPECT_EQ(WBRKTodo::overdueDays(now.addSecs(-row.hoursBefore * 3600), now), row.value)
            << row.hoursBefore;
    EXPECT_EQ(WBRKTodo::overdueDays({}, now), 0);

    WBRKTodo *task = newTodo();
    const QTimeZone local = WFKCalendar::defaultTimeZone();
    task->setDtstart(QDateTime(QDate(2024, 5, 10), QTime(9, 0), local));
    const struct
    {
        int dueDay;
        int duration;
        QString text;
    } durations[]
        = { { 10, 0, QString() }, { 11, 1, QStringLiteral("1 day") }, { 12, 2, QStringLiteral("2 days") },
              { 9, 0, QString() }, { 8, 1, QStringLiteral("1 day") }, { 7, 2, QStringLiteral("-2 days") } };
    for (const auto &row : durations) {
        task->setDue(QDateTime(QDate(2024, 5, row.dueDay), QTime(9, 0), local));
        EXPECT_EQ(task->duration(), row.duration) << row.dueDay;
        EXPECT_EQ(task->durationAsString(), row.text) << row.dueDay;
    }
    EXPECT_EQ(task->showCategories(), QStringList { QStringLiteral("0") });
}

TEST_F(TodoEntityTest, OccurrenceFindsSourceAndCache)
{
    WBRKTodo *source = newTodo(QStringLiteral("series"));
    source->setRecurrence(QStringLiteral("FREQ=DAILY"));
    WBRKTodo *occurrence = newTodo(QStringLiteral("x"));
    context->assignObjectToPersistentStore(occurrence, memory);
    occurrence->setIsRecurrence(true);
    occurrence->setRecurrenceId(at(2024, 1, 2));
    occurrence->setTodo(source);
    EXPECT_EQ(occurrence->uniqueId(), QStringLiteral("series"));
    EXPECT_EQ(occurrence->todo(), source);
    EXPECT_EQ(source->occurences(), QList<WBRKTodo *> { occurrence });
    EXPECT_TRUE(source->occurences().isEmpty() == false);

    // A cached source id that no longer resolves: the occurrence keeps its
    // id and finds the source again by it.
    occurrence->setSourceObjectID({});
    EXPECT_EQ(occurrence->todo(), source);
    EXPECT_EQ(occurrence->uniqueId(), QStringLiteral("series"));

    // Two stored sources with one id (a file imported twice): one is chosen,
    // the same every time, and the clash is logged.
    WBRKTodo *twin = newTodo(QStringLiteral("series"));
    twin->setRecurrence(QStringLiteral("FREQ=DAILY"));
    occurrence->setSourceObjectID({});
    WBRKTodo *chosen = occurrence->todo();
    ASSERT_NE(chosen, nullptr);
    EXPECT_TRUE(logged(QStringLiteral("several sources")));
    occurrence->setSourceObjectID({});
    EXPECT_EQ(occurrence->todo(), chosen);

    // Cache operations sent to an occurrence change nothing.
    occurrence->addOccurencesObject(source);
    EXPECT_TRUE(logged(QStringLiteral("Adding occurence object to an occurence should not happen!")));
    EXPECT_TRUE(occurrence->occurences().isEmpty());

    // Asking an occurrence for occurrences answers none, and says so in the
    // log only under the debug flag.
    const auto restore = qScopeGuard([] { platform::setDebugEnabled(false); });
    const QString asked = QStringLiteral(
        "-[WBRKTodo occurences] - requesting occurences to an occurence should not happen! receiver:series");
    for (const bool debug : { false, true }) {
        platform::setDebugEnabled(debug);
        loggedLines().clear();
        EXPECT_TRUE(occurrence->occurences().isEmpty()) << debug;
        EXPECT_EQ(logged(asked), debug) << loggedLines().join(u'|').toStdString();
    }
}

// A source that turns into a fault forgets the occurrences it had found:
// one made since is seen on the next question.
TEST_F(TodoEntityTest, AFaultForgetsTheOccurrencesItFound)
{
    WBRKTodo *source = newTodo(QStringLiteral("series"));
    source->setRecurrence(QStringLiteral("FREQ=DAILY"));
    ASSERT_TRUE(save());
    const auto occurrenceOn = [this](int day) {
        WBRKTodo *occurrence = newTodo(QStringLiteral("series"));
        context->assignObjectToPersistentStore(occurrence, memory);
        occurrence->setIsRecurrence(true);
        occurrence->setRecurrenceId(at(2024, 1, day));
        return occurrence;
    };
    WBRKTodo *first = occurrenceOn(2);
    EXPECT_EQ(source->madeOccurences(), QList<WBRKTodo *> { first });
    WBRKTodo *second = occurrenceOn(3);
    ASSERT_EQ(source->madeOccurences(), QList<WBRKTodo *> { first });

    context->refreshObject(source, false);
    const QList<WBRKTodo *> found = source->madeOccurences();
    EXPECT_EQ(found.size(), 2);
    EXPECT_TRUE(found.contains(first) && found.contains(second));
}

// What a view bound to a derived value of a task follows: the task's own
// table, and nothing for any other key (the calendar element's included).
TEST_F(TodoEntityTest, DerivedValuesFollowOnlyTheirOwnKeys)
{
    const QSet<QString> rule { QStringLiteral("recurrence"), QStringLiteral("isRecurrence"),
        QStringLiteral("hasRecurrenceRule"), QStringLiteral("isInfiniteRecurrenceRule"),
        QStringLiteral("isIcsDetached") };
    const struct
    {
        const char *key;
        QSet<QString> affecting;
    } rows[] = {
        { "durationAsString", { QStringLiteral("due"), QStringLiteral("dtstart") } },
        { "stepdescription", { QStringLiteral("dtstamp") } },
        { "beforedue", { QStringLiteral("due") } },
        { "beforedueValue", { QStringLiteral("due") } },
        { "showRecurrence", rule },
        { "recurrenceOrInvitationImage", rule },
        { "hasNote", { QStringLiteral("note") } },
        { "duration", {} },
        { "summary", {} },
        { "primaryCategory", {} },
    };
    for (const auto &row : rows)
        EXPECT_EQ(WBRKTodo::keyPathsForValuesAffectingValueForKey(QLatin1String(row.key)), row.affecting)
            << row.key;

    // Changing the due day announces the values made from it, once each.
    WBRKTodo *task = newTodo();
    QStringList announced;
    QObject::connect(task, &platform::ManagedObject::valueChanged, task,
        [&announced](const QString &key) { announced.append(key); });
    task->setDue(QDateTime(QDate(2024, 5, 10), QTime(9, 0), WFKCalendar::defaultTimeZone()));
    for (const char *derived : { "durationAsString", "beforedue", "beforedueValue" })
        EXPECT_EQ(announced.count(QLatin1String(derived)), 1) << derived;
    EXPECT_FALSE(announced.contains(QStringLiteral("hasNote")));
}

// A source keeps its detached occurrences in the stored "recurtodos" and
// its generated ones in the occurrence cache; each list, one at a time or
// several together, goes where its kind belongs.
TEST_F(TodoEntityTest, RecurtodosGoWhereTheirKindIsKept)
{
    WBRKTodo *source = newTodo(QStringLiteral("series"));
    source->setRecurrence(QStringLiteral("FREQ=DAILY"));
    const auto occurrence = [this](int day, bool detached) {
        WBRKTodo *task = newTodo(detached ? QStringLiteral("own-%1").arg(day) : QStringLiteral("series"));
        if (!detached)
            context->assignObjectToPersistentStore(task, memory);
        task->setIsRecurrence(true);
        task->setIsIcsDetached(detached);
        task->setRecurrenceId(at(2024, 1, day));
        return task;
    };
    // Filled before the generated one exists, so what is in it is what was added.
    ASSERT_TRUE(source->madeOccurences().isEmpty());
    WBRKTodo *detached = occurrence(2, true);
    WBRKTodo *generated = occurrence(3, false);

    for (const bool together : { false, true }) {
        SCOPED_TRACE(together ? "as a list" : "one by one");
        if (together) {
            source->addRecurtodos({ detached, generated });
        } else {
            source->addRecurtodosObject(detached);
            source->addRecurtodosObject(generated);
        }
        EXPECT_EQ(source->recurtodos(), QList<WBRKTodo *> { detached });
        EXPECT_EQ(detached->todo(), source);
        EXPECT_EQ(source->madeOccurences(), QList<WBRKTodo *> { generated });

        if (together) {
            source->removeRecurtodos({ detached, generated });
        } else {
            source->removeRecurtodosObject(detached);
            source->removeRecurtodosObject(generated);
        }
        EXPECT_TRUE(source->recurtodos().isEmpty());
        EXPECT_EQ(detached->todo(), nullptr);
        EXPECT_TRUE(source->madeOccurences().isEmpty());
    }
}

TEST_F(TodoEntityTest, ConsistencyRepairsByFixMode)
{
    const auto orphan = [this]() {
        WBRKTodo *occurrence = newTodo(QStringLiteral("lost"));
        context->assignObjectToPersistentStore(occurrence, memory);
        occurrence->setIsRecurrence(true);
        occurrence->setRecurrenceId(at(2024, 1, 2));
        return occurrence;
    };
    // Check only: nothing logged, nothing deleted; a completed task still
    // gets its completion date.
    WBRKTodo *checked = orphan();
    checked->setStatus(int(WBRKStatusCompleted));
    checked->setDtstamp(QDateTime(QDate(2024, 2, 5), QTime(10, 0), WFKCalendar::defaultTimeZone()));
    loggedLines().clear();
    checked->validateConsistency(nullptr, -1);
    EXPECT_FALSE(isGone(checked));
    EXPECT_EQ(checked->completedDate(), QDateTime(QDate(2024, 2, 5), QTime(12, 0), QTimeZone::utc()));
    EXPECT_TRUE(loggedLines().isEmpty());

    checked->validateConsistency(nullptr, 2);
    EXPECT_TRUE(isGone(checked));
    EXPECT_TRUE(
        logged(QStringLiteral("must have a non-nil source!, the occurence will be deleted immediately!")));

    WBRKTodo *later = orphan();
    later->validateConsistency(nullptr, 3);
    EXPECT_FALSE(isGone(later));
    EXPECT_TRUE(logged(QStringLiteral("must have a non-nil source!, the occurence will be deleted after delay:0.0 !")));
    runEventLoop();
    EXPECT_TRUE(isGone(later));

    // An occurrence of itself: its message has no space before the last "!".
    WBRKTodo *selfSourced = newTodo(QStringLiteral("self"));
    selfSourced->setIsRecurrence(true);
    selfSourced->setIsIcsDetached(true);
    selfSourced->setRecurrenceId(at(2024, 1, 3));
    selfSourced->setTodo(selfSourced);
    selfSourced->validateConsistency(nullptr, 3);
    EXPECT_TRUE(logged(QStringLiteral("uses self as source!, the occurence will be deleted after delay:0.0!")));
    runEventLoop();
    EXPECT_TRUE(isGone(selfSourced));

    WBRKTodo *done = newTodo(QStringLiteral("done"));
    done->setStatus(int(WBRKStatusCompleted));
    done->setDtstamp(QDateTime(QDate(2024, 2, 3), QTime(10, 0), WFKCalendar::defaultTimeZone()));
    done->validateConsistency(nullptr, 2);
    EXPECT_EQ(done->completedDate(), QDateTime(QDate(2024, 2, 3), QTime(12, 0), QTimeZone::utc()));
}

} // namespace
