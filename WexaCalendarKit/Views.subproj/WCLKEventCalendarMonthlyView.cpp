#include "WCLKEventCalendarMonthlyView.h"

#include "WBRKEventCalendarExtensions.h"
#include "WCLKDrawingStyle.h"

#include "WBRKEvent.h"

#include <algorithm>

using namespace WBRKEventCalendarExtensions;

WCLKMonthSpan WCLKEventCalendarMonthlyView::spanOf(QObject *item) const
{
    auto *event = static_cast<WBRKEvent *>(item);
    const QTimeZone &zone = layoutZone();
    return {item, dtstartAsInt(*event, zone), dtendAsInt(*event, zone),
            !event->allDay() && dtendHourMinuteAsInt(*event, zone) == 0};
}

bool WCLKEventCalendarMonthlyView::isItem(QObject *object) const
{
    return qobject_cast<WBRKEvent *>(object) != nullptr;
}

void WCLKEventCalendarMonthlyView::drawLine(QObject *item, QPainter &painter, const WCLKDrawContext &context,
                                            const QRectF &rect, qint64 startMode, qint64 endMode, bool selected) const
{
    drawMonthLineInView(*static_cast<WBRKEvent *>(item), painter, context, rect, startMode, endMode, selected,
                        WCLKDrawingStyle::boolDefault("WCLKShowTimeInMonthView"));
}

void WCLKEventCalendarMonthlyView::sortItems(QList<QObject *> &items) const
{
    // All-day events first, then by start, then the most recently stamped;
    // the keys are read once per event.
    struct Key
    {
        bool allDay;
        QDateTime start;
        QDateTime stamp;
        QObject *item;
    };
    std::vector<Key> keys;
    keys.reserve(std::size_t(items.size()));
    for (QObject *item : std::as_const(items)) {
        auto *event = static_cast<WBRKEvent *>(item);
        keys.push_back({event->allDay(), event->dtstart(), event->valueForKey(QStringLiteral("dtstamp")).toDateTime(), item});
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
