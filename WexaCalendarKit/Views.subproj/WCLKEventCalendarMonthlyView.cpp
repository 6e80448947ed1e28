#include "WCLKEventCalendarMonthlyView.h"

#include "WBRKEventCalendarExtensions.h"
#include "WCLKCalendarDrag.h"
#include "WCLKDrawingStyle.h"
#include "WCLKTitleCanvas.h"

#include "WBRKEvent.h"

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
    // One pass over the records reads every field the order and the days
    // need; sorting then moves only the keys and the spans' places.
    struct Entry
    {
        MonthOrderKey key;
        std::size_t index;
    };
    std::vector<Entry> entries;
    std::vector<WCLKMonthSpan> unsorted;
    entries.reserve(std::size_t(items.size()));
    unsorted.reserve(std::size_t(items.size()));
    const QTimeZone &zone = layoutZone();
    for (QObject *item : std::as_const(items)) {
        const EventTimes times = eventTimes(*static_cast<WBRKEvent *>(item));
        const EventDays days = eventDays(times, zone);
        entries.push_back({monthOrderKey(times), unsorted.size()});
        unsorted.push_back({item, days.startDay, days.endDay, !times.allDay && days.endMinutes == 0});
    }
    sortByKey(entries);
    QList<WCLKMonthSpan> spans;
    spans.reserve(items.size());
    for (const Entry &entry : entries)
        spans << unsorted[entry.index];
    return spans;
}
