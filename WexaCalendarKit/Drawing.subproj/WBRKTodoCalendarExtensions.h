#pragma once

#include <QColor>
#include <QRectF>

class QPainter;
class WBRKTodo;
class WCLKCategoryController;

// How a task draws itself as a line of the task month view, and the days
// by which that view places it.
namespace WBRKTodoCalendarExtensions {

// yyyyMMdd of the start, falling back to the due date; 0 with neither.
int dtstartAsInt(const WBRKTodo &task);
// yyyyMMdd of the due date, falling back to the start; 0 with neither.
int dueAsInt(const WBRKTodo &task);
// Its subscription's colour, its category's, the hexadecimal tail of its
// category id, else gray.
QColor taskColor(const WBRKTodo &task, const WCLKCategoryController *categories);
// A bar with corners of radius 6 on its closed ends, the title inside.
void drawMonthDayInView(const WBRKTodo &task, QPainter &painter, const WCLKCategoryController *categories,
                        const QRectF &rect, qint64 startMode, qint64 endMode, bool selected, bool drawText);

} // namespace WBRKTodoCalendarExtensions
