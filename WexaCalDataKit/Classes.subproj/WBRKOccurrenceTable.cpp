#include "WBRKOccurrenceTable.h"

#include "WBRKCalendarElement.h"

#include <algorithm>
#include <tuple>

bool WBRKOccurrenceTable::isLive(const WBRKCalendarElement *element)
{
    // A reset context forgets its records: their rows go with them.
    return element && !element->isDeleted() && element->managedObjectContext();
}

bool WBRKOccurrenceTable::isWithdrawn(const Entry &entry, qint64 start)
{
    if (entry.made.isEmpty())
        return false;
    const auto found = entry.made.constFind(start);
    return found != entry.made.cend() && !isLive(*found);
}

WBRKOccurrenceTable::Entry *WBRKOccurrenceTable::entryOf(const WBRKCalendarElement *source)
{
    const auto found = m_slots.constFind(source);
    if (found == m_slots.cend())
        return nullptr;
    Entry &entry = m_entries[*found];
    // A slot whose source has gone may be asked for by a new element at the
    // same address: it is not that element's.
    return entry.source == source ? &entry : nullptr;
}

const WBRKOccurrenceTable::Entry *WBRKOccurrenceTable::entryOf(const WBRKCalendarElement *source) const
{
    return const_cast<WBRKOccurrenceTable *>(this)->entryOf(source);
}

void WBRKOccurrenceTable::setRows(WBRKCalendarElement *source, std::vector<Row> rows)
{
    if (!source)
        return;
    quint32 slot = 0;
    const auto found = m_slots.constFind(source);
    if (found != m_slots.cend()) {
        slot = *found;
    } else if (!m_freeSlots.empty()) {
        slot = m_freeSlots.back();
        m_freeSlots.pop_back();
        m_slots.insert(source, slot);
    } else {
        slot = quint32(m_entries.size());
        m_entries.emplace_back();
        m_slots.insert(source, slot);
    }
    Entry &entry = m_entries[slot];
    entry.source = source;
    entry.rows = std::move(rows);
    entry.rows.shrink_to_fit();
    entry.made.clear();
    m_indexDirty = true;
}

void WBRKOccurrenceTable::removeSource(const WBRKCalendarElement *source)
{
    const auto found = m_slots.constFind(source);
    if (found == m_slots.cend())
        return;
    const quint32 slot = *found;
    m_slots.erase(found);
    m_entries[slot] = Entry();
    m_freeSlots.push_back(slot);
    m_indexDirty = true;
}

void WBRKOccurrenceTable::removeRow(const WBRKCalendarElement *source, qint64 start)
{
    Entry *entry = entryOf(source);
    if (!entry)
        return;
    const auto removed = std::erase_if(entry->rows, [start](const Row &row) { return row.start == start; });
    entry->made.remove(start);
    if (removed)
        m_indexDirty = true;
}

void WBRKOccurrenceTable::clear()
{
    m_entries.clear();
    m_slots.clear();
    m_freeSlots.clear();
    m_index.clear();
    m_longest = 0;
    m_indexDirty = false;
}

void WBRKOccurrenceTable::rebuildIndex() const
{
    m_index.clear();
    m_longest = 0;
    std::size_t total = 0;
    for (const Entry &entry : m_entries)
        total += entry.rows.size();
    m_index.reserve(total);
    for (quint32 slot = 0; slot < m_entries.size(); ++slot) {
        for (const Row &row : m_entries[slot].rows) {
            m_index.push_back({ row.start, row.end, slot, row.flags });
            m_longest = std::max(m_longest, row.end - row.start);
        }
    }
    // Ties keep one order from one question to the next.
    std::sort(m_index.begin(), m_index.end(), [](const IndexRow &a, const IndexRow &b) {
        return std::tie(a.start, a.slot, a.end) < std::tie(b.start, b.slot, b.end);
    });
    m_indexDirty = false;
}

QList<WBRKOccurrence> WBRKOccurrenceTable::between(qint64 left, qint64 right) const
{
    if (m_indexDirty)
        rebuildIndex();
    QList<WBRKOccurrence> result;
    if (right < left)
        return result;
    // No row starting before left less the longest row can reach left.
    const auto first = std::lower_bound(m_index.cbegin(), m_index.cend(), left - m_longest,
        [](const IndexRow &row, qint64 value) { return row.start < value; });
    for (auto it = first; it != m_index.cend() && it->start <= right; ++it) {
        if (it->end < left && it->start < left)
            continue;
        const Entry &entry = m_entries[it->slot];
        WBRKCalendarElement *source = entry.source;
        if (!isLive(source) || isWithdrawn(entry, it->start))
            continue;
        result.append({ source, it->start, it->end, it->flags });
    }
    return result;
}

QList<WBRKOccurrence> WBRKOccurrenceTable::rowsOf(const WBRKCalendarElement *source) const
{
    QList<WBRKOccurrence> result;
    const Entry *entry = entryOf(source);
    if (!entry || !isLive(entry->source))
        return result;
    result.reserve(qsizetype(entry->rows.size()));
    for (const Row &row : entry->rows) {
        if (!isWithdrawn(*entry, row.start))
            result.append({ entry->source, row.start, row.end, row.flags });
    }
    std::sort(result.begin(), result.end(),
        [](const WBRKOccurrence &a, const WBRKOccurrence &b) { return a.start < b.start; });
    return result;
}

qsizetype WBRKOccurrenceTable::rowCount() const
{
    qsizetype count = 0;
    for (const Entry &entry : m_entries) {
        if (isLive(entry.source))
            count += qsizetype(entry.rows.size());
    }
    return count;
}

WBRKCalendarElement *WBRKOccurrenceTable::made(const WBRKCalendarElement *source, qint64 start) const
{
    const Entry *entry = entryOf(source);
    if (!entry)
        return nullptr;
    WBRKCalendarElement *element = entry->made.value(start);
    return isLive(element) ? element : nullptr;
}

bool WBRKOccurrenceTable::isWithdrawn(const WBRKCalendarElement *source, qint64 start) const
{
    const Entry *entry = entryOf(source);
    return entry && isWithdrawn(*entry, start);
}

void WBRKOccurrenceTable::setMade(WBRKCalendarElement *source, qint64 start, WBRKCalendarElement *element)
{
    if (Entry *entry = entryOf(source))
        entry->made.insert(start, element);
}
