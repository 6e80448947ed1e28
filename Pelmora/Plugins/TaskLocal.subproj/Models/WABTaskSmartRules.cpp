#include "WABTaskSmartRules.h"

namespace WABTaskSmartRules {

const Kind &kind()
{
    static const Kind tasks{QStringLiteral("Task"), {QStringLiteral("dtstart"), QStringLiteral("due"), QStringLiteral("completedDate"), QStringLiteral("dtstamp")}, true};
    return tasks;
}

QString ruleText(const QVariantMap &row)
{
    return WABCalendarSmartRules::ruleText(kind(), row);
}

QString predicateText(const QVariantList &rows, bool all)
{
    return WABCalendarSmartRules::predicateText(kind(), rows, all);
}

} // namespace WABTaskSmartRules
