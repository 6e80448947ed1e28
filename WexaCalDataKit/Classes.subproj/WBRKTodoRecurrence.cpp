// Recurrence expansion of the task store: a source's rule walked with
// libical's iterator into rows of the compact occurrence table (whole tasks
// of the in-memory store for those asked for, or for another context).

#include "WBRKAlarm.h"
#include "WBRKAlarmScheduling.h"
#include "WBRKAttendee.h"
#include "WBRKCalendarConstants.h"
#include "WBRKDate.h"
#include "WBRKIcalTimeAdditions.h"
#include "WBRKRecurrenceExpansion_p.h"
#include "WBRKTodo.h"
#include "WBRKTodoManager_p.h"

#include "WFKCalendar.h"
#include "WFKDateAdditions.h"
#include "WFKStringAdditions.h"

#include "platform/foundation/Log.h"

#include <QHash>

#include <algorithm>
#include <limits>

using namespace platform;
using namespace WBRKIcalTimeAdditions;

namespace {

const char kMethod[]
    = "-[WBRKTodoManager resetRecurrenceForTask:withTaskType:isaNewSource:updateNotNewOccurences:"
      "createOccurencesOnlyIfIsBetweenDates:managedObjectContext:inMemoryStore:manageAlarms:]";
// The Julian day of 1 January 1970.
constexpr qint64 kUnixEpochJulianDay = 2440588;

bool inWindows(const QDateTime &date, const QList<WBRKDateWindow> &windows)
{
    for (const WBRKDateWindow &window : windows) {
        if (date >= window.first && date <= window.second)
            return true;
    }
    return false;
}

// The local day of an instance of the walk, as the moments [start, end):
// an instance is the stored form of its day (12:00 GMT), a timed extra
// instance a moment on its local day.
struct LocalDay
{
    QDateTime start;
    QDateTime end;

    explicit LocalDay(const QDateTime &instance)
    {
        const QDate day = WFKDateAdditions::dayOfGmtNoonDate(instance);
        const QTimeZone zone = WFKCalendar::defaultTimeZone();
        start = day.startOfDay(zone);
        end = day.addDays(1).startOfDay(zone);
    }
    // Whether the day meets one of the windows (each bound inclusive): the
    // occurrence stands for its whole day, and east of +12 and west of -12
    // the stored form of a day lies outside a window of local days that
    // holds it.
    bool meets(const QList<WBRKDateWindow> &windows) const
    {
        return std::any_of(windows.cbegin(), windows.cend(), [this](const WBRKDateWindow &window) {
            return window.first < end && window.second >= start;
        });
    }
};

struct OccurrenceDates
{
    QDateTime date;
    QDateTime end;
    bool hasStart = false;
    bool hasDue = false;
};

void writeOccurrence(WBRKTodo *occurrence, WBRKTodo *source, int type, const OccurrenceDates &dates,
    PersistentStore *store, bool manageAlarms)
{
    if (ManagedObject *info = source->objectForKey(QStringLiteral("subscribeInfo")))
        occurrence->setObjectForKey(info, QStringLiteral("subscribeInfo"));
    if (dates.hasStart) {
        occurrence->setDtstart(dates.date);
        occurrence->setDue(dates.hasDue ? dates.end : QDateTime());
    } else {
        occurrence->setDtstart({});
        occurrence->setDue(dates.hasDue ? dates.date : QDateTime());
    }
    occurrence->setLocation(source->location());
    occurrence->setSummary(source->summary());
    occurrence->setType(source->type());
    occurrence->setPriority(source->priority());
    occurrence->setStatus(source->status());
    occurrence->setNote(source->primitiveValueForKey(kWBRKNoteProperty).toString());
    occurrence->setPercentComplete(source->percentComplete());
    occurrence->setUrl(source->url());
    occurrence->setIsInvitation(source->isInvitation());
    if (manageAlarms) {
        for (WBRKAlarm *sourceAlarm : source->alarms())
            sourceAlarm->copyFor(occurrence, store);
    }
    if (type == 3)
        occurrence->setIsInvitation(true);
}

WBRKTodo *makeGenerated(ManagedObjectContext *context, PersistentStore *store, WBRKTodo *source, int type,
    const OccurrenceDates &dates, bool manageAlarms)
{
    auto *occurrence = context->insertNewObject<WBRKTodo>(QStringLiteral("Todo"));
    if (!occurrence)
        return nullptr;
    if (store)
        context->assignObjectToPersistentStore(occurrence, store);
    occurrence->beginTransaction();
    writeOccurrence(occurrence, source, type, dates, store, manageAlarms);
    occurrence->setIsRecurrence(true);
    occurrence->setIsIcsDetached(false);
    occurrence->setRecurrenceId(dates.date);
    occurrence->setTodo(source);
    occurrence->setSendUpdate(false);
    occurrence->setSendInvitation(false);
    occurrence->endTransaction();
    return occurrence;
}

// Whether an alarm of the source would fire inside a window for an
// occurrence at `date`.
bool alarmFiresInWindows(const WBRKTodo *source, const QDateTime &date, const QList<WBRKDateWindow> &windows)
{
    for (const WBRKAlarm *alarm : source->alarms()) {
        QDateTime fire;
        if (!alarm->triggerDuration().isEmpty())
            fire = dateByAddingTriggerDuration(date, alarm->triggerDuration());
        else if (alarm->triggerDateTime().isValid())
            fire = alarm->triggerDateTime();
        if (fire.isValid() && inWindows(fire, windows))
            return true;
    }
    return false;
}

// The longest time before its instance at which an alarm of the source
// fires (seconds, 0 for none), and an hour more: a day's step across a
// clock change is an hour longer or shorter.
qint64 longestAlarmLead(const WBRKTodo *source)
{
    qint64 longest = 0;
    for (const WBRKAlarm *alarm : source->alarms()) {
        const std::optional<TriggerDuration> trigger = readTriggerDuration(alarm->triggerDuration());
        if (!trigger || !trigger->negative)
            continue;
        const qint64 lead = (qint64(trigger->weeks) * 7 + trigger->days) * 86400 + qint64(trigger->hours) * 3600
            + qint64(trigger->minutes) * 60 + trigger->seconds;
        longest = std::max(longest, lead);
    }
    return longest > 0 ? longest + 3600 : 0;
}

// Ends an endless rule that nothing else bounds after as many of its periods
// as openRuleCount() gives from `first`, its first instance, up to `now`.
// A rule of days or longer periods ends at the end of those periods rather
// than after that count of instances: one that makes several instances a
// period (BYDAY=MO,WE,FR) would otherwise stop well before now. For a rule
// of one instance a period the two are the same.
void endAfterOpenPeriods(icalrecurrencetype &rule, const QDateTime &first, const QDateTime &now)
{
    const int periods = openRuleCount(first, rule.freq, now) * std::max<int>(1, rule.interval);
    // The walk's times are wall clocks of GMT.
    const QDateTime from = first.toUTC();
    QDateTime end;
    switch (rule.freq) {
    case ICAL_DAILY_RECURRENCE: end = from.addDays(periods); break;
    case ICAL_WEEKLY_RECURRENCE: end = from.addDays(qint64(periods) * 7); break;
    case ICAL_MONTHLY_RECURRENCE: end = from.addMonths(periods); break;
    case ICAL_YEARLY_RECURRENCE: end = from.addYears(periods); break;
    default:
        rule.count = openRuleCount(first, rule.freq, now);
        rule.until = icaltime_null_time();
        return;
    }
    // A minute before the first instance of the next period.
    rule.until = convertToGMTIcaltime(end.addSecs(-60));
    rule.count = 0;
}

// What a task's expansion adds to the occurrence road: the rule walked over
// the task's stored days (its start, else its due date), an instance found
// by its day too, its fields and alarms copied to each occurrence, and the
// exception dates no instance names any more let go.
struct TaskExpansion : WBRKExpansionKind<WBRKTodo>
{
    using Road = WBRKRecurrenceExpansion<TaskExpansion>;
    static constexpr const char *kMethod = ::kMethod;
    static constexpr const char *kSourceNoun = "todo";
    static constexpr bool kDropsUnusedExceptions = true;
    // The stored exceptions stay (see walk()).
    static constexpr bool kMalformedDropsGenerated = true;

    bool hasStart = false;
    bool hasDue = false;
    const QList<WBRKDateWindow> *windows = nullptr;
    // The local day of the instance the walk handed last: read by wanted().
    std::optional<LocalDay> day;

    QList<WBRKTodo *> generatedOf(WBRKTodo *task) const { return task->madeOccurences(); }
    QList<WBRKTodo *> detachedOf(WBRKTodo *task) const { return task->recurtodos(); }

    // A generated occurrence is known by the instant the walk made; a moved
    // one by that instant too, or, read from a file, by 12:00 GMT of the
    // instance's day. The walk keeps the start's wall-clock time, so once
    // the series crosses a clock change its instants lie an hour from 12:00
    // GMT of their day: the day is looked for too. A moved occurrence found
    // by its day stands before a generated one, unless it already stands
    // for another instance of that day.
    WBRKTodo *existingFor(const Road &road, qint64 start, const icaltimetype &time) const
    {
        WBRKTodo *atInstant = road.at(start);
        if (atInstant && atInstant->isIcsDetached())
            return atInstant;
        WBRKTodo *onDay = road.at(gmtDateWithIcaltime(time).toMSecsSinceEpoch());
        if (!onDay || onDay == atInstant || road.isClaimed(onDay))
            return atInstant;
        return onDay->isIcsDetached() || !atInstant ? onDay : atInstant;
    }
    bool wanted(const QDateTime &start, const QDateTime &end) const
    {
        return day->meets(*windows) || LocalDay(end).meets(*windows)
            || (manageAlarms && alarmFiresInWindows(source, start, *windows));
    }
    OccurrenceDates dates(const QDateTime &start, const QDateTime &end) const
    {
        return { start, end, hasStart, hasDue };
    }
    void retime(WBRKTodo *occurrence, const QDateTime &start, const QDateTime &end) const
    {
        occurrence->beginTransaction();
        if (manageAlarms) {
            const QList<WBRKAlarm *> old = occurrence->alarms();
            WBRKAlarmScheduling::removeAlarms(old);
            occurrence->removeAlarms(old);
            for (WBRKAlarm *alarm : old)
                context->deleteObject(alarm);
        }
        writeOccurrence(occurrence, source, type, dates(start, end), store, manageAlarms);
        occurrence->endTransaction();
    }
    // Linked to its source as it is made.
    WBRKTodo *make(const QDateTime &start, const QDateTime &end) const
    {
        return makeGenerated(context, store, source, type, dates(start, end), manageAlarms);
    }
    void adopt(const QList<WBRKTodo *> &) const { }
    void remove(const QList<WBRKTodo *> &doomed) const
    {
        if (doomed.isEmpty())
            return;
        source->removeRecurtodos(doomed);
        for (WBRKTodo *occurrence : doomed)
            context->deleteObject(occurrence);
    }

    std::optional<int> walk(Road &road);
};

std::optional<int> TaskExpansion::walk(Road &road)
{
    const QString ruleText = source->recurrence();
    const bool ruleSet = road.ruleSet();
    // The latest of the windows' ends, the detached occurrences and the
    // exceptions bounds the walk of the rule.
    const QDateTime &bound = road.latestNamed();
    icalrecurrencetype rule;
    icalrecurrencetype_clear(&rule);
    if (ruleSet) {
        rule = icalrecurrencetype_from_string(ruleText.toUtf8().constData());
        icalerror_clear_errno();
    }
    const QDateTime start = source->dtstart();
    const QDateTime due = source->due();
    // A rule that cannot be walked says nothing about which exceptions are
    // still wanted: the stored ones stay.
    const auto malformed = [&]() {
        log(QStringLiteral("*** Recurrence rule %1 is MALFORMATED and hasDue %2 hasStart %3 ***")
                .arg(ruleText)
                .arg(int(due.isValid()))
                .arg(int(start.isValid())));
        return std::nullopt;
    };
    if ((ruleSet && rule.freq == ICAL_NO_RECURRENCE) || (!start.isValid() && !due.isValid()))
        return malformed();
    if (!source->hasRecurrenceRule())
        source->setHasRecurrenceRule(true);
    // A task's days are walked in their stored form, as wall-clock times of
    // GMT (12:00 of each day): the rule's weekdays and month days are those
    // of the task's own days in every zone (read as local times they move a
    // day east of +12 and west of -12), every instance is the stored form
    // of its day, and no clock change moves one.
    const QTimeZone &gmt = WFKDateAdditions::utc();
    rule.until = untilForWallClockIteration(rule.until, gmt, false);

    const QDateTime first = start.isValid() ? start : due;
    const bool ranged = road.ranged();
    // An alarm of the source may fire inside the windows for an instance
    // after them: the walk goes on as far as the longest lead of its alarms.
    const QDateTime walkBound = bound.isValid() && ranged && manageAlarms
        ? bound.addSecs(longestAlarmLead(source))
        : bound;
    if (ruleSet && source->isInfiniteRecurrenceRule()) {
        QDateTime until = walkBound;
        if (source->recurrenceRefDate().isValid()
            && (!until.isValid() || source->recurrenceRefDate() > until))
            until = source->recurrenceRefDate();
        if (until.isValid()) {
            // The instance of the bound's own local day is wanted too: its
            // stored form may come after the bound.
            rule.until = convertToGMTIcaltime(std::max(until, WBRKTodo::storedDayFromDate(until)));
            rule.count = 0;
        } else {
            // Counted up to now, or to the stored form of today's local day
            // where that comes later (east of GMT in the small hours), so
            // that today's instance is there.
            const QDateTime now = QDateTime::currentDateTimeUtc();
            endAfterOpenPeriods(rule, first, std::max(now, WBRKTodo::storedDayFromDate(now)));
        }
    }
    const qint64 duration = start.isValid() && due.isValid() ? start.secsTo(due) : 0;
    icaltimetype t0 = convertToGMTIcaltime(first);
    const icaltimetype firstTime = t0;
    const bool alarmsToSchedule = manageAlarms && !source->alarms().isEmpty();
    // Without alarms to schedule, an instance starting two days or more
    // before the windows and the earliest occurrence kept from before, less
    // its length, makes nothing. A rule of fixed periods is walked from
    // shortly before them: a task started centuries ago would otherwise be
    // walked instance by instance up to the cap of instances, and stop there,
    // short of the windows. A rule counting one instance a day or a week ends
    // at its last instance instead, so that it is walked so too.
    bool walkSkips = false;
    if (ranged && ruleSet && !alarmsToSchedule && road.windows().earliest().isValid()) {
        const QDateTime walkFrom = WBRKExpansionDates::earlier(road.windows().earliest(), road.earliestKept())
                                       .addSecs(-(std::max<qint64>(duration, 0) + 2 * 86400));
        rule = WBRKIcalTimeAdditions::ruleEndingAtLastInstance(t0, rule);
        const icaltimetype moved = WBRKIcalTimeAdditions::ruleStartNear(t0, rule, first, walkFrom);
        walkSkips = icaltime_compare(moved, t0) != 0;
        t0 = moved;
    }
    // Without alarms to schedule, an instance whose start and end both lie
    // two days or more outside the windows' span (two days cover any offset
    // of the zone), before them or between them and the walk's bound, and
    // that meets nothing the series has, is passed without making its dates
    // (a zone's calendar arithmetic, the walk's costliest step): a task as
    // long as centuries is otherwise walked from its start at that cost for
    // every instance. The walk's times are wall clocks of GMT: their instants
    // are plain arithmetic.
    struct Span
    {
        qint64 from = 0;
        qint64 to = 0;
        qint64 stop = 0;
    };
    std::optional<Span> passOutside;
    if (ranged && ruleSet && !alarmsToSchedule && road.windows().earliest().isValid()) {
        constexpr qint64 margin = 2 * 86400 * qint64(1000);
        const qint64 stop = bound.isValid() ? bound.toMSecsSinceEpoch() - margin : std::numeric_limits<qint64>::min();
        passOutside = Span { road.windows().earliest().toMSecsSinceEpoch() - margin,
            road.windows().latest().toMSecsSinceEpoch() + margin, stop };
    }
    const auto dayMsOf = [](const icaltimetype &time) -> std::optional<qint64> {
        const QDate day(time.year, time.month, time.day);
        if (!day.isValid())
            return std::nullopt;
        return (day.toJulianDay() - kUnixEpochJulianDay) * 86400000;
    };
    const auto startMsOf = [](const icaltimetype &time, qint64 dayMs) {
        return dayMs + (qint64(time.hour) * 3600 + time.minute * 60) * 1000;
    };
    const auto passes = [&](const icaltimetype &time) {
        const std::optional<qint64> dayMs = dayMsOf(time);
        if (!dayMs)
            return false;
        const qint64 ms = startMsOf(time, *dayMs);
        const qint64 endMs = ms + duration * 1000;
        const auto outside = [&](qint64 at) { return at < passOutside->from || (at > passOutside->to && at < passOutside->stop); };
        return outside(ms) && (endMs < passOutside->from || endMs > passOutside->to)
            && !road.namesInstant(ms, *dayMs + 12 * 3600000);
    };
    // A task longer than the windows' span: once a passed instance ends
    // after the span, every later one does, and all of them up to the span
    // are passed too when the series names no instant among them. The walk
    // then starts again shortly before the span (as it starts there when the
    // task is short) instead of passing them one by one, which for a task as
    // long as centuries means up to the cap of instances, short of the
    // windows.
    bool mayJump = passOutside.has_value();
    const auto jumpTarget = [&](const icaltimetype &time) -> std::optional<icaltimetype> {
        const std::optional<qint64> dayMs = dayMsOf(time);
        if (!dayMs)
            return std::nullopt;
        const qint64 ms = startMsOf(time, *dayMs);
        if (ms + duration * 1000 <= passOutside->to || ms >= passOutside->from)
            return std::nullopt;
        const icaltimetype near = WBRKIcalTimeAdditions::ruleStartNear(
            firstTime, rule, first, QDateTime::fromMSecsSinceEpoch(passOutside->from, QTimeZone::utc()));
        const std::optional<qint64> nearDayMs = dayMsOf(near);
        if (icaltime_compare(near, time) <= 0 || !nearDayMs)
            return std::nullopt;
        // A day either side: an instant may be named by its day's stored form.
        constexpr qint64 oneDay = 86400000;
        if (road.namesAnyBetween(ms - oneDay, startMsOf(near, *nearDayMs) + oneDay))
            return std::nullopt;
        return near;
    };
    icalrecur_iterator *iterator = ruleSet ? icalrecur_iterator_new(rule, t0) : nullptr;
    if (ruleSet && !iterator) {
        icalerror_clear_errno();
        return malformed();
    }
    hasStart = start.isValid();
    hasDue = due.isValid();
    rowFlags = type == 3 ? WBRKOccurrence::Invitation : 0;
    // Every generated instance that stands is a row in compact form; whole
    // tasks are made here only for another context or for alarms to
    // schedule.
    makesWhole = !compact || alarmsToSchedule;
    if (ranged)
        windows = &road.windows().ranges;
    int produced = 0;
    // False once nothing more can be wanted.
    const auto visit = [&](icaltimetype time, qint64 length) {
        time.second = 0;
        const QDateTime date = dateWithIcaltimeWithTimeZone(time, gmt);
        if (ranged) {
            day.emplace(date);
            // Past the last window (and past every stored exception and
            // the alarms' leads) nothing more can be wanted.
            if (walkBound.isValid() && day->start > walkBound)
                return false;
        }
        if (++produced > kWBRKMaximumOccurrences)
            return false;
        road.visit(date, time, length);
        return true;
    };
    if (iterator) {
        int passed = 0;
        for (icaltimetype time = icalrecur_iterator_next(iterator); !icaltime_is_null_time(time);
             time = icalrecur_iterator_next(iterator)) {
            if (passOutside && passes(time)) {
                if (mayJump) {
                    if (const std::optional<icaltimetype> near = jumpTarget(time)) {
                        // Once: the instances after the new start are walked as they come.
                        mayJump = false;
                        icalrecur_iterator *again = icalrecur_iterator_new(rule, *near);
                        if (again) {
                            icalrecur_iterator_free(iterator);
                            iterator = again;
                            continue;
                        }
                        icalerror_clear_errno();
                    }
                }
                if (++passed > kWBRKMaximumOccurrences)
                    break;
                continue;
            }
            if (!visit(time, duration))
                break;
        }
        icalrecur_iterator_free(iterator);
    } else {
        visit(convertToGMTIcaltime(first), duration);
    }
    if (walkSkips)
        road.keepWhatLiesBefore(dateWithIcaltimeWithTimeZone(t0, gmt));
    // The extra days, after the rule's, in order; a period gives its day a
    // length of its own.
    for (const WBRKCalendarElement::ExtraInstance &extra : road.extras()) {
        if (!visit(convertToGMTIcaltime(extra.start), extra.seconds >= 0 ? extra.seconds : duration))
            break;
    }
    return produced;
}

} // namespace

int WBRKTodoManager::resetRecurrenceForTask(WBRKTodo *task, const WBRKExpansionOptions &options)
{
    if (options.windows.kind == WBRKDayWindows::Kind::Ranges && options.windows.ranges.isEmpty()) {
        // Empty windows ask for nothing: nothing is made or removed. The
        // windows are computed by many callers, so this is refused rather
        // than asserted.
        log(QStringLiteral("WBRKTodoManager,%1 can't compare occurence dates with no dates:()")
                .arg(QString::fromLatin1(kMethod).section(QLatin1Char(' '), 1).chopped(1)));
        return 0;
    }
    if (!task || task->isRecurrence() || (task->recurrence().isEmpty() && !task->hasExtraInstances())) {
        log(QStringLiteral("%1 - Can't resetRecurrence: Calling resetRecurrence on non source calendar "
                           "element should be considered an error! - task:%2")
                .arg(QLatin1String(kMethod), task ? task->uniqueId() : QString()));
        return 0;
    }
    TaskExpansion kind;
    kind.take(task, options, d->context.get(), d->memory, d->shouldManageAlarms);
    // In the compact form the rows stand for the occurrences not made.
    kind.compact = d->ownsExpansion(kind.context, kind.store);
    kind.table = kind.compact ? &d->occurrences->table() : nullptr;
    return WBRKRecurrenceExpansion<TaskExpansion>(kind, task, options).run();
}

// --- Occurrences in compact form ------------------------------------------------------------

bool WBRKTodoManager::Private::ownsExpansion(const ManagedObjectContext *context, const PersistentStore *store) const
{
    return context == this->context.get() && store == memory && memory;
}

WBRKTodo *WBRKTodoManager::Private::makeForRow(WBRKTodo *source, const WBRKOccurrence &row)
{
    if (!memory)
        return nullptr;
    // The rule's instants as the expansion reads them: wall-clock times of
    // GMT.
    const QTimeZone &zone = WFKDateAdditions::utc();
    const OccurrenceDates dates { QDateTime::fromMSecsSinceEpoch(row.start, zone),
        QDateTime::fromMSecsSinceEpoch(row.end, zone), source->dtstart().isValid(), source->due().isValid() };
    return makeGenerated(context.get(), memory, source, row.flags & WBRKOccurrence::Invitation ? 3 : 1, dates,
        shouldManageAlarms);
}

QList<WBRKOccurrence> WBRKTodoManager::Private::storedBetween(const QDateTime &left, const QDateTime &right)
{
    QList<WBRKOccurrence> result;
    // A source with a rule stands through its occurrences.
    const auto found = fetch(QStringLiteral("Todo"),
        QStringLiteral("hasRecurrenceRule == 0 AND isReply == 0 AND ((dtstart != nil AND dtstart <= %@ AND "
                       "(due >= %@ OR dtstart >= %@)) OR (dtstart == nil AND due >= %@ AND due <= %@))"),
        { right, left, left, left, right }, primaryOnly(), "occurrencesBetween:");
    if (!found)
        return result;
    for (WBRKTodo *task : todos(*found)) {
        const QDateTime start = task->dtstart().isValid() ? task->dtstart() : task->due();
        const QDateTime end = task->due().isValid() ? std::max(start, task->due()) : start;
        quint8 flags = task->isIcsDetached() ? WBRKOccurrence::Detached : WBRKOccurrence::Single;
        if (task->isInvitation())
            flags |= WBRKOccurrence::Invitation;
        result.append({ task, start.toMSecsSinceEpoch(), end.toMSecsSinceEpoch(), flags });
    }
    return result;
}

QList<WBRKOccurrence> WBRKTodoManager::occurrencesBetween(const QDateTime &left, const QDateTime &right)
{
    return d->occurrences->between(left, right);
}

WBRKTodo *WBRKTodoManager::taskForOccurrence(const WBRKOccurrence &occurrence)
{
    if (!qobject_cast<WBRKTodo *>(occurrence.source))
        return nullptr;
    return static_cast<WBRKTodo *>(d->occurrences->elementFor(occurrence));
}

void WBRKTodoManager::makeOccurrencesOf(WBRKTodo *source)
{
    if (source && source->managedObjectContext() == d->context.get())
        d->occurrences->makeOf(source);
}

void WBRKTodoManager::makeOccurrencesOf(WBRKTodo *source, const QDateTime &left, const QDateTime &right)
{
    if (source && source->managedObjectContext() == d->context.get())
        d->occurrences->makeOf(source, left, right);
}

void WBRKTodoManager::makeOccurrencesBetween(const QDateTime &left, const QDateTime &right)
{
    d->occurrences->makeBetween(left, right);
}

void WBRKTodoManager::makeEveryOccurrence()
{
    d->occurrences->makeEvery();
}

const WBRKOccurrenceTable &WBRKTodoManager::occurrenceTable() const
{
    return d->occurrences->table();
}

WBRKTodo *WBRKTodoManager::detachFromSource(WBRKTodo *occurrence)
{
    if (!occurrence || occurrence->isIcsDetached() || !occurrence->isRecurrence())
        return nullptr;
    WBRKTodo *source = occurrence->todo();
    ManagedObjectContext *context = d->context.get();
    auto *task = context->insertNewObject<WBRKTodo>(QStringLiteral("Todo"));
    if (!task)
        return nullptr;
    context->assignObjectToPersistentStore(task, d->primary);
    task->beginTransaction();
    task->setIsIcsDetached(true);
    task->setIsRecurrence(true);
    task->setTodo(source);
    if (source)
        source->removeRecurtodosObject(occurrence);
    task->setStatus(occurrence->status());
    task->setType(occurrence->type());
    task->setRecurrenceId(occurrence->recurrenceId());
    task->setUniqueId(WFKStringAdditions::uniqueString());
    task->setSummary(occurrence->summary());
    task->setLocation(occurrence->location());
    task->setPriority(occurrence->priority());
    task->setPercentComplete(occurrence->percentComplete());
    task->ManagedObject::setValueForKey(
        occurrence->primitiveValueForKey(kWBRKDTStartProperty), kWBRKDTStartProperty);
    task->ManagedObject::setValueForKey(occurrence->primitiveValueForKey(kWBRKDueProperty), kWBRKDueProperty);
    task->setNote(occurrence->primitiveValueForKey(kWBRKNoteProperty).toString());
    task->setIsInvitation(occurrence->isInvitation());
    // The detached task keeps everything the user sees on the occurrence:
    // its link, its attendees and its categories (those of the series when
    // the occurrence has none of its own).
    task->setUrl(occurrence->url());
    if (ManagedObject *info = occurrence->objectForKey(QStringLiteral("subscribeInfo")))
        task->setObjectForKey(info, QStringLiteral("subscribeInfo"));
    const QList<WBRKAttendee *> attendees
        = occurrence->attendees().isEmpty() && source ? source->attendees() : occurrence->attendees();
    for (const WBRKAttendee *from : attendees) {
        auto *attendee = context->insertNewObject<WBRKAttendee>(QStringLiteral("Attendee"));
        if (!attendee)
            continue;
        context->assignObjectToPersistentStore(attendee, d->primary);
        // The contact link first: the name and address the occurrence shows
        // then stand over what the contact card gives.
        attendee->setUniqueId(from->uniqueId());
        attendee->setEmail(from->email());
        attendee->setCn(from->cn());
        attendee->setInvalidEmail(from->invalidEmail());
        attendee->setRole(from->role());
        attendee->setPartStatus(from->partStatus());
        attendee->setRsvp(from->rsvp());
        task->addAttendeesObject(attendee);
    }
    QSet<QString> categories = occurrence->categoryIds();
    if (categories.isEmpty() && source)
        categories = source->categoryIds();
    if (!categories.isEmpty())
        task->setCategoryIds(categories);
    for (WBRKAlarm *from : occurrence->alarms())
        from->copyFor(task, d->primary);
    task->endTransaction();
    // The detached task stands for that day now.
    if (source && occurrence->recurrenceId().isValid())
        d->occurrences->table().removeRow(source, occurrence->recurrenceId().toMSecsSinceEpoch());
    return task;
}
