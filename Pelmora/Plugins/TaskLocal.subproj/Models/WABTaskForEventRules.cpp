#include "WABTaskForEventRules.h"

#include "WBRKTodo.h"
#include "WBRKTodoManager.h"

#include <algorithm>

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

bool dragStartsIn(const QString &columnKey)
{
    return columnKey != QLatin1String("status") && columnKey != QLatin1String("priority")
        && columnKey != QLatin1String("percentComplete");
}

std::pair<int, int> columnWidthLimits(const QString &columnKey)
{
    if (columnKey == QLatin1String("status"))
        return {20, 20};
    if (columnKey == QLatin1String("summary"))
        return {180, 800};
    return {40, 800};
}

int limitedColumnWidth(const QString &columnKey, int width)
{
    const auto [narrowest, widest] = columnWidthLimits(columnKey);
    return std::clamp(width, narrowest, widest);
}

} // namespace WABTaskForEventRules
