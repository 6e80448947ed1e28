#pragma once

#include <QList>

class WABProjectProcess;
class WABProjectStep;

// Editing the steps of a process in a sheet (the template pane and the
// project editor share it): weights, order and the chain of steps.
namespace WABProjectProcessSteps {

// A typed weight is accepted below 101.
inline bool isValidPercent(int percent) { return percent >= 0 && percent < 101; }
// Weights that add up to more than 100, cut down in step order: the step
// that passes 100 gets what is left, later steps 0. Others are unchanged.
QList<int> trimmedPercentages(const QList<int> &percents);

// A drag of rows dropped above proposedRow: refused when that row or the
// one above it is dragged (no move at all).
bool isDropAllowed(const QList<int> &draggedRows, int proposedRow);
// The rows' new order after such a drop (old row numbers in new order);
// movedRows gets the dragged rows' new numbers.
QList<int> orderAfterMove(int rowCount, const QList<int> &draggedRows, int proposedRow,
                          QList<int> *movedRows = nullptr);

// Links the steps into one chain in this order.
void rechain(const QList<WABProjectStep *> &steps);
// The same on a process: the moved rows' new numbers.
QList<int> moveSteps(WABProjectProcess *process, const QList<int> &draggedRows, int proposedRow);
// Deletes those rows' steps and chains the others again.
void removeSteps(WABProjectProcess *process, const QList<int> &rows);
// A step "a new step" after the last one.
WABProjectStep *addStep(WABProjectProcess *process);
int totalPercent(const WABProjectProcess *process);
// Cuts the process's weights down as trimmedPercentages does.
void trimPercentages(WABProjectProcess *process);

} // namespace WABProjectProcessSteps
