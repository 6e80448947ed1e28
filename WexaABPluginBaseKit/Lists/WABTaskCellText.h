#pragma once

#include <QDateTime>
#include <QString>

class WBRKTodo;
struct WABListDisplaySettings;

// The text a task list writes in a column (identifiers TASK_*): the title,
// the attendee count, the durations, the priority as five stars, the
// percentage, the place, the address and the type, the dates as the list
// rules write them, and a sign for each flag column whose image is on.
// Columns drawn otherwise (the status box, the category) answer nothing.
namespace WABTaskCellText {

QString text(const WBRKTodo *task, const QString &column, const QDateTime &now);
// The same with the display switches already read, for a list drawing many
// cells at once (the switches are otherwise read from the preferences at
// every cell that needs them).
QString text(const WBRKTodo *task, const QString &column, const QDateTime &now,
             const WABListDisplaySettings &settings);

} // namespace WABTaskCellText
