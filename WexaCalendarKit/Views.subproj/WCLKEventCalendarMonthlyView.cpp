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
    auto *event = static_cast<WBRKEvent *>(item);
    const EventDays days = eventDays(*event, layoutZone());
    return {item, days.startDay, days.endDay, !event->allDay() && days.endMinutes == 0};
}

bool WCLKEventCalendarMonthlyView::isItem(QObject *object) const
{
    return qobject_cast<WBRKEvent *>(object) != nullptr;
}

void WCLKEventCalendarMonthlyView::drawLine(QObject *item, QPainter &painter, const WCLKDrawContext &context,
                                            const QRectF &rect, qint64 startMode, qint64 endMode, bool selected,
                                            bool drawText) const
{
    drawMonthLineInView(*static_cast<WBRKEvent *>(item), painter, context, rect, startMode, endMode, selected,
                        WCLKDrawingStyle::boolDefault("WCLKShowTimeInMonthView"), drawText);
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

void WCLKEventCalendarMonthlyView::sortItems(QList<QObject *> &items) const
{
    // All-day events first, then by start, then the most recently stamped;
    // the keys are read once per event, the dates as instants (an invalid
    // date before every valid one, as QDateTime orders them), so comparing
    // touches no record.
    struct Key
    {
        bool allDay;
        std::pair<bool, qint64> start;
        std::pair<bool, qint64> stamp;
        QObject *item;
    };
    auto instant = [](const QDateTime &date) {
        return date.isValid() ? std::pair(true, date.toMSecsSinceEpoch()) : std::pair(false, qint64(0));
    };
    std::vector<Key> keys;
    keys.reserve(std::size_t(items.size()));
    for (QObject *item : std::as_const(items)) {
        auto *event = static_cast<WBRKEvent *>(item);
        keys.push_back({event->allDay(), instant(event->dtstart()),
                        instant(event->dtstamp()), item});
    }
    std::stable_sort(keys.begin(), keys.end(), [](const Key &x, const Key &y) {
        if (x.allDay != y.allDay)
            return x.allDay;
        if (x.start != y.start)
            return x.start < y.start;
        return x.stamp > y.stamp;
    });
    for (qsizetype i = 0; i < items.size(); ++i)
        items[i] = keys[std::size_t(i)].item;
}
