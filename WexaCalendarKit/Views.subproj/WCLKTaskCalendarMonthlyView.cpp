#include "WCLKTaskCalendarMonthlyView.h"

#include "WBRKEventCalendarExtensions.h"
#include "WBRKTodoCalendarExtensions.h"

#include "WBRKTodo.h"

#include <algorithm>

using namespace WBRKTodoCalendarExtensions;

WCLKMonthSpan WCLKTaskCalendarMonthlyView::spanOf(QObject *item) const
{
    auto *task = static_cast<WBRKTodo *>(item);
    return {item, dtstartAsInt(*task), dueAsInt(*task), false};
}

bool WCLKTaskCalendarMonthlyView::isItem(QObject *object) const
{
    return qobject_cast<WBRKTodo *>(object) != nullptr;
}

void WCLKTaskCalendarMonthlyView::drawLine(QObject *item, QPainter &painter, const WCLKDrawContext &context,
                                           const QRectF &rect, qint64 startMode, qint64 endMode, bool selected) const
{
    drawMonthDayInView(*static_cast<WBRKTodo *>(item), painter, context.categories, rect, startMode, endMode,
                       selected, true);
}

void WCLKTaskCalendarMonthlyView::sortItems(QList<QObject *> &items) const
{
    struct Key
    {
        QDateTime start, due, stamp;
        QObject *item;
    };
    std::vector<Key> keys;
    keys.reserve(std::size_t(items.size()));
    for (QObject *item : std::as_const(items)) {
        auto *task = static_cast<WBRKTodo *>(item);
        keys.push_back({task->dtstart(), task->due(), task->valueForKey(QStringLiteral("dtstamp")).toDateTime(), item});
    }
    std::stable_sort(keys.begin(), keys.end(), [](const Key &x, const Key &y) {
        if (x.start != y.start)
            return x.start < y.start;
        if (x.due != y.due)
            return x.due > y.due;
        return x.stamp > y.stamp;
    });
    for (qsizetype i = 0; i < items.size(); ++i)
        items[i] = keys[std::size_t(i)].item;
}
