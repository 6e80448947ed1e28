#pragma once

#include <QString>

#include <functional>
#include <optional>

// What the record tables show of a task's or an event's attributes: the
// status box state, the people count, the label name and the recurrence
// flag. Every list that shows these columns (the tasks module, the events
// module, the projects module and the sharing plug-ins) reads them here.
namespace WABTaskValueTransformers {

// The status box: 1 on (completed), -1 mixed (in process, with the
// three-state status mode 1), 0 off.
int statusFlag(int status, int statusMode);
// The status a box state stores: completed, in process (mode 1, mixed) or
// no status.
int statusFromFlag(int flag, int statusMode);
// The people column: empty for none, else the count.
QString attendeesFlag(int count);
// The label column: the name of the task category of that id, none for an
// id that names no task category.
std::optional<QString> categoryName(const QString &uniqueId,
                                    const std::function<std::optional<QString>(const QString &)> &taskCategoryName);
// The recurrence column shows its flag for any rule but "FREQ=NONE".
bool showsRecurrenceFlag(const QString &rule);

} // namespace WABTaskValueTransformers
