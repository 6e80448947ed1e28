#include "WCLKEventCalendarMonthlyView.h"

#include "WBRKEventCalendarExtensions.h"
#include "WCLKDrawingStyle.h"

#include "WBRKEvent.h"

#include <algorithm>

using namespace WBRKEventCalendarExtensions;

WCLKMonthSpan WCLKEventCalendarMonthlyView::spanOf(QObject *item) const
{
    auto *event = static_cast<WBRKEvent *>(item);
    return {item, dtstartAsInt(*event), dtendAsInt(*event), !event->allDay() && dtendHourMinuteAsInt(*event) == 0};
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
    std::stable_sort(items.begin(), items.end(), [](QObject *a, QObject *b) {
        auto *x = static_cast<WBRKEvent *>(a);
        auto *y = static_cast<WBRKEvent *>(b);
        if (x->allDay() != y->allDay())
            return x->allDay();
        if (x->dtstart() != y->dtstart())
            return x->dtstart() < y->dtstart();
        return x->valueForKey(QStringLiteral("dtstamp")).toDateTime() > y->valueForKey(QStringLiteral("dtstamp")).toDateTime();
    });
}
