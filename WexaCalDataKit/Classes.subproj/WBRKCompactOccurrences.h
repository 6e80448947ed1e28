#pragma once

#include "WBRKOccurrenceTable.h"

#include <functional>

// The occurrences of one store's recurring sources in compact form, shared by
// the event and the task store.
//
// The expansion of a source writes one row per generated instance into the
// table (start, end, flags) and makes no record for it. A whole element is
// made for a row only when a caller needs one: a fetch over the store's
// in-memory side, a source's list of its occurrences, a question about a
// range, or an alarm to schedule. The element made for a row is remembered by
// (source, start), so a row never gets two; the expansion hands back the ones
// it kept. Single elements and detached occurrences are stored records: the
// store answers for them.
//
// What differs between the stores comes in through the adapter: how a row's
// element is made (and tied to its source), and which stored records overlap
// a range.
class WBRKCompactOccurrences
{
public:
    struct Adapter
    {
        // The whole element of a generated row of `source`; null when none
        // can be made.
        std::function<WBRKCalendarElement *(WBRKCalendarElement *source, const WBRKOccurrence &row)> make;
        // The store's single elements and detached occurrences that overlap
        // [left, right], as occurrences.
        std::function<QList<WBRKOccurrence>(const QDateTime &left, const QDateTime &right)> stored;
    };

    explicit WBRKCompactOccurrences(Adapter adapter);

    WBRKOccurrenceTable &table() { return m_table; }
    const WBRKOccurrenceTable &table() const { return m_table; }

    // Every occurrence overlapping [left, right], generated and stored,
    // sorted by start.
    QList<WBRKOccurrence> between(const QDateTime &left, const QDateTime &right) const;
    // The whole element of an occurrence: the source itself for a stored one,
    // else the one made for its row (made now when there is none yet).
    WBRKCalendarElement *elementFor(const WBRKOccurrence &occurrence);

    // Make the whole elements of rows not made yet: of one source (within
    // [left, right] when given), of a range, or of every row.
    void makeOf(const WBRKCalendarElement *source);
    void makeOf(const WBRKCalendarElement *source, const QDateTime &left, const QDateTime &right);
    void makeBetween(const QDateTime &left, const QDateTime &right);
    void makeEvery();

private:
    Adapter m_adapter;
    WBRKOccurrenceTable m_table;
};
