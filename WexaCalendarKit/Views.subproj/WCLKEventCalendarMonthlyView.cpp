#include "WCLKEventCalendarMonthlyView.h"

#include "WBRKEventCalendarExtensions.h"
#include "WCLKDrawingStyle.h"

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
                                            const QRectF &rect, qint64 startMode, qint64 endMode, bool selected) const
{
    drawMonthLineInView(*static_cast<WBRKEvent *>(item), painter, context, rect, startMode, endMode, selected,
                        WCLKDrawingStyle::boolDefault("WCLKShowTimeInMonthView"));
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
                        instant(event->valueForKey(QStringLiteral("dtstamp")).toDateTime()), item});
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
