#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QTimeZone>

#include <vector>

class WBRKCalendarElement;

// One occurrence in compact form: its source, its start and end (instants in
// milliseconds since the epoch) and the few facts a view draws without the
// full element. For a single element or a detached occurrence, `source` is
// that element itself.
struct WBRKOccurrence
{
    enum Flag : quint8 {
        AllDay = 1,
        Invitation = 2,
        // Not generated: `source` is the element itself, a stored one.
        Single = 4,
        Detached = 8,
    };

    WBRKCalendarElement *source = nullptr;
    qint64 start = 0;
    qint64 end = 0;
    quint8 flags = 0;

    bool isGenerated() const { return !(flags & (Single | Detached)); }
    QDateTime startDate() const { return QDateTime::fromMSecsSinceEpoch(start, QTimeZone::utc()); }
    QDateTime endDate() const { return QDateTime::fromMSecsSinceEpoch(end, QTimeZone::utc()); }
    friend bool operator==(const WBRKOccurrence &, const WBRKOccurrence &) = default;
};

// The generated occurrences of every recurring source, a few bytes each, and
// the full elements made for some of them. A source's rows are replaced as a
// whole when it is expanded again; the range question reads a flat index
// sorted by start, rebuilt on the first question after a change.
class WBRKOccurrenceTable
{
public:
    struct Row
    {
        qint64 start = 0;
        qint64 end = 0;
        quint8 flags = 0;
    };

    // Replaces the rows of `source` (in any order) and forgets the elements
    // made for its former rows.
    void setRows(WBRKCalendarElement *source, std::vector<Row> rows);
    void removeSource(const WBRKCalendarElement *source);
    // Drops the row of `source` starting at `start` and the element made for
    // it (a detached occurrence now stands for that day).
    void removeRow(const WBRKCalendarElement *source, qint64 start);
    void clear();

    // Every row of a live source that overlaps [left, right] (both ends
    // count; a row without length counts when its start is inside), sorted
    // by start. A row whose made element was deleted is left out: that
    // occurrence was taken away.
    QList<WBRKOccurrence> between(qint64 left, qint64 right) const;
    QList<WBRKOccurrence> rowsOf(const WBRKCalendarElement *source) const;
    qsizetype rowCount() const;

    // The full element made for the occurrence of `source` starting at
    // `start`, when one is made and still alive.
    WBRKCalendarElement *made(const WBRKCalendarElement *source, qint64 start) const;
    // Whether an element was made for that row and has been deleted since.
    bool isWithdrawn(const WBRKCalendarElement *source, qint64 start) const;
    void setMade(WBRKCalendarElement *source, qint64 start, WBRKCalendarElement *element);

private:
    struct Entry
    {
        QPointer<WBRKCalendarElement> source;
        std::vector<Row> rows;
        QHash<qint64, QPointer<WBRKCalendarElement>> made;
    };
    struct IndexRow
    {
        qint64 start;
        qint64 end;
        quint32 slot;
        quint8 flags;
    };

    Entry *entryOf(const WBRKCalendarElement *source);
    const Entry *entryOf(const WBRKCalendarElement *source) const;
    void rebuildIndex() const;
    static bool isLive(const WBRKCalendarElement *element);
    static bool isWithdrawn(const Entry &entry, qint64 start);

    std::vector<Entry> m_entries;
    QHash<const WBRKCalendarElement *, quint32> m_slots;
    std::vector<quint32> m_freeSlots;
    mutable std::vector<IndexRow> m_index;
    mutable qint64 m_longest = 0;
    mutable bool m_indexDirty = false;
};
