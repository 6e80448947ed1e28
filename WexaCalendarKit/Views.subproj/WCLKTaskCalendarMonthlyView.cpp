#include "WCLKTaskCalendarMonthlyView.h"

#include "WBRKEventCalendarExtensions.h"
#include "WBRKTodoCalendarExtensions.h"
#include "WCLKCalendarDrag.h"
#include "WCLKTitleCanvas.h"

#include "WBRKTodo.h"

#include <QContextMenuEvent>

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
                                           const QRectF &rect, qint64 startMode, qint64 endMode, bool selected,
                                           bool drawText) const
{
    drawMonthDayInView(*static_cast<WBRKTodo *>(item), painter, context.categories, rect, startMode, endMode,
                       selected, drawText);
}

WCLKTitleCanvas *WCLKTaskCalendarMonthlyView::makeCanvas()
{
    return new WCLKTaskCanvas(this);
}

QRectF WCLKTaskCalendarMonthlyView::editorFrame(const QRectF &segment, bool) const
{
    return QRectF(segment.x() + 4, segment.y(), segment.width() - 8, 11);
}

qreal WCLKTaskCalendarMonthlyView::lineHeight() const
{
    // Task lines are 13 points high.
    return 13;
}

QColor WCLKTaskCalendarMonthlyView::editorTextColor(QObject *item, bool) const
{
    return WCLKTitleCanvas::textColorFor(taskColor(*static_cast<WBRKTodo *>(item), categories()), 0.3);
}

QColor WCLKTaskCalendarMonthlyView::lineColor(QObject *item) const
{
    return taskColor(*static_cast<WBRKTodo *>(item), categories());
}

const char *WCLKTaskCalendarMonthlyView::defaultUidType() const
{
    return WCLKCalendarDrag::kUidTaskType;
}

const char *WCLKTaskCalendarMonthlyView::defaultUriType() const
{
    return WCLKCalendarDrag::kUriTaskType;
}

QImage WCLKTaskCalendarMonthlyView::dragImage(QObject *item) const
{
    auto *task = static_cast<WBRKTodo *>(item);
    return WBRKEventCalendarExtensions::dragImage(task->summary(), dragColor(item));
}

std::pair<const char *, const char *> WCLKTaskCalendarMonthlyView::mailItem() const
{
    return {"Mail Task", "mailTask"};
}

void WCLKTaskCalendarMonthlyView::contextMenuEvent(QContextMenuEvent *event)
{
    event->ignore();
}

bool WCLKTaskCalendarMonthlyView::spaceOpensZoom() const
{
    return false;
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
