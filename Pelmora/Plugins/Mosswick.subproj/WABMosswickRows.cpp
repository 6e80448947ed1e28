#include "WABMosswickRows.h"

#include "WABColumnIdentifiers.h"
#include "WABMosswickCommands.h"
#include "WABTaskValueTransformers.h"

namespace WABMosswickRows {

using WABMosswickCommands::Cancelled;
using WABMosswickCommands::Completed;
using WABMosswickCommands::InProcess;
using WABMosswickCommands::NoStatus;

bool shouldEditColumn(const TaskState &task, const QString &column)
{
    if (column != TASK_PRIORITY && column != TASK_STATUS)
        return false;
    if (task.quickEdited || !task.hasContext || !task.editableHere() || task.invitation)
        return false;
    // The priority of a generated occurrence asks whether it changes alone
    // (detached) or with its series; its status changes only once detached.
    return column == TASK_PRIORITY || !task.occurrence || task.detached;
}

bool shouldEditTask(const TaskState &task)
{
    return task.hasContext && !task.readOnly();
}

bool checkBoxEnabled(const TaskState &task)
{
    if (task.quickEdited || task.invitation || (task.occurrence && !task.detached))
        return false;
    return task.editableHere();
}

int checkState(int status, int statusMode)
{
    // The task lists' own status flag, as a check state.
    switch (WABTaskValueTransformers::statusFlag(status, statusMode)) {
    case 1:
        return Qt::Checked;
    case -1:
        return Qt::PartiallyChecked;
    default:
        return Qt::Unchecked;
    }
}

int statusFromCheck(int state, int statusMode)
{
    const int flag = state == Qt::Checked ? 1 : state == Qt::PartiallyChecked ? -1 : 0;
    return WABTaskValueTransformers::statusFromFlag(flag, statusMode);
}

bool isLightened(int status, bool taskLightened, bool cancelledLightened)
{
    return (status == Completed && taskLightened) || (status == Cancelled && cancelledLightened);
}

QColor checkBoxColor(const QColor &label, int status, int colorMode, bool selectedInFocus, bool colorWithLabel,
                     bool taskLightened)
{
    if (colorMode == 0 && selectedInFocus)
        return QColor(Qt::white);
    const bool faded = status == Completed && taskLightened;
    QColor color;
    if (label.isValid() && colorWithLabel)
        color = label;
    else if (faded)
        color = QColor(Qt::white);
    else
        return {};
    if (faded)
        color.setAlphaF(0.5f);
    return color;
}

platform::Predicate statusPredicate(int segment)
{
    switch (segment) {
    case 1:
        return platform::Predicate::predicateWithFormat(QStringLiteral("status != %@ AND status != %@"),
                                                        {int(Cancelled), int(Completed)});
    case 2:
        return platform::Predicate::predicateWithFormat(QStringLiteral("status = %@"), {int(InProcess)});
    case 3:
        return platform::Predicate::predicateWithFormat(QStringLiteral("status = %@"), {int(Completed)});
    case 4:
        return platform::Predicate::predicateWithFormat(QStringLiteral("status = %@"), {int(Cancelled)});
    default:
        return {};
    }
}

int newTaskStatus(int segment)
{
    switch (segment) {
    case 2:
        return InProcess;
    case 3:
        return Completed;
    case 4:
        return Cancelled;
    default:
        return 0;
    }
}

} // namespace WABMosswickRows
