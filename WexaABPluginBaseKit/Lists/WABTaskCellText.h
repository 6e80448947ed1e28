#pragma once

#include <QDateTime>
#include <QString>

class WBRKTodo;
struct WABListDisplaySettings;

// The text a task list writes in a column (identifiers TASK_*): the title,
// the attendee count, the durations, the priority as five stars, the
// percentage, the place, the address and the type, and the dates as the
// list rules write them. The flag columns (alarm, recurrence, note,
// warning) show a picture instead, named by imageName(); they and the
// columns drawn otherwise (the status box, the category) answer no text.
namespace WABTaskCellText {

QString text(const WBRKTodo *task, const QString &column, const QDateTime &now);
// The same with the display switches already read, for a list drawing many
// cells at once (the switches are otherwise read from the preferences at
// every cell that needs them).
QString text(const WBRKTodo *task, const QString &column, const QDateTime &now,
             const WABListDisplaySettings &settings);
// The name of the picture a flag column shows (WABTaskImages::imageForName),
// empty when it shows none; again with or without the switches read.
QString imageName(const WBRKTodo *task, const QString &column, const QDateTime &now);
QString imageName(const WBRKTodo *task, const QString &column, const QDateTime &now,
                  const WABListDisplaySettings &settings);

} // namespace WABTaskCellText
