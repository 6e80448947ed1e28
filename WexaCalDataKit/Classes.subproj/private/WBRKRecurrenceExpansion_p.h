#pragma once

//
//  W A R N I N G
//  -------------
//
// This file is not part of the WexaCalDataKit API. It is an implementation detail
// of the sources in the folder and may change or disappear without notice; only
// WexaCalDataKit itself and its own tests can include it.
//

#include "WBRKCalendarElement.h"
#include "WBRKDate.h"
#include "WBRKExpansionOptions.h"
#include "WBRKIcalTimeAdditions.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKOccurrenceTable.h"

#include "platform/foundation/Log.h"
#include "platform/objectstore/ManagedObjectContext.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <optional>
#include <vector>

// The later and the earlier of two dates, either of which may be invalid
// (the valid one, then).
namespace WBRKExpansionDates {
inline QDateTime later(const QDateTime &a, const QDateTime &b)
{
    if (!a.isValid())
        return b;
    if (!b.isValid())
        return a;
    return a < b ? b : a;
}
inline QDateTime earlier(const QDateTime &a, const QDateTime &b)
{
    if (!a.isValid() || !b.isValid())
        return later(a, b);
    return b < a ? b : a;
}
} // namespace WBRKExpansionDates

// What the adapter of every kind holds: the expansion's values, taken from
// the options and the store by take(); rowFlags and makesWhole are set by
// the kind's walk before its first instance.
template <typename ElementType> struct WBRKExpansionKind
{
    using Element = ElementType;

    Element *source = nullptr;
    int type = 1;
    WBRKManagedObjectContext *context = nullptr;
    platform::PersistentStore *store = nullptr;
    bool manageAlarms = false;
    // Whether the store keeps generated occurrences as rows, whole ones
    // made when asked for.
    bool compact = false;
    // The occurrence table of the store's own context; null for another.
    WBRKOccurrenceTable *table = nullptr;
    // Whether the table's rows of the source count as occurrences kept.
    bool readsRows = true;
    quint8 rowFlags = 0;
    bool makesWhole = true;

    void take(Element *element, const WBRKExpansionOptions &options, WBRKManagedObjectContext *ownContext,
        platform::PersistentStore *ownStore, bool ownManageAlarms)
    {
        source = element;
        type = options.type;
        context = options.context ? options.context : ownContext;
        store = options.inMemoryStore ? options.inMemoryStore : ownStore;
        manageAlarms = options.manageAlarms.value_or(ownManageAlarms);
    }
};

// The occurrences of one repeating source through one expansion, the same
// for events and tasks. What the source has is gathered first: its generated
// and detached occurrences by recurrence id, the rows kept for it in compact
// form and its exception dates. The kind's walk then hands every instance of
// the rule to visit(), which keeps a detached occurrence, keeps and re-times
// a generated one or makes a new one when the windows want it; the end
// deletes every occurrence no instance claimed and hands the rows to the
// occurrence table.
//
// The kind (a small adapter over the event or the task store, derived from
// WBRKExpansionKind) answers what truly differs:
//   static constexpr const char *kMethod;            named in the log
//   static constexpr const char *kSourceNoun;        "event", "todo": the source in the log
//   static constexpr bool kDropsUnusedExceptions;    exception dates no instance names are deleted
//   static constexpr bool kMalformedDropsGenerated;  an unwalkable rule deletes the generated ones
//   QList<Element *> generatedOf(Element *), detachedOf(Element *);
//   std::optional<int> walk(WBRKRecurrenceExpansion &);  instances looked at; none: not walkable
//   Element *existingFor(const WBRKRecurrenceExpansion &, qint64 start, const icaltimetype &time);
//   bool wanted(const QDateTime &start, const QDateTime &end);    with windows, not kept from before
//   void retime(Element *, const QDateTime &start, const QDateTime &end);
//   Element *make(const QDateTime &start, const QDateTime &end);
//   void adopt(const QList<Element *> &made);        the source takes the new ones
//   void remove(const QList<Element *> &doomed);     unlinked from the source and deleted
template <typename Kind> class WBRKRecurrenceExpansion
{
public:
    using Element = typename Kind::Element;

    WBRKRecurrenceExpansion(Kind &kind, Element *source, const WBRKExpansionOptions &options)
        : m_kind(kind)
        , m_source(source)
        , m_options(options)
        , m_ranged(options.windows.kind == WBRKDayWindows::Kind::Ranges)
    { }

    // Answers how many instances of the rule were looked at.
    int run()
    {
        gatherOccurrences();
        // No rule any more: no occurrence stands. Decided before the
        // exception dates are read: most elements have no rule.
        // Extra instances (RDATE) make a series of their own.
        m_ruleSet = WBRKCalendarElement::isRuleSet(m_source->recurrence());
        if (m_source->hasExtraInstances())
            m_extras = m_source->extraInstances();
        if (!m_ruleSet && m_extras.isEmpty()) {
            m_kind.remove(m_toDelete);
            if constexpr (Kind::kDropsUnusedExceptions)
                dropExceptions(m_source->exdates());
            if (m_kind.table)
                m_kind.table->removeSource(m_source);
            return 0;
        }
        gatherExceptions();
        const std::optional<int> visited = m_kind.walk(*this);
        if (!visited) {
            // A rule that cannot be walked says nothing about which moved
            // instances and exceptions are still wanted.
            if constexpr (Kind::kMalformedDropsGenerated) {
                QList<Element *> doomed;
                for (Element *occurrence : std::as_const(m_toDelete)) {
                    if (!occurrence->isIcsDetached())
                        doomed.append(occurrence);
                }
                m_kind.remove(doomed);
            }
            return 0;
        }
        finish();
        return *visited;
    }

    // --- What the kind's walk reads -----------------------------------------------------
    Element *source() const { return m_source; }
    const WBRKExpansionOptions &options() const { return m_options; }
    const WBRKDayWindows &windows() const { return m_options.windows; }
    bool ranged() const { return m_ranged; }
    bool ruleSet() const { return m_ruleSet; }
    const QList<WBRKCalendarElement::ExtraInstance> &extras() const { return m_extras; }
    // The latest of the windows, the detached occurrences' recurrence ids
    // and the exception dates; invalid when none is.
    const QDateTime &latestNamed() const { return m_latestNamed; }
    // The same without the exception dates.
    const QDateTime &latestOccurrenceNamed() const { return m_latestOccurrenceNamed; }
    // The latest and earliest instance kept from before (made or a row).
    const QDateTime &latestGenerated() const { return m_latestGenerated; }
    const QDateTime &earliestKept() const { return m_earliestKept; }
    // Whether nothing was made of the series yet and no instance is added
    // to its rule: then an instance matters only by its windows and alarms.
    bool freshSeries() const
    {
        return m_toDelete.isEmpty() && m_previousRows.isEmpty() && m_extras.isEmpty();
    }
    // Whether the series has exception dates.
    bool hasExceptions() const { return !m_exceptions.isEmpty(); }
    // Whether an instance starting at `ms` (its day's stored form at
    // `dayMs`) would meet what the series has: an occurrence made or moved,
    // an exception date or a row kept from before. An instance that meets
    // none and that the windows do not want is passed by the walk without
    // being visited: visiting it would do nothing.
    bool namesInstant(qint64 ms, qint64 dayMs) const
    {
        return m_byInstant.contains(ms) || m_byInstant.contains(dayMs) || m_exceptions.contains(ms)
            || m_exceptions.contains(dayMs) || m_previousRows.contains(ms);
    }
    // Whether the series names an instant from `from` to `to` (ms), as
    // namesInstant() would for an instance there.
    bool namesAnyBetween(qint64 from, qint64 to) const
    {
        const auto within = [&](qint64 at) { return at >= from && at <= to; };
        return std::any_of(m_byInstant.keyBegin(), m_byInstant.keyEnd(), within)
            || std::any_of(m_exceptions.keyBegin(), m_exceptions.keyEnd(), within)
            || std::any_of(m_previousRows.cbegin(), m_previousRows.cend(), within);
    }
    // Whether an instance starting then was handed already (an instance the
    // rule and an extra instance both name stands once).
    bool hasSeen(qint64 start) const { return m_seen.contains(start); }
    // The occurrence known by that recurrence id (a detached one before a
    // generated one), and whether an instance claimed it already.
    Element *at(qint64 recurrenceId) const { return m_byInstant.value(recurrenceId); }
    bool isClaimed(Element *occurrence) const { return m_kept.contains(occurrence); }
    // Moved instances and exception dates from before the walk's start stay:
    // the walk did not reach them, which says nothing of whether the rule
    // still makes them.
    void keepWhatLiesBefore(const QDateTime &walkStart)
    {
        for (Element *detached : m_kind.detachedOf(m_source)) {
            if (detached->recurrenceId().isValid() && detached->recurrenceId() < walkStart)
                m_kept.insert(detached);
        }
        if constexpr (Kind::kDropsUnusedExceptions) {
            for (WBRKDate *exdate : std::as_const(m_exceptions)) {
                if (exdate->date() < walkStart)
                    m_namedExceptions.insert(exdate);
            }
        }
    }

    // One instance of the rule: its start, its wall-clock time in the walk
    // and its length in seconds.
    void visit(const QDateTime &start, const icaltimetype &time, qint64 length)
    {
        const qint64 ms = start.toMSecsSinceEpoch();
        if (!m_extras.isEmpty()) {
            if (m_seen.contains(ms))
                return;
            m_seen.insert(ms);
        }
        if (!m_exceptions.isEmpty()) {
            auto found = m_exceptions.constFind(ms);
            if (found == m_exceptions.cend())
                found = m_exceptions.constFind(
                    WBRKIcalTimeAdditions::gmtDateWithIcaltime(time).toMSecsSinceEpoch());
            if (found != m_exceptions.cend()) {
                if constexpr (Kind::kDropsUnusedExceptions)
                    m_namedExceptions.insert(*found);
                return;
            }
        }
        const QDateTime end = start.addSecs(length);
        if (Element *occurrence = m_kind.existingFor(*this, ms, time)) {
            if (!occurrence->isIcsDetached()) {
                m_rows.push_back({ ms, end.toMSecsSinceEpoch(), m_kind.rowFlags });
                if (m_options.updateNotNewOccurences)
                    m_kind.retime(occurrence, start, end);
            }
            m_kept.insert(occurrence);
            return;
        }
        if (m_ranged && !m_previousRows.contains(ms) && !m_kind.wanted(start, end))
            return;
        m_rows.push_back({ ms, end.toMSecsSinceEpoch(), m_kind.rowFlags });
        if (!m_kind.makesWhole)
            return;
        if (Element *made = m_kind.make(start, end))
            m_created.append(made);
    }

private:
    // Every occurrence is deleted at the end unless an instance claims it.
    void gatherOccurrences()
    {
        if (m_ranged)
            m_latestNamed = m_options.windows.latest();
        if (!m_options.isaNewSource) {
            for (Element *occurrence : m_kind.generatedOf(m_source)) {
                const QDateTime id = occurrence->recurrenceId();
                if (!id.isValid()) {
                    platform::log(QStringLiteral("%1 a normal occurence has no recurrenceId! occurence:%2\nsource %3:%4")
                                      .arg(QLatin1String(Kind::kMethod), occurrence->uniqueId(),
                                          QLatin1String(Kind::kSourceNoun), m_source->uniqueId()));
                } else {
                    m_byInstant.insert(id.toMSecsSinceEpoch(), occurrence);
                    m_latestGenerated = WBRKExpansionDates::later(m_latestGenerated, id);
                    m_earliestKept = WBRKExpansionDates::earlier(m_earliestKept, id);
                }
                m_toDelete.append(occurrence);
            }
            // In the compact form the rows stand for the occurrences not
            // made: they are kept as made ones are.
            if (m_kind.table && m_kind.readsRows) {
                for (const WBRKOccurrence &row : m_kind.table->rowsOf(m_source)) {
                    m_previousRows.insert(row.start);
                    m_latestGenerated = WBRKExpansionDates::later(m_latestGenerated, row.startDate());
                    m_earliestKept = WBRKExpansionDates::earlier(m_earliestKept, row.startDate());
                }
            }
        }
        for (Element *detached : m_kind.detachedOf(m_source)) {
            const QDateTime id = detached->recurrenceId();
            if (!id.isValid()) {
                platform::log(QStringLiteral("%1 a detached occurence has no recurrenceId! occurence:%2\nsource %3:%4")
                                  .arg(QLatin1String(Kind::kMethod), detached->uniqueId(),
                                      QLatin1String(Kind::kSourceNoun), m_source->uniqueId()));
            } else {
                m_byInstant.insert(id.toMSecsSinceEpoch(), detached);
                m_latestNamed = WBRKExpansionDates::later(m_latestNamed, id);
            }
            m_toDelete.append(detached);
        }
    }

    void gatherExceptions()
    {
        m_latestOccurrenceNamed = m_latestNamed;
        for (WBRKDate *exdate : m_source->exdates()) {
            const QDateTime date = exdate->date();
            if (!date.isValid()) {
                platform::log(QStringLiteral("%1 an exDate element has no date attribute! exDate:%2\nsource %3:%4")
                                  .arg(QLatin1String(Kind::kMethod), exdate->objectID().URIRepresentation().toString(),
                                      QLatin1String(Kind::kSourceNoun), m_source->uniqueId()));
                continue;
            }
            m_exceptions.insert(date.toMSecsSinceEpoch(), exdate);
            m_latestNamed = WBRKExpansionDates::later(m_latestNamed, date);
        }
    }

    void dropExceptions(const QList<WBRKDate *> &exdates)
    {
        if (exdates.isEmpty())
            return;
        m_source->removeExdates(exdates);
        for (WBRKDate *exdate : exdates)
            m_kind.context->deleteObject(exdate);
    }

    void finish()
    {
        if (!m_created.isEmpty())
            m_kind.adopt(m_created);
        QList<Element *> doomed;
        for (Element *occurrence : std::as_const(m_toDelete)) {
            if (!m_kept.contains(occurrence))
                doomed.append(occurrence);
        }
        m_kind.remove(doomed);
        if constexpr (Kind::kDropsUnusedExceptions) {
            QList<WBRKDate *> unused;
            for (WBRKDate *exdate : m_source->exdates()) {
                if (!m_namedExceptions.contains(exdate))
                    unused.append(exdate);
            }
            dropExceptions(unused);
        }
        if (!m_kind.table)
            return;
        WBRKOccurrenceTable &table = *m_kind.table;
        table.setRows(m_source, std::move(m_rows));
        for (Element *occurrence : std::as_const(m_kept)) {
            if (!occurrence->isIcsDetached())
                table.setMade(m_source, occurrence->recurrenceId().toMSecsSinceEpoch(), occurrence);
        }
        for (Element *occurrence : std::as_const(m_created))
            table.setMade(m_source, occurrence->recurrenceId().toMSecsSinceEpoch(), occurrence);
    }

    Kind &m_kind;
    Element *m_source;
    const WBRKExpansionOptions &m_options;
    const bool m_ranged;
    bool m_ruleSet = false;
    QList<WBRKCalendarElement::ExtraInstance> m_extras;
    QHash<qint64, Element *> m_byInstant;
    QList<Element *> m_toDelete;
    QSet<qint64> m_previousRows;
    QHash<qint64, WBRKDate *> m_exceptions;
    QSet<WBRKDate *> m_namedExceptions;
    QDateTime m_latestNamed;
    QDateTime m_latestOccurrenceNamed;
    QDateTime m_latestGenerated;
    QDateTime m_earliestKept;
    QSet<qint64> m_seen;
    QSet<Element *> m_kept;
    QList<Element *> m_created;
    std::vector<WBRKOccurrenceTable::Row> m_rows;
};
