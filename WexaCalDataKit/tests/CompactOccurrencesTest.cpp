// Generated occurrences in compact form: the rows the expansion writes, the
// range question answered from them, and the whole events made on demand,
// checked against the full form, which makes every occurrence as an event.

#include "CalDataTestSupport.h"

#include "WBRKAlarm.h"
#include "WBRKCalendarConstants.h"
#include "WBRKDate.h"
#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKOccurrenceTable.h"

#include "platform/objectstore/FetchRequest.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <tuple>

namespace {

using Form = WBRKEventManager::OccurrenceForm;

QDateTime inUtc(int y, int mo, int d, int h, int mi = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi), QTimeZone::utc());
}

// One store of either form with the few ways of filling it the cases need.
struct Store
{
    explicit Store(Form form, const QString &path = {})
        : manager(std::make_unique<WBRKEventManager>(path, WBRKDayWindows::noExpansion(), form))
    { }
    explicit Store(std::unique_ptr<WBRKEventManager> opened)
        : manager(std::move(opened))
    { }

    WBRKEvent *event(const QString &uid, const QDateTime &start, qint64 seconds, const QString &rule = {})
    {
        auto *context = manager->managedObjectContext();
        auto *event = context->insertNewObject<WBRKEvent>(QStringLiteral("Event"));
        context->assignObjectToPersistentStore(event, manager->primaryStore());
        event->setUniqueId(uid);
        event->setSummary(uid);
        event->setLocation(QStringLiteral("Room 4"));
        event->setDtstartInstant(start, start.timeZone(), false);
        event->setDtendInstant(start.addSecs(seconds), start.timeZone(), false);
        event->setRecurrence(rule);
        event->setHasRecurrenceRule(WBRKCalendarElement::isRuleSet(rule));
        event->setIsInfiniteRecurrenceRule(WBRKCalendarElement::isRuleInfinite(rule));
        return event;
    }

    void exdate(WBRKEvent *event, const QDateTime &date)
    {
        auto *context = manager->managedObjectContext();
        auto *x = context->insertNewObject<WBRKDate>(QStringLiteral("ExDate"));
        context->assignObjectToPersistentStore(x, manager->primaryStore());
        x->setDate(date);
        event->addExdatesObject(x);
    }

    void alarm(WBRKEvent *event, const QString &trigger)
    {
        auto *context = manager->managedObjectContext();
        auto *alarm = context->insertNewObject<WBRKAlarm>(QStringLiteral("Alarm"));
        context->assignObjectToPersistentStore(alarm, manager->primaryStore());
        alarm->setMode(int(WBRKAlarmModeDisplay));
        alarm->setTriggerDuration(trigger);
        event->addAlarmsObject(alarm);
    }

    std::unique_ptr<WBRKEventManager> manager;
};

// What a view reads of an event, to compare the two forms.
struct Seen
{
    QString summary;
    QString location;
    QDateTime start;
    QDateTime end;
    QDateTime recurrenceId;
    QString zone;
    bool isRecurrence = false;
    QString sourceUid;
    friend bool operator==(const Seen &, const Seen &) = default;
};

void PrintTo(const Seen &s, std::ostream *os)
{
    *os << qPrintable(s.summary) << " " << qPrintable(s.start.toString(Qt::ISODate)) << " - "
        << qPrintable(s.end.toString(Qt::ISODate)) << " rid "
        << qPrintable(s.recurrenceId.toString(Qt::ISODate)) << " " << qPrintable(s.zone);
}

QList<Seen> seen(const QList<WBRKEvent *> &events)
{
    QList<Seen> result;
    for (const WBRKEvent *e : events) {
        result.append({ e->summary(), e->location(), e->dtstart().toUTC(), e->dtend().toUTC(),
            e->recurrenceId().toUTC(), e->dtstartTimezone(), e->isRecurrence(),
            e->event() ? e->event()->uniqueId() : QString() });
    }
    return result;
}

// Fills a store of either form with the same calendar and expands it over
// March 2024: single events, an all-day one, recurring sources in a zone and
// in UTC, an exception date, an RDATE and an invitation.
void fill(Store &store, const WBRKDayWindows &windows)
{
    store.event(QStringLiteral("single"), paris(2024, 3, 12, 14), 1800);
    store.event(QStringLiteral("before"), paris(2024, 2, 1, 14), 1800);
    store.event(QStringLiteral("across"), paris(2024, 2, 28, 9), 3 * 86400);
    WBRKEvent *daily = store.event(
        QStringLiteral("daily"), paris(2024, 3, 25, 9), 3600, QStringLiteral("FREQ=DAILY;COUNT=10"));
    store.exdate(daily, paris(2024, 3, 27, 9));
    WBRKEvent *weekly = store.event(
        QStringLiteral("weekly"), inUtc(2024, 3, 4, 8), 5400, QStringLiteral("FREQ=WEEKLY;BYDAY=MO,TH"));
    WBRKEvent *monthly = store.event(
        QStringLiteral("monthly"), paris(2024, 1, 15, 18), 600, QStringLiteral("FREQ=MONTHLY;COUNT=6"));
    monthly->setRdates({ inUtc(2024, 3, 20, 17) });
    WBRKEvent *invitation = store.event(
        QStringLiteral("invitation"), paris(2024, 3, 1, 11), 3600, QStringLiteral("FREQ=WEEKLY;COUNT=3"));
    invitation->setIsInvitation(true);
    for (WBRKEvent *source : { daily, weekly, monthly, invitation })
        store.manager->resetRecurrenceForEvent(
            source, { .type = source->isInvitation() ? 3 : 1, .isaNewSource = true, .windows = windows });
}

const WBRKDayWindows &march()
{
    static const WBRKDayWindows windows
        = WBRKDayWindows::between({ { inUtc(2024, 3, 1, 0), inUtc(2024, 3, 31, 23, 59) } });
    return windows;
}

// The same store written by `write` twice in `dir`, then opened over March
// in the full form (first) and in the compact form (second).
std::pair<Store, Store> openedInBothForms(const QTemporaryDir &dir, const std::function<bool(const QString &)> &write)
{
    const QString fullPath = dir.filePath(QStringLiteral("full.coredata"));
    const QString compactPath = dir.filePath(QStringLiteral("compact.coredata"));
    EXPECT_TRUE(write(fullPath));
    EXPECT_TRUE(write(compactPath));
    return { Store(std::make_unique<WBRKEventManager>(fullPath, march(), Form::Full)),
        Store(std::make_unique<WBRKEventManager>(compactPath, march(), Form::Compact)) };
}

// The alarms of the occurrences made so far.
qsizetype alarmsInMemory(Store &s)
{
    platform::FetchRequest request(QStringLiteral("Alarm"));
    request.affectedStores = { s.manager->inMemoryStore() };
    return s.manager->managedObjectContext()->executeFetchRequest(request).size();
}

// Occurrences as "source@start".
QStringList occurrenceRows(const QList<WBRKOccurrence> &found)
{
    QStringList result;
    for (const WBRKOccurrence &o : found)
        result << static_cast<WBRKEvent *>(o.source)->summary() + QLatin1Char('@') + o.startDate().toString(Qt::ISODate);
    return result;
}

} // namespace

// Both forms answer the range question with the same rows and, asked for
// events, the same events: the compact one makes them only then.
TEST(CompactOccurrencesTest, CompactFormAnswersAsTheFullForm)
{
    Store full(Form::Full);
    Store compact(Form::Compact);
    fill(full, march());
    fill(compact, march());
    // The compact expansion made no event; the full one made each.
    EXPECT_EQ(compact.manager->findSourceEventWithUniqueId(QStringLiteral("daily"))->madeOccurences().size(), 0);
    EXPECT_EQ(full.manager->findSourceEventWithUniqueId(QStringLiteral("daily"))->madeOccurences().size(), 6);
    EXPECT_EQ(compact.manager->occurrenceTable().rowCount(), full.manager->occurrenceTable().rowCount());

    struct Range
    {
        const char *name;
        QDateTime left;
        QDateTime right;
    };
    const std::vector<Range> ranges = {
        { "whole month", inUtc(2024, 3, 1, 0), inUtc(2024, 3, 31, 23, 59) },
        { "one day", inUtc(2024, 3, 12, 0), inUtc(2024, 3, 12, 23, 59) },
        // The daily 09:00 Paris (08:00 UTC) instance of the 26th ends at
        // 09:00 UTC: a range from that instant still holds it.
        { "end on the left edge", inUtc(2024, 3, 26, 9), inUtc(2024, 3, 26, 12) },
        { "start on the right edge", inUtc(2024, 3, 25, 6), inUtc(2024, 3, 25, 8) },
        { "empty evening", inUtc(2024, 3, 12, 20), inUtc(2024, 3, 12, 22) },
    };
    for (const Range &r : ranges) {
        SCOPED_TRACE(r.name);
        const QList<WBRKOccurrence> rows = compact.manager->occurrencesBetween(r.left, r.right);
        const QList<WBRKOccurrence> fullRows = full.manager->occurrencesBetween(r.left, r.right);
        ASSERT_EQ(rows.size(), fullRows.size());
        for (qsizetype i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].start, fullRows[i].start);
            EXPECT_EQ(rows[i].end, fullRows[i].end);
            EXPECT_EQ(rows[i].flags, fullRows[i].flags);
            EXPECT_LE(rows[i].start, r.right.toMSecsSinceEpoch());
            EXPECT_GE(rows[i].end, r.left.toMSecsSinceEpoch());
            if (i > 0) {
                EXPECT_LE(rows[i - 1].start, rows[i].start);
            }
        }
        EXPECT_EQ(seen(compact.manager->eventsBetween(r.left, r.right)),
            seen(full.manager->eventsBetween(r.left, r.right)));
    }

    const auto uids = [](const QList<WBRKEvent *> &events) {
        QStringList result;
        for (const WBRKEvent *e : events)
            result.append(e->summary());
        return result;
    };
    EXPECT_EQ(uids(compact.manager->eventsBetween(inUtc(2024, 3, 1, 0), inUtc(2024, 3, 1, 23, 59))),
        (QStringList { QStringLiteral("across"), QStringLiteral("invitation") }));
    EXPECT_TRUE(compact.manager->eventsBetween(inUtc(2024, 3, 12, 20), inUtc(2024, 3, 12, 22)).isEmpty());
}

// The questions callers asked of the full form before the compact one
// existed get the same answers from it: the events they name are made then.
TEST(CompactOccurrencesTest, StoreQueriesAnswerAsTheFullForm)
{
    Store full(Form::Full);
    Store compact(Form::Compact);
    fill(full, march());
    fill(compact, march());
    const auto sorted = [](QList<Seen> list) {
        std::sort(list.begin(), list.end(), [](const Seen &a, const Seen &b) {
            return std::tie(a.start, a.summary, a.isRecurrence) < std::tie(b.start, b.summary, b.isRecurrence);
        });
        return list;
    };
    const auto fromSet = [](const QSet<WBRKEvent *> &set) { return QList<WBRKEvent *>(set.cbegin(), set.cend()); };
    struct Question
    {
        const char *name;
        std::function<QList<WBRKEvent *>(WBRKEventManager &)> ask;
    };
    const Question questions[] = {
        { "occurrences of a uid", [](WBRKEventManager &m) { return m.findOccurencesEventWithUniqueId(QStringLiteral("daily")); } },
        { "a source's occurrences",
            [](WBRKEventManager &m) { return m.findSourceEventWithUniqueId(QStringLiteral("weekly"))->occurences(); } },
        { "uncompleted by start",
            [&](WBRKEventManager &m) {
                return fromSet(m.findUncompletedEventsFromStartDate(inUtc(2024, 3, 10, 0), inUtc(2024, 3, 20, 0)));
            } },
        { "uncompleted by end",
            [&](WBRKEventManager &m) {
                return fromSet(m.findUncompletedEventsFromDueDate(inUtc(2024, 3, 10, 0), inUtc(2024, 3, 20, 0)));
            } },
        { "invitations", [](WBRKEventManager &m) { return m.findAllInvitEvents(); } },
        { "all events", [](WBRKEventManager &m) { return m.findAllEvents(); } },
    };
    for (const Question &q : questions) {
        SCOPED_TRACE(q.name);
        const QList<Seen> expected = sorted(seen(q.ask(*full.manager)));
        EXPECT_FALSE(expected.isEmpty());
        EXPECT_EQ(sorted(seen(q.ask(*compact.manager))), expected);
    }
}

// What the compact form makes on demand is a whole generated occurrence,
// made once, linked to its source, carrying the invitation and the RDATE
// instance like the full form.
TEST(CompactOccurrencesTest, EventsAreMadeOnceOnDemand)
{
    Store store(Form::Compact);
    fill(store, march());
    WBRKEvent *monthly = store.manager->findSourceEventWithUniqueId(QStringLiteral("monthly"));
    ASSERT_TRUE(monthly);
    const QList<WBRKOccurrence> rows = store.manager->occurrenceTable().rowsOf(monthly);
    // 15 March and the RDATE of 20 March; the other months lie outside the
    // window.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[1].startDate(), inUtc(2024, 3, 20, 17));
    EXPECT_TRUE(monthly->madeOccurences().isEmpty());

    WBRKEvent *made = store.manager->eventForOccurrence(rows[0]);
    ASSERT_TRUE(made);
    EXPECT_EQ(made, store.manager->eventForOccurrence(rows[0]));
    EXPECT_EQ(made->event(), monthly);
    EXPECT_TRUE(made->isRecurrence());
    EXPECT_EQ(made->recurrenceId(), paris(2024, 3, 15, 18));
    EXPECT_EQ(made->dtstart(), paris(2024, 3, 15, 18));
    EXPECT_EQ(made->dtend(), paris(2024, 3, 15, 18, 10));
    EXPECT_EQ(made->dtstartTimezone(), QStringLiteral("Europe/Paris"));
    EXPECT_EQ(monthly->madeOccurences(), QList<WBRKEvent *> { made });

    for (const WBRKOccurrence &row :
        store.manager->occurrencesBetween(inUtc(2024, 3, 1, 0), inUtc(2024, 3, 31, 0))) {
        if (row.source->uniqueId() == QStringLiteral("invitation")) {
            EXPECT_TRUE(row.flags & WBRKOccurrence::Invitation);
            EXPECT_TRUE(store.manager->eventForOccurrence(row)->isInvitation());
        }
    }

    // Expanding again keeps the made event and makes no second one.
    store.manager->resetRecurrenceForEvent(monthly, { .windows = march() });
    EXPECT_EQ(monthly->madeOccurences(), QList<WBRKEvent *> { made });
    EXPECT_FALSE(made->isDeleted());
    EXPECT_EQ(store.manager->eventForOccurrence(store.manager->occurrenceTable().rowsOf(monthly)[0]), made);

    // Asking for every occurrence makes the rest, once.
    EXPECT_EQ(store.manager->findOccurencesEventWithUniqueId(QStringLiteral("monthly")).size(), 2);
    const QList<WBRKEvent *> all = monthly->occurences();
    ASSERT_EQ(all.size(), 2);
    EXPECT_TRUE(all.contains(made));
    EXPECT_EQ(monthly->occurences().size(), 2);
}

// A changed rule replaces a source's rows, an emptied one removes them, and a
// deleted source's rows are not answered.
TEST(CompactOccurrencesTest, RowsFollowTheirSource)
{
    for (const Form form : { Form::Full, Form::Compact }) {
        SCOPED_TRACE(form == Form::Full ? "full" : "compact");
        Store store(form);
        WBRKEvent *daily = store.event(
            QStringLiteral("daily"), inUtc(2024, 3, 4, 9), 3600, QStringLiteral("FREQ=DAILY;COUNT=5"));
        store.manager->resetRecurrenceForEvent(daily, { .isaNewSource = true, .windows = march() });
        EXPECT_EQ(store.manager->occurrenceTable().rowsOf(daily).size(), 5);

        daily->setRecurrence(QStringLiteral("FREQ=DAILY;COUNT=2"));
        store.manager->resetRecurrenceForEvent(daily, { .windows = march() });
        EXPECT_EQ(store.manager->occurrencesBetween(inUtc(2024, 3, 1, 0), inUtc(2024, 3, 31, 0)).size(), 2);

        store.exdate(daily, inUtc(2024, 3, 5, 9));
        store.manager->resetRecurrenceForEvent(daily, { .windows = march() });
        QStringList starts;
        for (const WBRKOccurrence &row :
            store.manager->occurrencesBetween(inUtc(2024, 3, 1, 0), inUtc(2024, 3, 31, 0)))
            starts.append(row.startDate().toUTC().toString(Qt::ISODate));
        EXPECT_EQ(starts, QStringList { QStringLiteral("2024-03-04T09:00:00Z") });

        // What reading a file without a rule writes.
        daily->setRecurrence(QStringLiteral("FREQ=NONE"));
        store.manager->resetRecurrenceForEvent(daily, { .windows = march() });
        EXPECT_EQ(store.manager->occurrenceTable().rowCount(), 0);

        // The exception date still stands.
        daily->setRecurrence(QStringLiteral("FREQ=DAILY;COUNT=3"));
        store.manager->resetRecurrenceForEvent(daily, { .windows = march() });
        EXPECT_EQ(store.manager->occurrenceTable().rowCount(), 2);
        store.manager->managedObjectContext()->deleteObject(daily);
        EXPECT_EQ(store.manager->occurrenceTable().rowCount(), 0);
        EXPECT_TRUE(store.manager->occurrencesBetween(inUtc(2024, 3, 1, 0), inUtc(2024, 3, 31, 0)).isEmpty());
    }
}

// A detached occurrence stands in place of its generated one and is
// answered as the stored event it is: at once (as when an invitation answer
// detaches it) and after the series is expanded again.
TEST(CompactOccurrencesTest, DetachedOccurrenceStandsInPlace)
{
    Store store(Form::Compact);
    WBRKEvent *daily = store.event(
        QStringLiteral("daily"), inUtc(2024, 3, 4, 9), 3600, QStringLiteral("FREQ=DAILY;COUNT=3"));
    store.manager->resetRecurrenceForEvent(daily, { .isaNewSource = true, .windows = march() });
    const QList<WBRKOccurrence> rows = store.manager->occurrenceTable().rowsOf(daily);
    ASSERT_EQ(rows.size(), 3);
    WBRKEvent *detached = store.manager->detachFromSource(store.manager->eventForOccurrence(rows[1]));
    ASSERT_TRUE(detached);
    detached->setDtstart(inUtc(2024, 3, 5, 15));
    detached->setDtend(inUtc(2024, 3, 5, 16));

    for (const bool expandedAgain : { false, true }) {
        SCOPED_TRACE(expandedAgain ? "after the series is expanded again" : "at once");
        if (expandedAgain)
            store.manager->resetRecurrenceForEvent(daily, { .windows = march() });
        const QList<WBRKOccurrence> found
            = store.manager->occurrencesBetween(inUtc(2024, 3, 1, 0), inUtc(2024, 3, 31, 0));
        QStringList starts;
        for (const WBRKOccurrence &row : found)
            starts.append(row.startDate().toUTC().toString(Qt::ISODate));
        ASSERT_EQ(starts,
            (QStringList { QStringLiteral("2024-03-04T09:00:00Z"), QStringLiteral("2024-03-05T15:00:00Z"),
                QStringLiteral("2024-03-06T09:00:00Z") }));
        EXPECT_EQ(found[1].source, detached);
        EXPECT_TRUE(found[1].flags & WBRKOccurrence::Detached);
        EXPECT_EQ(store.manager->eventForOccurrence(found[1]), detached);
        EXPECT_EQ(store.manager->occurrenceTable().rowsOf(daily).size(), 2);
    }
}

// Alarms need whole events to be scheduled: a source whose alarms are
// managed has its occurrences made by the expansion in either form.
TEST(CompactOccurrencesTest, ManagedAlarmsMakeTheirEvents)
{
    Store store(Form::Compact);
    store.manager->setShouldManageAlarms(true);
    WBRKEvent *withAlarm = store.event(
        QStringLiteral("alarmed"), inUtc(2024, 3, 4, 9), 3600, QStringLiteral("FREQ=DAILY;COUNT=3"));
    store.alarm(withAlarm, QStringLiteral("-PT15M"));
    WBRKEvent *quiet = store.event(
        QStringLiteral("quiet"), inUtc(2024, 3, 4, 9), 3600, QStringLiteral("FREQ=DAILY;COUNT=3"));
    store.manager->resetRecurrenceForEvent(withAlarm, { .isaNewSource = true, .windows = march() });
    store.manager->resetRecurrenceForEvent(quiet, { .isaNewSource = true, .windows = march() });
    EXPECT_EQ(withAlarm->occurences().size(), 3);
    for (const WBRKEvent *occurrence : withAlarm->occurences())
        EXPECT_EQ(occurrence->alarms().size(), 1);
    EXPECT_TRUE(quiet->madeOccurences().isEmpty());
    EXPECT_EQ(store.manager->occurrenceTable().rowCount(), 6);
}

// The table alone: a long row that starts before the range is found, rows of
// a removed source are not, and its slot serves the next source.
TEST(CompactOccurrencesTest, TableRangeEdges)
{
    Store store(Form::Compact);
    WBRKEvent *a = store.event(QStringLiteral("a"), inUtc(2024, 3, 1, 0), 60);
    WBRKEvent *b = store.event(QStringLiteral("b"), inUtc(2024, 3, 1, 0), 60);
    WBRKOccurrenceTable table;
    const qint64 day = 86400000;
    const qint64 t0 = inUtc(2024, 3, 1, 0).toMSecsSinceEpoch();
    table.setRows(a, { { t0 + 10 * day, t0 + 10 * day, 0 }, { t0, t0 + 20 * day, WBRKOccurrence::AllDay } });
    table.setRows(b, { { t0 + 5 * day, t0 + 5 * day + 3600000, 0 } });

    const auto starts = [&](qint64 left, qint64 right) {
        QList<qint64> result;
        for (const WBRKOccurrence &o : table.between(left, right))
            result.append((o.start - t0) / day);
        return result;
    };
    EXPECT_EQ(starts(t0 + 15 * day, t0 + 16 * day), QList<qint64> { 0 });
    EXPECT_EQ(starts(t0 + 5 * day, t0 + 10 * day), (QList<qint64> { 0, 5, 10 }));
    EXPECT_EQ(starts(t0 + 21 * day, t0 + 30 * day), QList<qint64> {});
    EXPECT_EQ(starts(t0 + 10 * day, t0 + 5 * day), QList<qint64> {});

    table.removeSource(a);
    EXPECT_EQ(starts(t0, t0 + 30 * day), QList<qint64> { 5 });
    WBRKEvent *c = store.event(QStringLiteral("c"), inUtc(2024, 3, 1, 0), 60);
    table.setRows(c, { { t0 + 7 * day, t0 + 7 * day, 0 } });
    EXPECT_EQ(starts(t0, t0 + 30 * day), (QList<qint64> { 5, 7 }));
    EXPECT_EQ(table.rowsOf(a).size(), 0);
    EXPECT_EQ(table.rowCount(), 2);
}

// A store file opened in the compact form expands its series within the
// windows it is opened with into rows alone.
TEST(CompactOccurrencesTest, OpeningExpandsIntoRows)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Events.coredata"));
    {
        auto manager = std::make_unique<WBRKEventManager>(path, WBRKDayWindows::noExpansion());
        auto *context = manager->managedObjectContext();
        auto *event = context->insertNewObject<WBRKEvent>(QStringLiteral("Event"));
        context->assignObjectToPersistentStore(event, manager->primaryStore());
        event->setUniqueId(QStringLiteral("weekly"));
        event->setDtstartInstant(inUtc(2024, 3, 4, 9), QTimeZone::utc(), false);
        event->setDtendInstant(inUtc(2024, 3, 4, 10), QTimeZone::utc(), false);
        event->setRecurrence(QStringLiteral("FREQ=WEEKLY;COUNT=10"));
        event->setHasRecurrenceRule(true);
        ASSERT_TRUE(manager->saveToArchive());
    }
    WBRKEventManager manager(path, march(), Form::Compact);
    ASSERT_TRUE(manager.isOpen());
    const QList<WBRKOccurrence> rows
        = manager.occurrencesBetween(inUtc(2024, 3, 1, 0), inUtc(2024, 3, 31, 23, 59));
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[3].startDate(), inUtc(2024, 3, 25, 9));
    EXPECT_TRUE(manager.findSourceEventWithUniqueId(QStringLiteral("weekly"))->madeOccurences().isEmpty());
    EXPECT_EQ(manager.eventsBetween(inUtc(2024, 3, 25, 0), inUtc(2024, 3, 25, 23, 59)).size(), 1);
}

// A store opened with windows in compact form expands only the sources whose
// occurrences carry alarms; the others wait for the first question about
// occurrences. Whichever reader comes first gets what the full form, which
// expands every source while opening, answers; the occurrences' alarms are
// in the store from the opening on.
TEST(CompactOccurrencesTest, FirstReaderGetsWhatOpeningLeftToExpand)
{
    const auto write = [](const QString &path) {
        Store store(Form::Compact, path);
        store.event(QStringLiteral("single"), paris(2024, 3, 12, 14), 1800);
        WBRKEvent *weekly = store.event(
            QStringLiteral("weekly"), inUtc(2024, 3, 4, 9), 3600, QStringLiteral("FREQ=WEEKLY;COUNT=10"));
        store.exdate(weekly, inUtc(2024, 3, 11, 9));
        store.event(QStringLiteral("endless"), paris(2024, 2, 20, 8), 1800, QStringLiteral("FREQ=DAILY;INTERVAL=4"));
        WBRKEvent *alarmed = store.event(
            QStringLiteral("alarmed"), inUtc(2024, 3, 5, 7), 600, QStringLiteral("FREQ=WEEKLY;COUNT=6"));
        store.alarm(alarmed, QStringLiteral("-PT10M"));
        return store.manager->saveToArchive();
    };
    const auto describe = [](const QList<WBRKEvent *> &events) {
        QStringList result;
        for (const WBRKEvent *e : events)
            result << e->summary() + QLatin1Char('@') + e->dtstart().toUTC().toString(Qt::ISODate);
        result.sort();
        return result;
    };
    const auto rows = occurrenceRows;
    const QDateTime first = inUtc(2024, 3, 1, 0);
    const QDateTime last = inUtc(2024, 3, 31, 23, 59);
    struct Reader
    {
        const char *name;
        std::function<QStringList(Store &)> read;
    };
    const std::vector<Reader> readers = {
        { "range", [&](Store &s) { return rows(s.manager->occurrencesBetween(first, last)); } },
        { "events of a day",
            [&](Store &s) { return describe(s.manager->eventsBetween(inUtc(2024, 3, 18, 0), inUtc(2024, 3, 18, 23))); } },
        { "a source's occurrences",
            [&](Store &s) {
                return describe(s.manager->findSourceEventWithUniqueId(QStringLiteral("weekly"))->occurences());
            } },
        { "occurrences by unique id",
            [&](Store &s) {
                return describe(s.manager->findOccurencesEventWithUniqueId(QStringLiteral("endless")));
            } },
        { "every event", [&](Store &s) { return describe(s.manager->findAllEvents()); } },
        { "uncompleted in a week",
            [&](Store &s) {
                const QSet<WBRKEvent *> found
                    = s.manager->findUncompletedEventsFromStartDate(inUtc(2024, 3, 11, 0), inUtc(2024, 3, 17, 23));
                return describe(QList<WBRKEvent *>(found.cbegin(), found.cend()));
            } },
        // A source expanded again over another window keeps what opening
        // expanded of it.
        { "another window first",
            [&](Store &s) {
                WBRKEvent *weekly = s.manager->findSourceEventWithUniqueId(QStringLiteral("weekly"));
                s.manager->resetRecurrenceForEvent(weekly,
                    { .updateNotNewOccurences = false,
                        .windows
                        = WBRKDayWindows::between({ { inUtc(2024, 4, 1, 0), inUtc(2024, 4, 30, 23) } }) });
                return rows(s.manager->occurrencesBetween(first, inUtc(2024, 4, 30, 23)));
            } },
        // The events opening made for a source with alarms are those a new
        // expansion keeps, not made twice.
        { "a source with alarms expanded again",
            [&](Store &s) {
                WBRKEvent *alarmed = s.manager->findSourceEventWithUniqueId(QStringLiteral("alarmed"));
                s.manager->resetRecurrenceForEvent(alarmed,
                    { .windows
                        = WBRKDayWindows::between({ { inUtc(2024, 3, 10, 0), inUtc(2024, 4, 30, 23) } }) });
                QStringList answer = describe(alarmed->occurences());
                EXPECT_EQ(QStringList(answer).removeDuplicates(), 0);
                for (WBRKEvent *occurrence : alarmed->occurences())
                    answer << QString::number(occurrence->alarms().size());
                return answer;
            } },
        // A source made (and saved) after opening is expanded by whoever
        // made it, once.
        { "a source made after opening",
            [&](Store &s) {
                WBRKEvent *late = s.event(
                    QStringLiteral("late"), inUtc(2024, 3, 6, 10), 1800, QStringLiteral("FREQ=DAILY;COUNT=3"));
                s.alarm(late, QStringLiteral("-PT5M"));
                s.manager->saveToArchive();
                s.manager->occurrencesBetween(first, last);
                s.manager->resetRecurrenceForEvent(late, { .isaNewSource = true, .windows = march() });
                return describe(late->occurences());
            } },
    };
    for (const Reader &reader : readers) {
        SCOPED_TRACE(reader.name);
        QTemporaryDir dir;
        auto [full, compact] = openedInBothForms(dir, write);
        ASSERT_TRUE(compact.manager->isOpen());
        EXPECT_EQ(alarmsInMemory(compact), 4);
        EXPECT_EQ(alarmsInMemory(compact), alarmsInMemory(full));
        const QString answer = reader.read(compact).join(QLatin1Char(' '));
        EXPECT_FALSE(answer.isEmpty());
        EXPECT_EQ(answer.toStdString(), reader.read(full).join(QLatin1Char(' ')).toStdString());
    }
}

// Never-ending series at opening in compact form: one with an alarm is
// expanded at once (its reminders are in the store from the opening on),
// one without waits for the first reader, and one starting after the day
// opening walks to is left as the full form leaves it. Opening reads no
// never-ending source for that; the first reader finds them as the full
// form does.
TEST(CompactOccurrencesTest, NeverEndingSeriesAtOpeningKeepTheirRemindersAndOccurrences)
{
    const auto write = [](const QString &path) {
        Store store(Form::Compact, path);
        WBRKEvent *standUp
            = store.event(QStringLiteral("stand-up"), inUtc(2024, 2, 26, 9), 900, QStringLiteral("FREQ=DAILY"));
        store.alarm(standUp, QStringLiteral("-PT5M"));
        store.event(QStringLiteral("gym"), inUtc(2024, 3, 2, 18), 3600, QStringLiteral("FREQ=WEEKLY"));
        WBRKEvent *later
            = store.event(QStringLiteral("later"), inUtc(2024, 5, 6, 8), 600, QStringLiteral("FREQ=WEEKLY"));
        store.alarm(later, QStringLiteral("-PT5M"));
        return store.manager->saveToArchive();
    };
    const auto rows = [](Store &s) {
        return occurrenceRows(s.manager->occurrencesBetween(inUtc(2024, 3, 1, 0), inUtc(2024, 5, 31, 23)));
    };
    QTemporaryDir dir;
    auto [full, compact] = openedInBothForms(dir, write);
    ASSERT_TRUE(compact.manager->isOpen());
    // March's 31 stand-ups carry their reminders before anything is read.
    EXPECT_EQ(alarmsInMemory(compact), 31);
    EXPECT_EQ(alarmsInMemory(compact), alarmsInMemory(full));
    const QStringList listed = rows(compact);
    EXPECT_TRUE(listed.contains(QStringLiteral("gym@2024-03-09T18:00:00+00:00"))) << listed.join(u' ').toStdString();
    EXPECT_EQ(listed.join(u' ').toStdString(), rows(full).join(u' ').toStdString());
}

// The finite series with alarms are expanded at opening in compact form as
// in the full form, whether they are few (their alarms found by their keys)
// or many (by their events' flags); those without alarms and single events
// are not.
TEST(CompactOccurrencesTest, FiniteSeriesWithAlarmsAreExpandedAtOpeningHoweverMany)
{
    for (const int series : { 3, 501 }) {
        SCOPED_TRACE(series);
        const auto write = [series](const QString &path) {
            Store store(Form::Compact, path);
            for (int i = 0; i < series; ++i) {
                WBRKEvent *daily = store.event(QStringLiteral("daily-%1").arg(i), inUtc(2024, 3, 10, 8).addSecs(60 * i),
                    600, QStringLiteral("FREQ=DAILY;COUNT=2"));
                store.alarm(daily, QStringLiteral("-PT5M"));
            }
            store.event(QStringLiteral("no alarm"), inUtc(2024, 3, 11, 9), 600, QStringLiteral("FREQ=DAILY;COUNT=3"));
            store.alarm(store.event(QStringLiteral("single"), inUtc(2024, 3, 12, 9), 600), QStringLiteral("-PT5M"));
            return store.manager->saveToArchive();
        };
        QTemporaryDir dir;
        auto [full, compact] = openedInBothForms(dir, write);
        ASSERT_TRUE(compact.manager->isOpen());
        EXPECT_EQ(alarmsInMemory(compact), 2 * series);
        EXPECT_EQ(alarmsInMemory(compact), alarmsInMemory(full));
    }
}

// A rule that started long ago, without end or counting its instances, is
// walked only near the window asked for: the instants there are those of
// the whole walk (computed apart with dateutil), and a moved instance from
// before the window stays.
TEST(CompactOccurrencesTest, RulesFromLongAgoExpandOnlyTheirWindow)
{
    struct Case
    {
        const char *rule;
        QDateTime start;
        QDateTime left;
        QDateTime right;
        QStringList expected; // UTC
    };
    const QDateTime longAgo = inUtc(1995, 6, 15, 9, 30);
    const QDateTime berlin(QDate(1998, 1, 5), QTime(9, 0), QTimeZone("Europe/Berlin"));
    const Case cases[] = {
        { "FREQ=SECONDLY;INTERVAL=600", longAgo, inUtc(2026, 3, 2, 0), inUtc(2026, 3, 2, 1),
            { "2026-03-02T00:00:00Z", "2026-03-02T00:10:00Z", "2026-03-02T00:20:00Z", "2026-03-02T00:30:00Z",
                "2026-03-02T00:40:00Z", "2026-03-02T00:50:00Z", "2026-03-02T01:00:00Z" } },
        { "FREQ=MINUTELY;INTERVAL=13", longAgo, inUtc(2026, 3, 2, 0), inUtc(2026, 3, 2, 1),
            { "2026-03-02T00:08:00Z", "2026-03-02T00:21:00Z", "2026-03-02T00:34:00Z", "2026-03-02T00:47:00Z",
                "2026-03-02T01:00:00Z" } },
        { "FREQ=HOURLY;INTERVAL=7", longAgo, inUtc(2026, 3, 2, 0), inUtc(2026, 3, 3, 0),
            { "2026-03-02T04:30:00Z", "2026-03-02T11:30:00Z", "2026-03-02T18:30:00Z" } },
        { "FREQ=HOURLY;BYHOUR=9,17", longAgo, inUtc(2026, 3, 2, 0), inUtc(2026, 3, 3, 0),
            { "2026-03-02T09:30:00Z", "2026-03-02T17:30:00Z" } },
        { "FREQ=DAILY;INTERVAL=3", longAgo, inUtc(2026, 3, 2, 0), inUtc(2026, 3, 9, 0),
            { "2026-03-04T09:30:00Z", "2026-03-07T09:30:00Z" } },
        { "FREQ=WEEKLY;INTERVAL=2;BYDAY=TU,TH", longAgo, inUtc(2026, 3, 2, 0), inUtc(2026, 3, 16, 0),
            { "2026-03-10T09:30:00Z", "2026-03-12T09:30:00Z" } },
        // In a zone, across the start of summer time.
        { "FREQ=DAILY;INTERVAL=3", berlin, inUtc(2026, 3, 26, 0), inUtc(2026, 4, 3, 0),
            { "2026-03-27T08:00:00Z", "2026-03-30T07:00:00Z", "2026-04-02T07:00:00Z" } },
        { "FREQ=SECONDLY;INTERVAL=1800;UNTIL=20260302T010000Z", longAgo, inUtc(2026, 3, 2, 0), inUtc(2026, 3, 2, 6),
            { "2026-03-02T00:00:00Z", "2026-03-02T00:30:00Z", "2026-03-02T01:00:00Z" } },
        // Months: the days the BY parts name, the start's day in the months
        // that have it, every seventh month from the start's.
        { "FREQ=MONTHLY;BYMONTHDAY=15", longAgo, inUtc(2026, 3, 1, 0), inUtc(2026, 5, 1, 0),
            { "2026-03-15T09:30:00Z", "2026-04-15T09:30:00Z" } },
        { "FREQ=MONTHLY;INTERVAL=5;BYDAY=-1FR", longAgo, inUtc(2026, 1, 1, 0), inUtc(2027, 1, 1, 0),
            { "2026-04-24T09:30:00Z", "2026-09-25T09:30:00Z" } },
        { "FREQ=MONTHLY", inUtc(1995, 1, 31, 9, 30), inUtc(2026, 5, 1, 0), inUtc(2026, 8, 1, 0),
            { "2026-05-31T09:30:00Z", "2026-07-31T09:30:00Z" } },
        { "FREQ=MONTHLY;INTERVAL=7", longAgo, inUtc(2026, 1, 1, 0), inUtc(2027, 1, 1, 0),
            { "2026-05-15T09:30:00Z", "2026-12-15T09:30:00Z" } },
        { "FREQ=MONTHLY;BYMONTHDAY=28", berlin, inUtc(2026, 3, 1, 0), inUtc(2026, 5, 1, 0),
            { "2026-03-28T08:00:00Z", "2026-04-28T07:00:00Z" } },
        // Counted instances end where the count does, also in a zone.
        { "FREQ=DAILY;COUNT=11222", longAgo, inUtc(2026, 3, 2, 0), inUtc(2026, 3, 9, 0),
            { "2026-03-02T09:30:00Z", "2026-03-03T09:30:00Z", "2026-03-04T09:30:00Z", "2026-03-05T09:30:00Z" } },
        { "FREQ=DAILY;COUNT=30", longAgo, inUtc(2026, 3, 2, 0), inUtc(2026, 3, 9, 0), {} },
        { "FREQ=WEEKLY;INTERVAL=3;COUNT=490", berlin, inUtc(2026, 1, 1, 0), inUtc(2026, 6, 1, 0),
            { "2026-01-05T08:00:00Z", "2026-01-26T08:00:00Z", "2026-02-16T08:00:00Z" } },
        { "FREQ=DAILY;INTERVAL=2;COUNT=5540", berlin, inUtc(2028, 5, 1, 0), inUtc(2028, 5, 9, 0),
            { "2028-05-01T07:00:00Z", "2028-05-03T07:00:00Z", "2028-05-05T07:00:00Z" } },
    };
    for (const Form form : { Form::Full, Form::Compact }) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.rule) + (form == Form::Full ? " full" : " compact"));
            Store store(form);
            WBRKEvent *source = store.event(QStringLiteral("endless"), c.start, 60, QString::fromLatin1(c.rule));
            store.manager->resetRecurrenceForEvent(source,
                { .isaNewSource = true, .windows = WBRKDayWindows::between({ { c.left, c.right } }) });
            QStringList instants;
            for (const WBRKOccurrence &row : store.manager->occurrencesBetween(c.left, c.right))
                instants << row.startDate().toUTC().toString(Qt::ISODate);
            EXPECT_EQ(instants, c.expected);
        }
    }

    // An instance moved long before the window is not lost by a walk that
    // starts near the window.
    Store store(Form::Compact);
    WBRKEvent *source = store.event(QStringLiteral("endless"), longAgo, 60, QStringLiteral("FREQ=MINUTELY"));
    auto *context = store.manager->managedObjectContext();
    auto *moved = context->insertNewObject<WBRKEvent>(QStringLiteral("Event"));
    context->assignObjectToPersistentStore(moved, store.manager->primaryStore());
    moved->setIsIcsDetached(true);
    moved->setIsRecurrence(true);
    source->addRecureventsObject(moved);
    moved->setDtstartInstant(longAgo.addSecs(600), QTimeZone::utc(), false);
    moved->setDtendInstant(longAgo.addSecs(660), QTimeZone::utc(), false);
    moved->setRecurrenceId(longAgo.addSecs(120));
    store.manager->resetRecurrenceForEvent(source,
        { .windows = WBRKDayWindows::between({ { inUtc(2026, 3, 2, 0), inUtc(2026, 3, 2, 0, 2) } }) });
    EXPECT_FALSE(moved->isDeleted());
    EXPECT_TRUE(source->recurevents().contains(moved));
    QStringList starts;
    for (const WBRKOccurrence &row : store.manager->occurrencesBetween(inUtc(2026, 3, 2, 0), inUtc(2026, 3, 2, 0, 2)))
        starts << row.startDate().toUTC().toString(Qt::ISODate);
    // The instance of 23:59 ends as the window starts.
    EXPECT_EQ(starts,
        (QStringList { "2026-03-01T23:59:00Z", "2026-03-02T00:00:00Z", "2026-03-02T00:01:00Z", "2026-03-02T00:02:00Z" }));
}

// A rule counting its instances on named weekdays ends where its count does
// (the expansion may skip walking a series it can tell ends before the
// window): its last instance still stands in a window just after the rest,
// in a zone across the start of summer time too, and an alarm firing days
// after its instance's end into the window still makes that instance (the
// expansion also passes instances well before the window without making
// their dates), while a window after them all makes nothing.
TEST(CompactOccurrencesTest, CountedWeekdayRulesEndWhereTheirCountDoes)
{
    struct Case
    {
        const char *label;
        QDateTime start;
        const char *alarm; // after the start; none when null
        QDateTime left;
        QDateTime right;
        QStringList expected; // starts of the instances made, UTC
    };
    // Monday 1 January 2024: three instances a week, the 60th on Friday
    // 17 May. Wednesday 3 January in Paris: two that week, then three a
    // week, the 60th on Monday 20 May, in summer time.
    const QDateTime monday = inUtc(2024, 1, 1, 9);
    const QDateTime wednesday(QDate(2024, 1, 3), QTime(9, 0), QTimeZone("Europe/Paris"));
    const Case cases[] = {
        { "last instance", monday, nullptr, inUtc(2024, 5, 17, 0), inUtc(2024, 5, 18, 0), { "2024-05-17T09:00:00Z" } },
        { "after the last", monday, nullptr, inUtc(2024, 5, 18, 0), inUtc(2024, 5, 25, 0), {} },
        { "last in a zone", wednesday, nullptr, inUtc(2024, 5, 20, 0), inUtc(2024, 5, 21, 0), { "2024-05-20T07:00:00Z" } },
        { "after the last in a zone", wednesday, nullptr, inUtc(2024, 5, 21, 0), inUtc(2024, 5, 28, 0), {} },
        { "alarm two days after", monday, "P2D", inUtc(2024, 5, 19, 0), inUtc(2024, 5, 20, 0), { "2024-05-17T09:00:00Z" } },
        { "alarm four days after", monday, "P4D", inUtc(2024, 5, 21, 0), inUtc(2024, 5, 22, 0), { "2024-05-17T09:00:00Z" } },
        { "alarm before", monday, "-PT15M", inUtc(2024, 5, 18, 0), inUtc(2024, 5, 25, 0), {} },
    };
    for (const Form form : { Form::Full, Form::Compact }) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.label) + (form == Form::Full ? " full" : " compact"));
            Store store(form);
            WBRKEvent *source = store.event(QStringLiteral("weekdays"), c.start, 3600,
                QStringLiteral("FREQ=WEEKLY;COUNT=60;BYDAY=MO,WE,FR"));
            if (c.alarm)
                store.alarm(source, QString::fromLatin1(c.alarm));
            store.manager->resetRecurrenceForEvent(source,
                { .isaNewSource = true, .windows = WBRKDayWindows::between({ { c.left, c.right } }) });
            QStringList starts;
            for (const WBRKOccurrence &row : store.manager->occurrenceTable().rowsOf(source))
                starts << row.startDate().toUTC().toString(Qt::ISODate);
            EXPECT_EQ(starts, c.expected);
        }
    }
}
