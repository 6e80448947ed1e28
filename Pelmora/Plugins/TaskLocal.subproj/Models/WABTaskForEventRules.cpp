#include "WABTaskForEventRules.h"

#include "WABTaskValueTransformers.h"

#include "WBRKTodo.h"
#include "WBRKTodoManager.h"

using platform::Predicate;

namespace WABTaskForEventRules {

WABPeriodFetch prepareFetch(WBRKTodoManager *store, const std::optional<WABDateBounds> &period, const QDateTime &now)
{
    if (!store)
        return {};
    WABTaskPeriodFetch tasks(store);
    if (!period) {
        // The All mode reads the primary store only: generated occurrences
        // live in the in-memory one.
        WABPeriodFetch all = tasks.prepareAllFetch();
        all.affectedStores = {store->primaryStore()};
        return all;
    }
    WABPeriodFetch fetch = tasks.prepareFetch(*period, now);
    // Tasks without any date belong to every period.
    const Predicate undated = Predicate::predicateWithFormat(
        QStringLiteral("dtstart == nil AND due == nil AND (isRecurrence == 1 OR hasRecurrenceRule == 0) AND isReply == 0"));
    fetch.predicate = Predicate::orPredicateWithSubpredicates({fetch.predicate, undated});
    return fetch;
}

Predicate statusFilter(int segment)
{
    using namespace WABTaskStatusRules;
    switch (segment) {
    case 1:
        return Predicate::predicateWithFormat(QStringLiteral("status != %d AND status != %d"), {completed, inProcess});
    case 2:
        return Predicate::predicateWithFormat(QStringLiteral("status == %d"), {inProcess});
    case 3:
        return Predicate::predicateWithFormat(QStringLiteral("status == %d"), {completed});
    default:
        return {};
    }
}

int segmentForStoredValue(const QVariant &stored)
{
    bool ok = false;
    const int value = stored.toInt(&ok);
    return ok && value >= 0 && value <= 3 ? value : 0;
}

WABTaskStatusRules::CellState cellState(int status, int statusMode)
{
    switch (WABTaskValueTransformers::statusFlag(status, statusMode)) {
    case 1:
        return WABTaskStatusRules::CellState::On;
    case -1:
        return WABTaskStatusRules::CellState::Mixed;
    default:
        return WABTaskStatusRules::CellState::Off;
    }
}

WABTaskStatusRules::CellState nextCellState(WABTaskStatusRules::CellState state, int statusMode)
{
    using WABTaskStatusRules::CellState;
    if (statusMode != 1)
        return state == CellState::On ? CellState::Off : CellState::On;
    switch (state) {
    case CellState::On:
        return CellState::Off;
    case CellState::Off:
        return CellState::Mixed;
    case CellState::Mixed:
        return CellState::On;
    }
    return CellState::Off;
}

bool statusBoxEnabled(const WBRKTodo *task)
{
    return task && !task->isRecurrence() && !task->isInvitation();
}

bool dragStartsIn(const QString &columnKey)
{
    return columnKey != QLatin1String("status") && columnKey != QLatin1String("priority")
        && columnKey != QLatin1String("percentComplete");
}

} // namespace WABTaskForEventRules
