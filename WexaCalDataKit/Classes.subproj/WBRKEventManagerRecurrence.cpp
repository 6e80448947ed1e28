// Recurrence expansion of the event store: a source event's rule becomes
// generated occurrences in the in-memory store, within day windows, and is
// reconciled with the detached occurrences and the exception dates.

#include "WBRKEventManager.h"
#include "WBRKEventManager_p.h"

#include "WBRKAlarm.h"
#include "WBRKAlarmScheduling.h"
#include "WBRKCalendarConstants.h"
#include "WBRKDate.h"
#include "WBRKEvent.h"
#include "WBRKGeneratedOccurrences.h"
#include "WBRKIcalTimeAdditions.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKOccurrenceTable.h"
#include "WBRKRecurrenceExpansion_p.h"
#include "WBRKTimeZoneDefinition.h"
#include "WBRKTimeZoneNames.h"

#include "WFKCalendar.h"
#include "WFKStringAdditions.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Predicate.h"
#include "platform/objectstore/FetchRequest.h"
#include "platform/objectstore/RelationshipPrefetch.h"

#include <QHash>

#include <algorithm>
#include <memory>
#include <tuple>

using platform::log;
using platform::ManagedObject;
using platform::ObjectStoreError;
using platform::PersistentStore;
using WBRKExpansionDates::earlier;
using WBRKExpansionDates::later;

namespace {

#define WBRK_RESET_SELECTOR                                                                                  \
    "resetRecurrenceForEvent:withEventType:isaNewSource:updateNotNewOccurences:"                               \
    "createOccurencesOnlyIfIsBetweenDates:managedObjectContext:inMemoryStore:manageAlarms:"
const char kResetSelector[] = WBRK_RESET_SELECTOR;
const char kResetMethod[] = "-[WBRKEventManager " WBRK_RESET_SELECTOR "]";
#undef WBRK_RESET_SELECTOR

// What an occurrence copies from its source, read once per expansion rather
// than once per occurrence: the source does not change while it is expanded.
struct SourceValues
{
    ManagedObject *subscribeInfo = nullptr;
    QString location;
    QString summary;
    QString type;
    QVariant status;
    QString note;
    QString url;
    bool isInvitation = false;
    bool isBirthday = false;
    bool allDay = false;

    explicit SourceValues(const WBRKEvent *source)
        : subscribeInfo(source->subscribeInfo())
        , location(source->location())
        , summary(source->summary())
        , type(source->type())
        , status(source->status())
        , note(source->note())
        , url(source->url())
        , isInvitation(source->isInvitation())
        , isBirthday(source->isBirthday())
        , allDay(source->allDay())
    {
    }
};

// Gives the occurrence its dates and its source's values (and copies of the
// source's alarms when alarms are managed).
void updateOccurrence(WBRKEvent *occurrence, WBRKEvent *source, const SourceValues &values, int type,
    const QDateTime &start, const QString &zoneName, const QDateTime &end, PersistentStore *store,
    bool manageAlarms)
{
    if (values.subscribeInfo)
        occurrence->setSubscribeInfo(values.subscribeInfo);
    occurrence->setDtstart(start);
    occurrence->setDtend(end);
    occurrence->setDtstartTimezone(zoneName);
    occurrence->setDtendTimezone(zoneName);
    occurrence->setLocation(values.location);
    occurrence->setSummary(values.summary);
    occurrence->setType(values.type);
    occurrence->setStatus(values.status);
    occurrence->setNote(values.note);
    occurrence->setUrl(values.url);
    occurrence->setIsInvitation(values.isInvitation || type == 3);
    occurrence->setIsBirthday(values.isBirthday);
    occurrence->setAllDay(values.allDay);
    if (!manageAlarms)
        return;
    for (WBRKAlarm *sourceAlarm : source->alarms())
        sourceAlarm->copyFor(occurrence, store);
}

// A zone by the name a start keeps, and the zone its dates are made in (UTC
// for UTC by another name). A calendar names few zones and a reset walks
// each of its series: the zones are made once per name, not per series.
struct NamedZone
{
    QTimeZone zone;
    QTimeZone datesZone;
};

// Null for a name that is no zone (the caller falls back on the default
// zone, which may change while the program runs).
const NamedZone *namedZone(const QString &name)
{
    thread_local QHash<QString, NamedZone> zones;
    auto found = zones.constFind(name);
    if (found == zones.cend()) {
        const QTimeZone zone(name.toUtf8());
        if (!zone.isValid())
            return nullptr;
        if (zones.size() >= 256)
            zones.clear();
        found = zones.insert(name, { zone, WBRKTimeZoneNames::utcIfEquivalent(zone) });
    }
    return &*found;
}

// The zone a source's rule is walked in and the name its occurrences keep.
struct IterationZone
{
    QTimeZone zone;
    QString name;
    // The zone the source's file defined, when it did: it places each
    // instance, past observances included.
    std::shared_ptr<icaltimezone> defined;
    bool inUtc = false;

    explicit IterationZone(const WBRKEvent *source)
    {
        // Floating events keep their wall-clock fields as GMT instants:
        // iterate in GMT. Others iterate in the start's zone.
        const bool floating = source->isFloating();
        const NamedZone *named = floating ? nullptr : namedZone(source->dtstartTimezone());
        zone = floating ? QTimeZone::utc() : named ? named->zone : WFKCalendar::defaultTimeZone();
        name = floating ? QString() : QString::fromUtf8(zone.id());
        if (!floating)
            defined = WBRKTimeZoneDefinition::storedZone(source->zoneDefinitions(), zone.id());
        // Occurrences keep the zone's name; their dates are made in UTC when
        // the zone is UTC by another name (stored events are in "GMT"),
        // which saves a zone-file lookup for every instance. A defined zone
        // at UTC today may not have been in earlier years.
        if (!defined)
            zone = named ? named->datesZone : WBRKTimeZoneNames::utcIfEquivalent(zone);
        inUtc = zone == QTimeZone::utc();
    }

    QDateTime date(qint64 msecs) const
    {
        return inUtc ? QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC)
                     : QDateTime::fromMSecsSinceEpoch(msecs, zone);
    }

    // An instance's start. In UTC it carries Qt::UTC, as the store gives
    // dates back: such a date keeps no zone object of its own, and neither
    // do the dates computed from it.
    QDateTime date(const icaltimetype &time) const
    {
        if (defined)
            return WBRKTimeZoneDefinition::dateInDefinedZone(time, defined.get(), zone);
        if (!inUtc)
            return WBRKIcalTimeAdditions::dateWithIcaltimeWithTimeZone(time, zone);
        const QDate day(time.year, time.month, time.day);
        const QTime clock(qMax(time.hour, 0), qMax(time.minute, 0), qMax(time.second, 0));
        return day.isValid() && clock.isValid() ? QDateTime(day, clock, Qt::UTC) : QDateTime();
    }

    // The wall-clock time of an instant, as the rule is walked.
    icaltimetype wallClock(const QDateTime &date) const
    {
        return defined ? WBRKTimeZoneDefinition::icaltimeInDefinedZone(date, defined.get())
                       : WBRKIcalTimeAdditions::convertToIcaltimeWithTimeZone(date, zone);
    }

    // A rule's UNTIL as a wall-clock time the walk compares its instances with.
    icaltimetype until(const icaltimetype &until, bool allDay) const
    {
        if (!defined || allDay || until.is_date || !icaltime_is_utc(until))
            return WBRKIcalTimeAdditions::untilForWallClockIteration(until, zone, allDay);
        return wallClock(WBRKIcalTimeAdditions::instantWithIcaltime(until));
    }
};

// A new generated occurrence of `source` at [start, end], linked to it; the
// caller adds it to the source's occurrences.
WBRKEvent *makeGenerated(WBRKEvent *source, const SourceValues &values, int type, const QDateTime &start,
    const QString &zoneName, const QDateTime &end, WBRKManagedObjectContext *context, PersistentStore *store,
    bool manageAlarms)
{
    WBRKEvent *fresh = WBRKGeneratedOccurrences::insert(context, store);
    if (!fresh)
        return nullptr;
    fresh->beginTransaction();
    fresh->setIsRecurrence(true);
    fresh->setIsIcsDetached(false);
    updateOccurrence(fresh, source, values, type, start, zoneName, end, store, manageAlarms);
    fresh->setRecurrenceId(start);
    WBRKGeneratedOccurrences::linkToSource(fresh, source);
    fresh->setSendUpdate(false);
    fresh->setSendInvitation(false);
    fresh->endTransaction();
    return fresh;
}

quint8 rowFlags(const SourceValues &values, int type)
{
    return quint8((values.allDay ? WBRKOccurrence::AllDay : 0)
        | (values.isInvitation || type == 3 ? WBRKOccurrence::Invitation : 0));
}

// What an event's expansion adds to the occurrence road: the rule walked
// in its start's zone (bounded, and started near the windows where it can
// be), its fields and alarms copied to each occurrence, and the occurrences
// linked to the source's cache of made ones.
struct EventExpansion : WBRKExpansionKind<WBRKEvent>
{
    using Road = WBRKRecurrenceExpansion<EventExpansion>;
    static constexpr const char *kMethod = kResetMethod;
    static constexpr const char *kSourceNoun = "event";
    // An exception date stays with the event, rule or none: it harms
    // nothing, and a rule that comes back takes it again.
    static constexpr bool kDropsUnusedExceptions = false;
    // A rule libical refuses (or one without a start) leaves every
    // occurrence as it is.
    static constexpr bool kMalformedDropsGenerated = false;

    // The source's triggers, read once: where each instance's alarm fires.
    struct Trigger
    {
        std::optional<WBRKTriggerComponents> relative;
        bool fromEnd = false;
        QDateTime absolute;
        QDateTime fire(const QDateTime &instanceStart, const QDateTime &instanceEnd) const
        {
            return relative ? WBRKAlarm::fireDateFor(fromEnd ? instanceEnd : instanceStart, *relative)
                            : absolute;
        }
    };
    std::optional<IterationZone> iteration;
    std::optional<SourceValues> values;
    std::vector<Trigger> triggers;
    // The windows as instants: each instance is tested against them, and a
    // local date would be converted at every test.
    std::optional<WBRKDayWindows::Instants> windowInstants;
    const WBRKDayWindows *windows = nullptr;

    QList<WBRKEvent *> generatedOf(WBRKEvent *event) const { return event->madeOccurences(); }
    QList<WBRKEvent *> detachedOf(WBRKEvent *event) const { return event->recurevents(); }
    WBRKEvent *existingFor(const Road &road, qint64 start, const icaltimetype &) const
    {
        return road.at(start);
    }

    bool inWindows(const QDateTime &date) const
    {
        return date.isValid() ? windowInstants->contains(date.toMSecsSinceEpoch()) : windows->contains(date);
    }
    bool wanted(const QDateTime &start, const QDateTime &end) const
    {
        if (inWindows(start) || inWindows(end))
            return true;
        for (const Trigger &trigger : triggers) {
            const QDateTime fire = trigger.fire(start, end);
            if (fire.isValid() && inWindows(fire))
                return true;
        }
        return false;
    }
    void retime(WBRKEvent *occurrence, const QDateTime &start, const QDateTime &end) const
    {
        occurrence->beginTransaction();
        if (manageAlarms) {
            const QList<WBRKAlarm *> old = occurrence->alarms();
            WBRKAlarmScheduling::removeAlarms(old);
            for (WBRKAlarm *alarm : old)
                context->deleteObject(alarm);
        }
        updateOccurrence(occurrence, source, *values, type, start, iteration->name, end, store, manageAlarms);
        occurrence->endTransaction();
    }
    WBRKEvent *make(const QDateTime &start, const QDateTime &end) const
    {
        return makeGenerated(
            source, *values, type, start, iteration->name, end, context, store, manageAlarms);
    }
    void adopt(const QList<WBRKEvent *> &made) const { source->addOccurencesObjects(made); }
    void remove(const QList<WBRKEvent *> &doomed) const
    {
        for (WBRKEvent *occurrence : doomed) {
            if (occurrence->isIcsDetached())
                source->removeRecureventsObject(occurrence);
            else
                source->removeOccurencesObject(occurrence);
            context->deleteObject(occurrence);
        }
    }

    std::optional<int> walk(Road &road);
};

std::optional<int> EventExpansion::walk(Road &road)
{
    const bool ranged = road.ranged();
    const bool ruleSet = road.ruleSet();
    const QList<WBRKCalendarElement::ExtraInstance> &extraInstances = road.extras();
    windows = &road.windows();
    QDateTime latest = road.latestNamed();
    const QDateTime latestGenerated = road.latestGenerated();

    iteration.emplace(source);
    const bool inUtc = iteration->inUtc;
    const QDateTime start = source->dtstart();
    icaltimetype t0 = start.isValid() ? iteration->wallClock(start) : icaltime_null_time();
    // libical walks a rule about twice as fast from a start that says it is
    // UTC as from a floating one; in UTC both name the same wall clock.
    if (inUtc && !t0.is_date && !icaltime_is_null_time(t0))
        t0.zone = icaltimezone_get_utc_timezone();

    icalrecurrencetype rule;
    icalrecurrencetype_clear(&rule);
    if (ruleSet)
        rule = source->recurrenceRule();
    if ((ruleSet && rule.freq == ICAL_NO_RECURRENCE) || icaltime_is_null_time(t0)) {
        log(QStringLiteral("*** Recurrence rule %1 is MALFORMATED ***").arg(source->recurrence()));
        return std::nullopt;
    }
    if (!source->hasRecurrenceRule())
        source->setHasRecurrenceRule(true);
    rule.until = iteration->until(rule.until, source->allDay());

    // A rule without end is bounded; with windows and no reference date the
    // iteration stops after the latest of the windows, the detached
    // occurrences and the generated occurrences kept, without them at the
    // latest of those and the exception dates.
    QDateTime stopAfter;
    if (ruleSet && rule.count == 0 && icaltime_is_null_time(rule.until)) {
        if (source->recurrenceRefDate().isValid()) {
            latest = later(latest, source->recurrenceRefDate());
            rule.count = 0;
            rule.until = iteration->wallClock(latest);
        } else if (ranged) {
            // An exception date only takes out its instance: one past the
            // rest does not carry the walk on to it (one in 4048 walked a
            // daily rule to the cap of instances).
            stopAfter = later(road.latestOccurrenceNamed(), latestGenerated);
        } else if (!latest.isValid()) {
            rule.count = WBRKIcalTimeAdditions::openRuleCount(start, rule.freq, QDateTime::currentDateTimeUtc());
        } else {
            rule.until = iteration->wallClock(latest);
        }
    }

    const qint64 length = start.secsTo(source->dtend()) >= 60 ? start.secsTo(source->dtend()) : 0;
    const QList<WBRKAlarm *> sourceAlarms = manageAlarms ? source->alarms() : QList<WBRKAlarm *>();
    triggers.reserve(size_t(sourceAlarms.size()));
    for (const WBRKAlarm *alarm : sourceAlarms)
        triggers.push_back({ alarm->triggerDurationComponents(), alarm->triggerRelatedToEnd(), alarm->triggerDateTime() });
    values.emplace(source);
    // The longest alarm lead before an instance's start.
    qint64 lead = 0;
    bool bounded = true;
    for (const Trigger &trigger : triggers) {
        if (trigger.relative) {
            const QDateTime fire = trigger.fire(start, start.addSecs(length));
            if (fire.isValid())
                lead = std::max(lead, fire.secsTo(start));
        } else if (trigger.absolute.isValid()) {
            bounded = false; // the same instant for every instance
        }
    }
    // A finite rule with windows is walked no further than an endless one,
    // widened by the longest alarm lead: later instances make nothing, and a
    // rule running for centuries would stall the import. A day more covers
    // zone shifts between the instances.
    if (ranged && !stopAfter.isValid() && bounded)
        stopAfter = later(road.latestOccurrenceNamed(), latestGenerated).addSecs(lead + 86400);
    // With windows, a rule of a fixed period is walked from shortly before
    // the earliest instance that can matter rather than from its start: an
    // event that repeats every second since years ago would otherwise be
    // walked second by second up to the windows. A rule counting one
    // instance a day or a week ends at its last instance instead, so that
    // it is walked so too.
    bool walkSkips = false;
    if (ranged && ruleSet) {
        rule = WBRKIcalTimeAdditions::ruleEndingAtLastInstance(t0, rule);
        const QDateTime walkFrom
            = earlier(windows->earliest(), road.earliestKept()).addSecs(-(length + lead + 86400));
        const icaltimetype moved = WBRKIcalTimeAdditions::ruleStartNear(t0, rule, start, walkFrom);
        walkSkips = icaltime_compare(moved, t0) != 0;
        t0 = moved;
    }
    // A series with nothing made of it yet, no moved instance, no extra
    // instance and no alarm set at a fixed moment, whose every instance
    // (with its alarms' latest firing after its end) ends before the windows
    // or begins after the walk would stop, makes nothing: the rule is not
    // walked. An import resets thousands of such series at once, each walk
    // of a counted rule goes through every instance from the first, and each
    // iterator libical makes is a large zeroed allocation. The last instance
    // of a counted rule is bounded from above where its periods say how many
    // instances each makes. A day either way covers zone shifts between the
    // instances.
    // The longest an alarm of an instance fires after the instance ends.
    qint64 trail = 0;
    for (const Trigger &trigger : triggers) {
        const QDateTime fire = trigger.fire(start, start.addSecs(length));
        if (fire.isValid())
            trail = std::max(trail, start.addSecs(length).secsTo(fire));
    }
    // In a fresh series, an instance whose wall clock is two days or more
    // before the windows, less its length and its alarms' latest firing
    // after its end, makes nothing. Two days cover any offset of the zone;
    // wall clocks are compared, as making an instance's date is a zone's
    // calendar arithmetic, the walk's costliest step.
    std::optional<icaltimetype> passBefore;
    if (ranged && ruleSet && road.freshSeries() && bounded && windows->earliest().isValid())
        passBefore = iteration->wallClock(windows->earliest().addSecs(-(length + trail + 2 * 86400)));
    const auto wallClockBefore = [](const icaltimetype &a, const icaltimetype &b) {
        return std::tie(a.year, a.month, a.day, a.hour, a.minute) < std::tie(b.year, b.month, b.day, b.hour, b.minute);
    };
    bool nothingToWalk = false;
    if (passBefore) {
        std::optional<icaltimetype> last;
        if (rule.count == 0 && !icaltime_is_null_time(rule.until))
            last = rule.until;
        else if (rule.count > 0)
            last = WBRKIcalTimeAdditions::lastInstanceBound(t0, rule);
        nothingToWalk = last && wallClockBefore(*last, *passBefore);
        if (stopAfter.isValid() && start.isValid() && start.addSecs(-86400) > stopAfter)
            nothingToWalk = true;
    }
    icalrecur_iterator *iterator = ruleSet && !nothingToWalk ? icalrecur_iterator_new(rule, t0) : nullptr;
    if (ruleSet && !nothingToWalk && !iterator) {
        log(QStringLiteral("*** Recurrence rule %1 is MALFORMATED ***").arg(source->recurrence()));
        return std::nullopt;
    }
    // Every generated instance that stands is a row, whichever form is
    // kept; in the compact form only alarms make whole events here.
    rowFlags = ::rowFlags(*values, type);
    makesWhole = !compact || (manageAlarms && !sourceAlarms.isEmpty());
    if (ranged)
        windowInstants.emplace(*windows);
    int visited = 0;

    // The walk's end as an instant, for the same reason as the windows.
    const qint64 stopAfterMs = stopAfter.isValid() ? stopAfter.toMSecsSinceEpoch() : 0;
    const auto pastStop = [&](const QDateTime &date) {
        return stopAfter.isValid() && (date.isValid() ? date.toMSecsSinceEpoch() > stopAfterMs : date > stopAfter);
    };
    if (iterator) {
        for (icaltimetype t = icalrecur_iterator_next(iterator); !icaltime_is_null_time(t);
             t = icalrecur_iterator_next(iterator)) {
            // A safety net for rules whose walk would not end by itself.
            if (++visited > kWBRKMaximumOccurrences)
                break;
            t.second = 0;
            // Passed without making its date: see passBefore.
            if (passBefore && wallClockBefore(t, *passBefore))
                continue;
            const QDateTime d = iteration->date(t);
            if (pastStop(d))
                break;
            road.visit(d, t, length);
        }
    } else if (!ruleSet) {
        // Extra instances without a rule: the start is the first instance.
        ++visited;
        road.visit(start, t0, length);
    }
    // The extra instances, kept in the form of the start.
    // A period gives its instance a length of its own.
    for (const WBRKCalendarElement::ExtraInstance &extra : extraInstances) {
        const QDateTime &d = extra.start;
        if (road.hasSeen(d.toMSecsSinceEpoch()) || pastStop(d))
            continue;
        ++visited;
        road.visit(d, iteration->wallClock(d), extra.seconds >= 0 ? extra.seconds : length);
    }
    if (iterator)
        icalrecur_iterator_free(iterator);
    if (walkSkips)
        road.keepWhatLiesBefore(iteration->date(t0));
    return visited;
}

} // namespace

bool WBRKEventManager::_validateEventForResetRecurrence(const WBRKEvent *event, ObjectStoreError *error) const
{
    const auto fail = [error](const QString &reason) {
        if (error) {
            error->code = 0;
            error->domain = QStringLiteral("com.norvale.WexaCalDataKit");
            error->message = reason;
        }
        return false;
    };
    if (!event || event->isRecurrence() || event->recurrence().isEmpty())
        return fail(QStringLiteral(
            "Calling resetRecurrence on non source calendar element should be considered an error!"));
    return true;
}

int WBRKEventManager::resetRecurrenceForEvent(WBRKEvent *source, const WBRKExpansionOptions &options)
{
    if (options.windows.kind == WBRKDayWindows::Kind::Ranges && options.windows.ranges.isEmpty()) {
        log(QStringLiteral("WBRKEventManager,%1 can't compare occurence dates with no dates:()")
                .arg(QLatin1String(kResetSelector)));
        Q_ASSERT_X(false, "WBRKEventManager", "can't compare occurence dates with no dates");
        return 0;
    }
    EventExpansion kind;
    kind.take(source, options, m_context.get(), m_inMemoryStore, m_shouldManageAlarms);
    // The sources opening left are expanded first, as they were before
    // anything else could be.
    const bool ownContext = kind.context && kind.context == m_context.get();
    if (ownContext)
        expandDeferredSources();
    ObjectStoreError error;
    if (!kind.context || !_validateEventForResetRecurrence(source, &error)) {
        log(QStringLiteral("%1 - Can't resetRecurrence: %2 - event:%3")
                .arg(QLatin1String(kResetMethod), error.message, source ? source->uniqueId() : QString()));
        return 0;
    }
    // In the compact form only alarms make whole events, and the rows stand
    // for the occurrences not made. The table answers for this store's own
    // context, whichever the form.
    kind.compact = m_occurrenceForm == OccurrenceForm::Compact;
    kind.table = ownContext ? &m_occurrences->table() : nullptr;
    kind.readsRows = kind.compact;
    return WBRKRecurrenceExpansion<EventExpansion>(kind, source, options).run();
}

void WBRKEventManager::_updateOccurence(WBRKEvent *occurrence, WBRKEvent *source, int type,
    const QDateTime &start, const QString &zoneName, const QDateTime &end, WBRKManagedObjectContext *context,
    PersistentStore *store, bool manageAlarms)
{
    Q_UNUSED(context); // the occurrence's own context makes its alarms
    updateOccurrence(
        occurrence, source, SourceValues(source), type, start, zoneName, end, store, manageAlarms);
}

WBRKEvent *WBRKEventManager::detachFromSource(WBRKEvent *occurrence)
{
    if (!occurrence || occurrence->isIcsDetached() || !occurrence->isRecurrence() || !m_context)
        return nullptr;
    expandDeferredSources();
    WBRKEvent *source = occurrence->event();
    auto *detached = m_context->insertNewObject<WBRKEvent>(QStringLiteral("Event"));
    if (!detached)
        return nullptr;
    m_context->assignObjectToPersistentStore(detached, m_primaryStore);
    detached->beginTransaction();
    detached->setIsIcsDetached(true);
    detached->setIsRecurrence(true);
    detached->setEvent(source);
    if (source) {
        source->removeRecureventsObject(occurrence);
        // The detached copy stands for this day from now on: the compact
        // table must not answer the generated row beside it.
        m_occurrences->table().removeRow(source, occurrence->dtstart().toMSecsSinceEpoch());
    }
    detached->setStatus(occurrence->status());
    detached->setType(occurrence->type());
    detached->setDtstart(occurrence->dtstart());
    detached->setDtend(occurrence->dtend());
    detached->setRecurrenceId(occurrence->recurrenceId());
    detached->setDtstartTimezone(occurrence->dtstartTimezone());
    detached->setDtendTimezone(occurrence->dtendTimezone());
    detached->setUniqueId(WFKStringAdditions::uniqueString());
    detached->setSummary(occurrence->summary());
    detached->setLocation(occurrence->location());
    detached->setIsInvitation(occurrence->isInvitation());
    detached->setNote(occurrence->note());
    detached->setAllDay(occurrence->allDay());
    for (WBRKAlarm *old : occurrence->alarms())
        old->copyFor(detached, m_primaryStore);
    detached->endTransaction();
    return detached;
}

QList<WBRKEvent *> WBRKEventManager::findDeterminatedRecurEvents()
{
    return _findDeterminatedRecurEventsWithPrefetching(false);
}

void WBRKEventManager::prefetchExpansionReads(const QList<ManagedObject *> &sources) const
{
    // The expansion of each source reads its moved instances, exception
    // dates and (when it manages them) alarms: read for all at once, not
    // with a query per source and relationship.
    if (sources.isEmpty() || !m_context)
        return;
    for (const QString &relationship : { kWBRKRecurEventsProperty, QStringLiteral("exdates"), kWBRKAlarmsProperty }) {
        if (relationship != kWBRKAlarmsProperty || m_shouldManageAlarms)
            platform::prefetchToManyRelationship(m_context.get(), sources, relationship);
    }
}

QList<WBRKEvent *> WBRKEventManager::_findDeterminatedRecurEventsWithPrefetching(bool prefetch)
{
    const QList<ManagedObject *> found = fetch(QStringLiteral("Event"),
        QStringLiteral("hasRecurrenceRule == 1 AND isInfiniteRecurrenceRule == 0 AND isRecurrence == 0"), {},
        { m_primaryStore }, "_findDeterminatedRecurEventsWithPrefetching:");
    if (prefetch)
        prefetchExpansionReads(found);
    QList<WBRKEvent *> result;
    for (ManagedObject *object : found) {
        if (auto *event = qobject_cast<WBRKEvent *>(object))
            result.append(event);
    }
    return result;
}

// --- Expansion at opening -------------------------------------------------------------------------

void WBRKEventManager::expandSourceAtOpening(
    WBRKEvent *source, bool endless, const WBRKDayWindows &windows, const QDateTime &reference)
{
    // The occurrence side of the store began empty at opening, and every
    // occurrence made since went through its source: one the source does
    // not know of is not there, and later expansions need not search the
    // store for it.
    source->noteNoOccurrencesMade();
    if (!endless) {
        resetRecurrenceForEvent(
            source, { .type = source->isInvitation() ? 2 : 1, .isaNewSource = true, .windows = windows });
        return;
    }
    source->setRecurrenceRefDate(reference);
    resetRecurrenceForEvent(source,
        { .type = source->isInvitation() ? 3 : 1,
            .isaNewSource = true,
            .updateNotNewOccurences = false,
            .windows = windows });
}

void WBRKEventManager::expandSources(const QList<WBRKEvent *> &finite, const QList<WBRKEvent *> &endless,
    const WBRKDayWindows &windows, const QDateTime &reference)
{
    // Read for both lists at once; the relationships already read (by a
    // query asked to prefetch) are not read again.
    QList<ManagedObject *> sources(finite.cbegin(), finite.cend());
    sources.append(QList<ManagedObject *>(endless.cbegin(), endless.cend()));
    prefetchExpansionReads(sources);
    for (WBRKEvent *event : finite)
        expandSourceAtOpening(event, false, windows, reference);
    for (WBRKEvent *event : endless)
        expandSourceAtOpening(event, true, windows, reference);
}

QList<ManagedObject *> WBRKEventManager::alarmsOfSourcesAtOpening() const
{
    // The sources are few and found through the indexes of their flags; their
    // alarms are then found by their owner's key. Asked of the alarms'
    // events, the same test reads the event row of every alarm in the store.
    static const QString sources = QStringLiteral(
        "isRecurrence == 0 AND (hasRecurrenceRule == 1 OR isInfiniteRecurrenceRule == 1)");
    // Past this many the alarms are tested through their events, rather than
    // against a list that long.
    constexpr qsizetype maximumListedSources = 500;
    if (!m_context)
        return {};
    platform::FetchRequest request(QStringLiteral("Event"), platform::Predicate::predicateWithFormat(sources));
    request.affectedStores = { m_primaryStore };
    ObjectStoreError error;
    const QList<platform::ManagedObjectID> found = m_context->executeFetchRequestForObjectIDs(request, &error);
    if (!error.isError() && found.isEmpty())
        return {};
    if (error.isError() || found.size() > maximumListedSources) {
        return fetch(QStringLiteral("Alarm"),
            QStringLiteral("event.isRecurrence == 0 AND (event.hasRecurrenceRule == 1 "
                           "OR event.isInfiniteRecurrenceRule == 1)"),
            {}, { m_primaryStore }, "deferExpansion");
    }
    QVariantList owners;
    owners.reserve(found.size());
    for (const platform::ManagedObjectID &id : found) {
        if (ManagedObject *source = m_context->objectWithID(id))
            owners << QVariant::fromValue<QObject *>(source);
    }
    return fetch(QStringLiteral("Alarm"), QStringLiteral("event IN %@"), { QVariant(owners) }, { m_primaryStore },
        "deferExpansion");
}

void WBRKEventManager::deferExpansion(
    const WBRKDayWindows &windows, const QDateTime &reference, const QDateTime &endOfDay)
{
    auto deferred = std::make_unique<DeferredExpansion>();
    deferred->windows = windows;
    deferred->reference = reference;
    // The never-ending sources are few: found now, which also starts the
    // cache of them from the opening's date.
    const QList<WBRKEvent *> endless = _findInfiniteEventsBeforeDate(endOfDay, true);
    // Alarms of occurrences are scheduled when their occurrences are made:
    // the sources opening expands that carry alarms are expanded now.
    QSet<const WBRKEvent *> withAlarms;
    if (m_shouldManageAlarms) {
        const QSet<const WBRKEvent *> endlessSet(endless.cbegin(), endless.cend());
        for (ManagedObject *object : alarmsOfSourcesAtOpening()) {
            auto *alarm = qobject_cast<WBRKAlarm *>(object);
            WBRKEvent *source = alarm ? alarm->event() : nullptr;
            if (!source || withAlarms.contains(source) || source->persistentStore() != m_primaryStore)
                continue;
            const bool isEndless = endlessSet.contains(source);
            if (!isEndless && (source->isInfiniteRecurrenceRule() || !source->hasRecurrenceRule()))
                continue;
            withAlarms.insert(source);
            expandSourceAtOpening(source, isEndless, windows, reference);
            deferred->passedOver.append(source);
        }
    }
    for (WBRKEvent *source : endless) {
        if (!withAlarms.contains(source))
            deferred->endless.append(source);
    }
    m_deferred = std::move(deferred);
}

void WBRKEventManager::expandDeferredSources()
{
    if (!m_deferred)
        return;
    // Taken first: the expansion asks the questions that call this again.
    const std::unique_ptr<DeferredExpansion> deferred = std::move(m_deferred);
    QSet<const WBRKEvent *> passedOver;
    for (const QPointer<WBRKEvent> &event : std::as_const(deferred->passedOver)) {
        if (event)
            passedOver.insert(event.data());
    }
    // An event not saved yet was not in the store at opening.
    QList<WBRKEvent *> finite;
    for (WBRKEvent *event : _findDeterminatedRecurEventsWithPrefetching(true)) {
        if (!passedOver.contains(event) && !event->isInserted())
            finite.append(event);
    }
    QList<WBRKEvent *> endless;
    for (const QPointer<WBRKEvent> &event : std::as_const(deferred->endless)) {
        if (event && !event->isDeleted() && event->managedObjectContext())
            endless.append(event.data());
    }
    expandSources(finite, endless, deferred->windows, deferred->reference);
}

QList<WBRKEvent *> WBRKEventManager::findInfiniteEventsFromDate(const QDateTime &date)
{
    return _findInfiniteEventsBeforeDate(date, false);
}

bool WBRKEventManager::infiniteSourcesUnasked() const
{
    // The date forgetInfiniteSources() leaves.
    return m_latestInfiniteDate == QDateTime(QDate(1, 1, 1), QTime(0, 0), QTimeZone::utc());
}

QList<WBRKEvent *> WBRKEventManager::_findInfiniteEventsBeforeDate(const QDateTime &date, bool prefetch)
{
    if (!date.isValid())
        return {};
    if (m_latestInfiniteDate <= date) {
        bool ok = false;
        const bool first = infiniteSourcesUnasked();
        // The rarest condition first: records not yet saved are tested one
        // by one, and most stop at it.
        const QList<ManagedObject *> found = first
            ? fetch(QStringLiteral("Event"),
                QStringLiteral("isInfiniteRecurrenceRule == 1 AND isRecurrence == 0 AND dtstart <= %@"),
                { date }, { m_primaryStore }, "_findInfiniteEventsBeforeDate:shouldPrefetch:", &ok)
            : fetch(QStringLiteral("Event"),
                QStringLiteral(
                    "isInfiniteRecurrenceRule == 1 AND isRecurrence == 0 AND dtstart > %@ AND dtstart <= %@"),
                { m_latestInfiniteDate, date }, { m_primaryStore },
                "_findInfiniteEventsBeforeDate:shouldPrefetch:", &ok);
        if (!ok)
            return {};
        // Those known before were read when they were fetched.
        if (prefetch)
            prefetchExpansionReads(found);
        m_latestInfiniteDate = date;
        if (!m_infiniteSources)
            m_infiniteSources = std::make_unique<QSet<WBRKEvent *>>();
        for (ManagedObject *object : found) {
            if (auto *event = qobject_cast<WBRKEvent *>(object))
                m_infiniteSources->insert(event);
        }
        return m_infiniteSources->values();
    }
    QList<WBRKEvent *> result;
    if (m_infiniteSources) {
        for (WBRKEvent *event : std::as_const(*m_infiniteSources)) {
            if (event->dtstart() <= date)
                result.append(event);
        }
    }
    return result;
}

QList<WBRKEvent *> WBRKEventManager::_findInfiniteEventsBeforeDateAmong(
    const QDateTime &date, const QList<WBRKEvent *> &added)
{
    // Only the first query of the cache (the one a fetch over everything
    // answers) is made from the added events; any other is asked as ever.
    if (!date.isValid() || !(m_latestInfiniteDate <= date) || !infiniteSourcesUnasked())
        return _findInfiniteEventsBeforeDate(date, true);
    // What the fetch would test each unsaved event with, and the stores it
    // would take them from.
    const platform::Predicate test = platform::Predicate::predicateWithFormat(
        QStringLiteral("isInfiniteRecurrenceRule == 1 AND isRecurrence == 0 AND dtstart <= %@"), { date });
    m_latestInfiniteDate = date;
    if (!m_infiniteSources)
        m_infiniteSources = std::make_unique<QSet<WBRKEvent *>>();
    for (WBRKEvent *event : added) {
        // The rarest condition first, read directly: most stop at it.
        if (!event || !event->isInfiniteRecurrenceRule() || event->isDeleted())
            continue;
        const PersistentStore *store = event->persistentStore();
        if (store ? store != m_primaryStore : !event->isInserted())
            continue;
        if (test.evaluateWithObject(QVariant::fromValue<QObject *>(event)))
            m_infiniteSources->insert(event);
    }
    return m_infiniteSources->values();
}

bool WBRKEventManager::holdsNoEvents() const
{
    if (!m_context)
        return false;
    platform::FetchRequest request(QStringLiteral("Event"));
    request.affectedStores = { m_primaryStore };
    ObjectStoreError error;
    return m_context->countForFetchRequest(request, &error) == 0;
}

WBRKEvent *WBRKEventManager::eventForOccurrence(const WBRKOccurrence &occurrence)
{
    if (!qobject_cast<WBRKEvent *>(occurrence.source))
        return nullptr;
    expandDeferredSources();
    return static_cast<WBRKEvent *>(m_occurrences->elementFor(occurrence));
}

WBRKEvent *WBRKEventManager::makeForRow(WBRKEvent *source, const WBRKOccurrence &occurrence)
{
    if (!m_context)
        return nullptr;
    const IterationZone iteration(source);
    const int type = occurrence.flags & WBRKOccurrence::Invitation ? 3 : 1;
    WBRKEvent *made
        = makeGenerated(source, SourceValues(source), type, iteration.date(occurrence.start), iteration.name,
            iteration.date(occurrence.end), m_context.get(), m_inMemoryStore, m_shouldManageAlarms);
    if (made)
        source->addOccurencesObjects({ made });
    return made;
}

void WBRKEventManager::makeOccurrencesOf(WBRKEvent *source)
{
    if (m_occurrenceForm != OccurrenceForm::Compact || !source
        || source->managedObjectContext() != static_cast<platform::ManagedObjectContext *>(m_context.get()))
        return;
    expandDeferredSources();
    m_occurrences->makeOf(source);
}

void WBRKEventManager::makeOccurrencesBetween(const QDateTime &left, const QDateTime &right)
{
    expandDeferredSources();
    if (m_occurrenceForm == OccurrenceForm::Compact)
        m_occurrences->makeBetween(left, right);
}

void WBRKEventManager::makeEveryOccurrence()
{
    expandDeferredSources();
    if (m_occurrenceForm == OccurrenceForm::Compact)
        m_occurrences->makeEvery();
}

QList<WBRKOccurrence> WBRKEventManager::occurrencesBetween(const QDateTime &left, const QDateTime &right)
{
    expandDeferredSources();
    return m_occurrences->between(left, right);
}

const WBRKOccurrenceTable &WBRKEventManager::occurrenceTable()
{
    expandDeferredSources();
    return m_occurrences->table();
}

QList<WBRKOccurrence> WBRKEventManager::storedBetween(const QDateTime &left, const QDateTime &right)
{
    QList<WBRKOccurrence> result;
    // Single events and detached occurrences are stored ones: the store
    // answers for them. A source with a rule stands through its occurrences.
    const QList<ManagedObject *> stored = fetch(QStringLiteral("Event"),
        QStringLiteral("hasRecurrenceRule == 0 AND dtstart <= %@ AND (dtend >= %@ OR dtstart >= %@)"),
        { right, left, left }, { m_primaryStore }, "occurrencesBetween:");
    for (ManagedObject *object : stored) {
        auto *event = qobject_cast<WBRKEvent *>(object);
        if (!event)
            continue;
        const QDateTime start = event->dtstart();
        const QDateTime end = event->dtend().isValid() ? event->dtend() : start;
        quint8 flags = event->isIcsDetached() ? WBRKOccurrence::Detached : WBRKOccurrence::Single;
        if (event->allDay())
            flags |= WBRKOccurrence::AllDay;
        if (event->isInvitation())
            flags |= WBRKOccurrence::Invitation;
        result.append({ event, start.toMSecsSinceEpoch(), std::max(start, end).toMSecsSinceEpoch(), flags });
    }
    return result;
}

QList<WBRKEvent *> WBRKEventManager::eventsBetween(const QDateTime &left, const QDateTime &right)
{
    QList<WBRKEvent *> result;
    const QList<WBRKOccurrence> found = occurrencesBetween(left, right);
    result.reserve(found.size());
    for (const WBRKOccurrence &occurrence : found) {
        if (WBRKEvent *event = eventForOccurrence(occurrence))
            result.append(event);
    }
    return result;
}
