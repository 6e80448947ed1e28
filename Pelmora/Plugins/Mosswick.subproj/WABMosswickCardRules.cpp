#include "WABMosswickCardRules.h"

namespace WABMosswickCardRules {

Rows rowsFor(bool isRecurrence, bool isDetached)
{
    Rows rows;
    rows.categoryEnabled = !isRecurrence;
    rows.priorityAndStatusInPlace = !isRecurrence || isDetached;
    return rows;
}

QList<bool> categoryMarks(const QStringList &menuIds, const QSet<QString> &taskIds)
{
    QList<bool> marks;
    bool any = false;
    for (const QString &id : menuIds) {
        const bool ticked = taskIds.contains(id);
        marks << ticked;
        any = any || ticked;
    }
    if (!any && !marks.isEmpty())
        marks.first() = true;
    return marks;
}

} // namespace WABMosswickCardRules
