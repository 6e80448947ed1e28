#pragma once

#include "platform/foundation/Predicate.h"

#include <QColor>
#include <QString>

// The decisions of the shared tasks table, as plain functions of a task's
// state: which cells may be edited, what the status check box shows and
// sets, how a row is lightened, and what each status segment filters.
namespace WABMosswickRows {

// What the table knows of a task when it draws or edits its row.
struct TaskState
{
    bool hasContext = true;   // the task lives in a store
    bool quickEdited = false; // the details pane edits it
    bool peerLoaded = false;  // its peer's task list is loaded
    bool peerEditable = false; // its peer allows editing
    bool invitation = false;
    bool occurrence = false;  // generated from a repeating task
    bool detached = false;    // an occurrence that became a task of its own

    // Its peer's list is loaded and allows editing.
    bool editableHere() const { return peerLoaded && peerEditable; }
    // Its peer's list is loaded and allows no editing. A task of no known
    // or no loaded peer is neither.
    bool readOnly() const { return peerLoaded && !peerEditable; }
};

// Only the priority and status cells are ever edited in place, and only for
// a task editable here that is neither quick-edited, an invitation nor a
// generated occurrence.
bool shouldEditColumn(const TaskState &task, const QString &column);
// Whether the task may be edited now (the details pane asks too).
bool shouldEditTask(const TaskState &task);
// Whether the status check box of the row takes clicks.
bool checkBoxEnabled(const TaskState &task);

// The check box state of a status, and the status a new check box state
// gives, in two-state (statusMode 0) or three-state mode.
int checkState(int status, int statusMode); // a Qt::CheckState
int statusFromCheck(int checkState, int statusMode);

// Completed tasks with "TaskLightened", cancelled ones with
// "3.2_TaskCancelledLightened".
bool isLightened(int status, bool taskLightened, bool cancelledLightened);

// The colour of the status check box: white for the selected row of the
// focused table in colour mode 0; else the label colour with "ColorWithLabel"
// (half opaque when completed and lightened); else none, or half-opaque white
// for a completed lightened task.
QColor checkBoxColor(const QColor &label, int status, int colorMode, bool selectedInFocus, bool colorWithLabel,
                     bool taskLightened);

// The status filter of a segment: 0 none, 1 neither cancelled nor
// completed, 2 in process, 3 completed, 4 cancelled; any other none.
platform::Predicate statusPredicate(int segment);
// The status a new task gets under a segment; 0 for none.
int newTaskStatus(int segment);

} // namespace WABMosswickRows
