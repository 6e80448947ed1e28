#include "WABProjectProcessSteps.h"

#include "WABProjectLabels.h"
#include "WABProjectProcess.h"
#include "WABProjectStep.h"

#include "platform/objectstore/ManagedObjectContext.h"

#include <algorithm>

namespace WABProjectProcessSteps {

QList<int> trimmedPercentages(const QList<int> &percents)
{
    int sum = 0;
    for (int percent : percents)
        sum += percent;
    if (sum <= 100)
        return percents;
    QList<int> trimmed;
    int running = 0;
    for (int percent : percents) {
        if (running + percent > 100) {
            trimmed.append(100 - running);
            running = 100;
        } else {
            trimmed.append(percent);
            running += percent;
        }
    }
    return trimmed;
}

bool isDropAllowed(const QList<int> &draggedRows, int proposedRow)
{
    return !draggedRows.contains(proposedRow) && !draggedRows.contains(std::max(proposedRow - 1, 0));
}

QList<int> orderAfterMove(int rowCount, const QList<int> &draggedRows, int proposedRow, QList<int> *movedRows)
{
    QList<int> dragged = draggedRows;
    std::sort(dragged.begin(), dragged.end());
    dragged.erase(std::unique(dragged.begin(), dragged.end()), dragged.end());
    int target = std::max(proposedRow, 0);
    if (std::any_of(dragged.begin(), dragged.end(), [target](int row) { return row < target; }))
        target = std::max(target - int(dragged.size()), 0);
    QList<int> remaining;
    for (int row = 0; row < rowCount; ++row) {
        if (!dragged.contains(row))
            remaining.append(row);
    }
    target = std::min(target, int(remaining.size()));
    QList<int> order = remaining.mid(0, target);
    order.append(dragged);
    order.append(remaining.mid(target));
    if (movedRows) {
        movedRows->clear();
        for (int i = 0; i < dragged.size(); ++i)
            movedRows->append(target + i);
    }
    return order;
}

void rechain(const QList<WABProjectStep *> &steps)
{
    for (WABProjectStep *step : steps)
        step->setPrevious(nullptr);
    for (int i = 1; i < steps.size(); ++i)
        steps.at(i)->setPrevious(steps.at(i - 1));
}

QList<int> moveSteps(WABProjectProcess *process, const QList<int> &draggedRows, int proposedRow)
{
    const QList<WABProjectStep *> steps = process->orderedSteps();
    QList<int> moved;
    const QList<int> order = orderAfterMove(steps.size(), draggedRows, proposedRow, &moved);
    QList<WABProjectStep *> reordered;
    for (int row : order)
        reordered.append(steps.at(row));
    rechain(reordered);
    return moved;
}

void removeSteps(WABProjectProcess *process, const QList<int> &rows)
{
    const QList<WABProjectStep *> steps = process->orderedSteps();
    QList<WABProjectStep *> kept;
    QList<WABProjectStep *> removed;
    for (int i = 0; i < steps.size(); ++i)
        (rows.contains(i) ? removed : kept).append(steps.at(i));
    rechain(kept);
    platform::ManagedObjectContext *context = process->managedObjectContext();
    for (WABProjectStep *step : removed) {
        step->setPrevious(nullptr);
        process->removeStepsObject(step);
        context->deleteObject(step);
    }
    context->processPendingChanges();
}

WABProjectStep *addStep(WABProjectProcess *process)
{
    platform::ManagedObjectContext *context = process->managedObjectContext();
    WABProjectStep *last = process->lastStep();
    auto *step = context->insertNewObject<WABProjectStep>(QStringLiteral("Step"));
    if (!step)
        return nullptr;
    if (platform::PersistentStore *store = process->persistentStore())
        context->assignObjectToPersistentStore(step, store);
    step->setSummary(WABProjectLocalizedString(QStringLiteral("a new step")));
    process->addStepsObject(step);
    step->setPrevious(last);
    return step;
}

int totalPercent(const WABProjectProcess *process)
{
    int total = 0;
    for (WABProjectStep *step : process->orderedSteps())
        total += step->percent();
    return total;
}

void trimPercentages(WABProjectProcess *process)
{
    const QList<WABProjectStep *> steps = process->orderedSteps();
    QList<int> percents;
    for (WABProjectStep *step : steps)
        percents.append(step->percent());
    const QList<int> trimmed = trimmedPercentages(percents);
    for (int i = 0; i < steps.size(); ++i) {
        if (trimmed.at(i) != percents.at(i))
            steps.at(i)->setPercent(trimmed.at(i));
    }
}

} // namespace WABProjectProcessSteps
