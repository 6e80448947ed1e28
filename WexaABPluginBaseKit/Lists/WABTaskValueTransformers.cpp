#include "WABTaskValueTransformers.h"

#include "WBRKCalendarConstants.h"

namespace WABTaskValueTransformers {

int statusFlag(int status, int statusMode)
{
    if (status == WBRKStatusCompleted)
        return 1;
    if (statusMode == 1 && status == WBRKStatusInProcess)
        return -1;
    return 0;
}

int statusFromFlag(int flag, int statusMode)
{
    if (flag == 1)
        return WBRKStatusCompleted;
    if (statusMode == 1 && flag == -1)
        return WBRKStatusInProcess;
    return 10037; // no status
}

QString attendeesFlag(int count)
{
    return count == 0 ? QString() : QString::number(count);
}

std::optional<QString> categoryName(const QString &uniqueId,
                                    const std::function<std::optional<QString>(const QString &)> &taskCategoryName)
{
    if (uniqueId.isEmpty() || !taskCategoryName)
        return std::nullopt;
    return taskCategoryName(uniqueId);
}

bool showsRecurrenceFlag(const QString &rule)
{
    return rule != QLatin1String("FREQ=NONE");
}

} // namespace WABTaskValueTransformers
