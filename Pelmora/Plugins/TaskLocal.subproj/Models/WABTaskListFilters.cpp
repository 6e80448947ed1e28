#include "WABTaskListFilters.h"
#include "WABTasksString.h"

#include "WBRKCalendarConstants.h"

#include <QCoreApplication>

namespace WABTaskListFilters {

platform::Predicate statusPredicate(int segment)
{
    const int cancelled = WBRKStatusCancelled;
    const int completed = WBRKStatusCompleted;
    const int inProcess = WBRKStatusInProcess;
    switch (segment) {
    case 1:
        return platform::Predicate::predicateWithFormat(QStringLiteral("status != %d AND status != %d"),
                                                        {cancelled, completed});
    case 2:
        return platform::Predicate::predicateWithFormat(
            QStringLiteral("status != %d AND status != %d AND status != %d"), {cancelled, completed, inProcess});
    case 3:
        return platform::Predicate::predicateWithFormat(QStringLiteral("status = %d"), {inProcess});
    case 4:
        return platform::Predicate::predicateWithFormat(QStringLiteral("status = %d"), {completed});
    case 5:
        return platform::Predicate::predicateWithFormat(QStringLiteral("status = %d"), {cancelled});
    default:
        return {};
    }
}

QString countLine(int selected, int arranged, bool searchActive)
{
    const QString found = searchActive ? WABTasksString(" found") : QString();
    if (selected > 0)
        return WABTasksString("%1 task%2 of %3%4")
            .arg(selected)
            .arg(selected != 1 ? WABTasksString("s") : QString())
            .arg(arranged)
            .arg(found);
    if (arranged > 0)
        return WABTasksString("%1 task%2%3").arg(arranged).arg(arranged != 1 ? WABTasksString("s") : QString()).arg(found);
    return WABTasksString("No task");
}

} // namespace WABTaskListFilters
