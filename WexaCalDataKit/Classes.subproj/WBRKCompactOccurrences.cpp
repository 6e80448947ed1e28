#include "WBRKCompactOccurrences.h"

#include "WBRKCalendarElement.h"

#include <algorithm>

namespace {

bool validRange(const QDateTime &left, const QDateTime &right)
{
    return left.isValid() && right.isValid() && left <= right;
}

} // namespace

WBRKCompactOccurrences::WBRKCompactOccurrences(Adapter adapter)
    : m_adapter(std::move(adapter))
{
    Q_ASSERT(m_adapter.make && m_adapter.stored);
}

QList<WBRKOccurrence> WBRKCompactOccurrences::between(const QDateTime &left, const QDateTime &right) const
{
    if (!validRange(left, right))
        return {};
    QList<WBRKOccurrence> result = m_table.between(left.toMSecsSinceEpoch(), right.toMSecsSinceEpoch());
    result.append(m_adapter.stored(left, right));
    std::stable_sort(result.begin(), result.end(),
        [](const WBRKOccurrence &a, const WBRKOccurrence &b) { return a.start < b.start; });
    return result;
}

WBRKCalendarElement *WBRKCompactOccurrences::elementFor(const WBRKOccurrence &occurrence)
{
    WBRKCalendarElement *source = occurrence.source;
    if (!source || source->isDeleted())
        return nullptr;
    if (!occurrence.isGenerated())
        return source;
    if (WBRKCalendarElement *made = m_table.made(source, occurrence.start))
        return made;
    // Its element was deleted (the occurrence taken away): it stays away
    // until the source is expanded again.
    if (m_table.isWithdrawn(source, occurrence.start))
        return nullptr;
    WBRKCalendarElement *made = m_adapter.make(source, occurrence);
    if (made)
        m_table.setMade(source, occurrence.start, made);
    return made;
}

void WBRKCompactOccurrences::makeOf(const WBRKCalendarElement *source)
{
    for (const WBRKOccurrence &occurrence : m_table.rowsOf(source))
        elementFor(occurrence);
}

void WBRKCompactOccurrences::makeOf(
    const WBRKCalendarElement *source, const QDateTime &left, const QDateTime &right)
{
    if (!validRange(left, right))
        return;
    const qint64 from = left.toMSecsSinceEpoch();
    const qint64 to = right.toMSecsSinceEpoch();
    for (const WBRKOccurrence &occurrence : m_table.rowsOf(source)) {
        // Both ends count, as in the table's range question.
        if (occurrence.start <= to && (occurrence.end >= from || occurrence.start >= from))
            elementFor(occurrence);
    }
}

void WBRKCompactOccurrences::makeBetween(const QDateTime &left, const QDateTime &right)
{
    if (!validRange(left, right))
        return;
    for (const WBRKOccurrence &occurrence : m_table.between(left.toMSecsSinceEpoch(), right.toMSecsSinceEpoch()))
        elementFor(occurrence);
}

void WBRKCompactOccurrences::makeEvery()
{
    // Far enough out for any date, near enough that the range arithmetic of
    // the table cannot overflow.
    constexpr qint64 kFar = qint64(1) << 60;
    for (const WBRKOccurrence &occurrence : m_table.between(-kFar, kFar))
        elementFor(occurrence);
}
