#include "WCLKEventCalendarMonthlyView.h"

#include "WBRKEventCalendarExtensions.h"
#include "WCLKCalendarDrag.h"
#include "WCLKDrawingStyle.h"
#include "WCLKTitleCanvas.h"

#include "WBRKEvent.h"

#include "platform/objectstore/AttributeIndexes.h"

#include <algorithm>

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
    // A double click retitles only a line that fits in its cell, inset as its
    // text and 11 points high; the host's retitling takes the line's height.
    return doubleClick ? QRectF(segment.x() + 4, segment.y(), segment.width() - 8, 11)
                       : QRectF(segment.x(), segment.y(), segment.width() - 8, segment.height());
}

QColor WCLKEventCalendarMonthlyView::editorTextColor(QObject *item, bool doubleClick) const
{
    // A double click writes in black unless texts take their category's
    // colour; the host's retitling always takes the colour's text colour.
    if (doubleClick && !WCLKDrawingStyle::boolDefault("WABLabelControllerColorTextInCalendarView"))
        return Qt::black;
    return WCLKTitleCanvas::textColorFor(resolvedColor(*static_cast<WBRKEvent *>(item), categories()), 0.4);
}

QFont WCLKEventCalendarMonthlyView::hostEditorFont() const
{
    return WCLKDrawingStyle::detailsFont(11);
}

QColor WCLKEventCalendarMonthlyView::lineColor(QObject *item) const
{
    return resolvedColor(*static_cast<WBRKEvent *>(item), categories());
}

const char *WCLKEventCalendarMonthlyView::defaultUidType() const
{
    return WCLKCalendarDrag::kUidEventType;
}

const char *WCLKEventCalendarMonthlyView::defaultUriType() const
{
    return WCLKCalendarDrag::kUriEventType;
}

QImage WCLKEventCalendarMonthlyView::dragImage(QObject *item) const
{
    return dragImageWithColor(*static_cast<WBRKEvent *>(item), dragColor(item));
}

std::pair<const char *, const char *> WCLKEventCalendarMonthlyView::mailItem() const
{
    return {"Mail Event", "mailEvent"};
}

bool WCLKEventCalendarMonthlyView::spaceOpensZoom() const
{
    return true;
}

namespace {

template<class Entry>
void sortByKey(std::vector<Entry> &entries)
{
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry &x, const Entry &y) { return monthOrderBefore(x.key, y.key); });
}

} // namespace

void WCLKEventCalendarMonthlyView::sortItems(QList<QObject *> &items) const
{
    struct Entry
    {
        MonthOrderKey key;
        QObject *item;
    };
    std::vector<Entry> entries;
    entries.reserve(std::size_t(items.size()));
    for (QObject *item : std::as_const(items))
        entries.push_back({monthOrderKey(eventTimes(*static_cast<WBRKEvent *>(item))), item});
    sortByKey(entries);
    for (qsizetype i = 0; i < items.size(); ++i)
        items[i] = entries[std::size_t(i)].item;
}

QList<WCLKMonthSpan> WCLKEventCalendarMonthlyView::sortedSpans(QList<QObject *> items) const
{
    const QTimeZone &zone = layoutZone();
    if (zone != m_placedZone) {
        m_placedItems.clear();
        m_placed.clear();
        m_placedZone = zone;
    }
    // Reading thousands of records scattered over the heap is most of a
    // layout's time: the layout works from compact rows, one per event in
    // the order of the items, and reads an event again only when its values
    // changed since (their stamp moved). While no object's values changed
    // at all, not even the stamps are asked and no event is reached.
    const bool sameItems = items == m_placedItems;
    if (!sameItems) {
        // Another list: the rows of the events it keeps go with them.
        QHash<const QObject *, std::size_t> kept;
        kept.reserve(m_placedItems.size());
        for (qsizetype i = 0; i < m_placedItems.size(); ++i)
            kept.insert(m_placedItems[i], std::size_t(i));
        std::vector<Placed> rows(std::size_t(items.size()));
        for (qsizetype i = 0; i < items.size(); ++i) {
            const auto found = kept.constFind(items[i]);
            if (found != kept.cend())
                rows[std::size_t(i)] = m_placed[*found];
        }
        m_placed = std::move(rows);
        m_placedItems = items;
    }
    const bool unchanged = sameItems && platform::valuesGeneration() == m_placedGeneration;
    struct Entry
    {
        MonthOrderKey key;
        std::size_t index;
    };
    std::vector<Entry> entries;
    entries.reserve(m_placed.size());
    for (std::size_t i = 0; i < m_placed.size(); ++i) {
        Placed &row = m_placed[i];
        // A row without a stamp was worked out of values that were not all
        // loaded (or of an object outside a store): always read again.
        if (!unchanged || !row.valuesStamp) {
            QObject *item = items[qsizetype(i)];
            const auto &event = *static_cast<WBRKEvent *>(item);
            const quint64 stamp = platform::valuesStamp(event);
            if (!stamp || stamp != row.valuesStamp) {
                const EventTimes times = eventTimes(event);
                const EventDays days = eventDays(times, zone);
                // Asked again: reading the values may have loaded them.
                row = {platform::valuesStamp(event), monthOrderKey(times),
                       {item, days.startDay, days.endDay, !times.allDay && days.endMinutes == 0}};
            }
        }
        entries.push_back({row.key, i});
    }
    // Taken after the reading, which may itself have loaded values.
    m_placedGeneration = platform::valuesGeneration();
    sortByKey(entries);
    QList<WCLKMonthSpan> spans;
    spans.reserve(items.size());
    for (const Entry &entry : entries)
        spans << m_placed[entry.index].span;
    return spans;
}
