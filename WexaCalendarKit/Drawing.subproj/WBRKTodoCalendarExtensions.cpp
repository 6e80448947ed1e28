#include "WBRKTodoCalendarExtensions.h"

#include "WCLKCategoryController.h"
#include "WCLKDrawingStyle.h"
#include "WTKButtonCellBase.h"

#include "WBRKTodo.h"
#include "WFKBezierPathAdditions.h"
#include "WFKCalendar.h"
#include "WFKDateAdditions.h"
#include "WFKColorAdditions.h"

#include "platform/foundation/LocalizedString.h"
#include "platform/ui/Painting.h"

#include <QPainter>
#include <QPainterPath>

namespace WBRKTodoCalendarExtensions {

namespace {

int dayIntOf(const QDateTime &date)
{
    if (!date.isValid())
        return 0;
    const QDate d = WFKDateAdditions::dayOfGmtNoonDate(date);
    return d.year() * 10000 + d.month() * 100 + d.day();
}

} // namespace

int dtstartAsInt(const WBRKTodo &task)
{
    return dayIntOf(task.dtstart().isValid() ? task.dtstart() : task.due());
}

int dueAsInt(const WBRKTodo &task)
{
    return dayIntOf(task.due().isValid() ? task.due() : task.dtstart());
}

QColor taskColor(const WBRKTodo &task, const WCLKCategoryController *categories)
{
    QColor color;
    const QString categoryId = task.primaryCategoryId();
    auto *subscription = qobject_cast<platform::ManagedObject *>(
        task.valueForKey(QStringLiteral("subscribeInfo")).value<QObject *>());
    if (subscription)
        color = WFKColorAdditions::colorWithHexadecimalCode(subscription->valueForKey(QStringLiteral("note")).toString());
    else if (categories)
        color = categories->colorForCategoryId(categoryId);
    else if (!categoryId.isEmpty())
        color = WFKColorAdditions::colorWithHexadecimalCode(categoryId.section(QLatin1Char('#'), -1));
    return color.isValid() ? color : platform::namedGray();
}

void drawMonthDayInView(const WBRKTodo &task, QPainter &p, const WCLKCategoryController *categories,
                        const QRectF &rect, qint64 startMode, qint64 endMode, bool selected, bool drawText)
{
    const QColor color = taskColor(task, categories);
    const bool light = WCLKDrawingStyle::isLightColor(color);
    const QRectF r(rect.x(), rect.y(), rect.width(), rect.height() - 1);
    QPainterPath path;
    if (startMode == 0 && endMode == 2)
        path = WFKBezierPathAdditions::bezierPathWithRoundCorneredRect(r, 6);
    else if (startMode == 0 && endMode == 1)
        path = WFKBezierPathAdditions::bezierPathWithLeftRoundCorneredRect(r, 6);
    else if (startMode == 1 && endMode == 2)
        path = WFKBezierPathAdditions::bezierPathWithRightRoundCorneredRect(r, 6);
    else
        path.addRect(r);
    if (selected) {
        QLinearGradient gradient(r.topLeft(), r.bottomLeft());
        gradient.setColorAt(0, WFKColorAdditions::highlightWithLevel(color, 0.3));
        gradient.setColorAt(1, WFKColorAdditions::highlightWithLevel(color, 0.1));
        p.fillPath(path, gradient);
        if (!drawText)
            return;
    } else {
        QColor fill = color;
        fill.setAlphaF(0.6);
        p.fillPath(path, fill);
    }
    QColor text;
    if (selected && !light)
        text = Qt::white;
    else
        text = light ? WFKColorAdditions::shadowWithLevel(color, 0.3) : color;
    const QString title = task.summary().isEmpty()
        ? platform::localizedString(QStringLiteral("No Title"), QStringLiteral("WBRKStrings"))
        : task.summary();
    // The system font at 9 points (the toolkit's points, one to a pixel).
    const QFont font = WTKButtonCellBase::systemFont(9);
    p.setFont(font);
    p.setPen(text);
    // From the line's top, one point above it, as a rectangle draws its text.
    const QRectF textRect(r.x() + 4, r.y() - 1, r.width() - 4, 13);
    p.drawText(textRect, Qt::AlignLeft | Qt::AlignTop,
               QFontMetricsF(font).elidedText(title, Qt::ElideRight, textRect.width()));
}

} // namespace WBRKTodoCalendarExtensions
