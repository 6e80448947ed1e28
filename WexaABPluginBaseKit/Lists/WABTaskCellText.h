#pragma once

#include <QDateTime>
#include <QString>

class WBRKTodo;

// The text a task list writes in a column (identifiers TASK_*): the title,
// the attendee count, the durations, the priority as five stars, the
// percentage, the place, the address and the type, and the dates as the
// list rules write them. The flag columns (alarm, recurrence, note,
// warning) show a picture instead, named by imageName(); they and the
// columns drawn otherwise (the status box, the category) answer no text.
namespace WABTaskCellText {

QString text(const WBRKTodo *task, const QString &column, const QDateTime &now);
// The name of the picture a flag column shows (WABTaskImages::imageForName),
// empty when it shows none.
QString imageName(const WBRKTodo *task, const QString &column, const QDateTime &now);

} // namespace WABTaskCellText
