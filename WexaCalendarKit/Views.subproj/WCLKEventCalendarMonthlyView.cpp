#include "WCLKEventCalendarMonthlyView.h"

#include "WBRKEventCalendarExtensions.h"
#include "WCLKCalendarDrag.h"
#include "WCLKDrawingStyle.h"
#include "WCLKTitleCanvas.h"

#include "WBRKEvent.h"

#include "platform/objectstore/AttributeIndexes.h"

#include <algorithm>
#include <limits>

using namespace WBRKEventCalendarExtensions;

WCLKMonthSpan WCLKEventCalendarMonthlyView::spanOf(QObject *item) const
{
    const EventTimes times = eventTimes(*static_cast<WBRKEvent *>(item));
    const EventDays days = eventDays(times, layoutZone());
    return {item, days.startDay, days.endDay, !times.allDay && days.endMinutes == 0};
}

bool WCLKEventCalendarMonthlyView::isItem(QObject *object) const
{
    return qobject_cast<WBRKEvent *>(object) != nullptr;
}

void WCLKEventCalendarMonthlyView::drawLine(QObject *item, QPainter &painter, const WCLKDrawContext &context,
                                            const QRectF &rect, qint64 startMode, qint64 endMode, bool selected,
                                            bool drawText) const
{
    drawMonthLineInView(*static_cast<WBRKEvent *>(item), layoutZone(), painter, context, rect, startMode, endMode,
                        selected, WCLKDrawingStyle::boolDefault("WCLKShowTimeInMonthView"), drawText);
}

WCLKTitleCanvas *WCLKEventCalendarMonthlyView::makeCanvas()
{
    return new WCLKEventCanvas(this);
}

QRectF WCLKEventCalendarMonthlyView::editorFrame(const QRectF &segment, bool doubleClick) const
{
    // A double click retitles only a line that fits in its cell, inset as its text.
    return doubleClick ? QRectF(segment.x() + 4, segment.y(), segment.width() - 8, segment.height())
                       : QRectF(segment.x(), segment.y(), segment.width() - 8, segment.height());
}

QColor WCLKEventCalendarMonthlyView::editorTextColor(QObject *item, bool) const
{
    // The line is selected under the editor: black would not read on it.
    return WCLKTitleCanvas::textColorFor(resolvedColor(*static_cast<WBRKEvent *>(item), categories()), 0.4);
}

QColor WCLKEventCalendarMonthlyView::lineColor(QObject *item) const
{
    return resolvedColor(*static_cast<WBRKEvent *>(item), categories());
}

const char *WCLKEventCalendarMonthlyView::uidType() const
{
    return WCLKCalendarDrag::kUidEventType;
}

const char *WCLKEventCalendarMonthlyView::uriType() const
{
    return WCLKCalendarDrag::kUriEventType;
}

QImage WCLKEventCalendarMonthlyView::dragImage(QObject *item) const
{
    const QColor color = resolvedColor(*static_cast<WBRKEvent *>(item), categories());
    return dragImageWithColor(*static_cast<WBRKEvent *>(item), color.isValid() ? color : QColor(Qt::gray));
}

std::pair<const char *, const char *> WCLKEventCalendarMonthlyView::mailItem() const
{
    return {"Mail Event", "mailEvent"};
}

bool WCLKEventCalendarMonthlyView::spaceOpensZoom() const
{
    return true;
}

// All-day events first, then by start, then the most recently stamped. The
// dates are kept as plain numbers ordered as QDateTime orders them (an
// invalid date before every valid one), so comparing touches no record and
// sorting moves small entries: the start as is, the stamp negated for the
// newest first, an invalid stamp after every valid one.
WCLKEventCalendarMonthlyView::SortKey WCLKEventCalendarMonthlyView::sortKey(const WBRKEventPlacement &times)
{
    return {times.start.isValid() ? times.start.toMSecsSinceEpoch() : std::numeric_limits<qint64>::min(),
            times.stamp.isValid() ? -times.stamp.toMSecsSinceEpoch() : std::numeric_limits<qint64>::max(),
            times.allDay};
}

namespace {

template<class Entry>
void sortByKey(std::vector<Entry> &entries)
{
    std::stable_sort(entries.begin(), entries.end(), [](const Entry &x, const Entry &y) {
        if (x.key.allDay != y.key.allDay)
            return x.key.allDay;
        if (x.key.start != y.key.start)
            return x.key.start < y.key.start;
        return x.key.stamp < y.key.stamp;
    });
}

} // namespace

void WCLKEventCalendarMonthlyView::sortItems(QList<QObject *> &items) const
{
    struct Entry
    {
        SortKey key;
        QObject *item;
    };
    std::vector<Entry> entries;
    entries.reserve(std::size_t(items.size()));
    for (QObject *item : std::as_const(items))
        entries.push_back({sortKey(eventTimes(*static_cast<WBRKEvent *>(item))), item});
    sortByKey(entries);
    for (qsizetype i = 0; i < items.size(); ++i)
        items[i] = entries[std::size_t(i)].item;
}

QList<WCLKMonthSpan> WCLKEventCalendarMonthlyView::sortedSpans(QList<QObject *> items) const
{
    // One pass over the records reads every field the order and the days
    // need; sorting then moves only the keys and the spans' places.
    struct Entry
    {
        SortKey key;
        std::size_t index;
    };
    std::vector<Entry> entries;
    std::vector<WCLKMonthSpan> unsorted;
    entries.reserve(std::size_t(items.size()));
    unsorted.reserve(std::size_t(items.size()));
    const QTimeZone &zone = layoutZone();
    if (zone != m_placedZone) {
        m_placed.clear();
        m_placedZone = zone;
    }
    // Reading thousands of records scattered over the heap is most of a
    // layout's time: an event whose values keep the stamp they had at the
    // last layout keeps what that layout worked out, and its values are not
    // reached at all.
    QHash<const QObject *, Placed> placed;
    placed.reserve(items.size());
    for (QObject *item : std::as_const(items)) {
        const auto &event = *static_cast<WBRKEvent *>(item);
        const quint64 stamp = platform::valuesStamp(event);
        const auto kept = stamp ? m_placed.constFind(item) : m_placed.cend();
        Placed place;
        if (kept != m_placed.cend() && kept->valuesStamp == stamp) {
            place = *kept;
        } else {
            const EventTimes times = eventTimes(event);
            const EventDays days = eventDays(times, zone);
            // Asked again: reading the values may have loaded them.
            place = {platform::valuesStamp(event), sortKey(times),
                     {item, days.startDay, days.endDay, !times.allDay && days.endMinutes == 0}};
        }
        entries.push_back({place.key, unsorted.size()});
        unsorted.push_back(place.span);
        if (place.valuesStamp)
            placed.insert(item, place);
    }
    m_placed = std::move(placed);
    sortByKey(entries);
    QList<WCLKMonthSpan> spans;
    spans.reserve(items.size());
    for (const Entry &entry : entries)
        spans << unsorted[entry.index];
    return spans;
}
