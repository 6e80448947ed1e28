#include "WABEventSmartRules.h"

namespace WABEventSmartRules {

const Kind &kind()
{
    static const Kind events{QStringLiteral("Event"), {QStringLiteral("dtstart"), QStringLiteral("dtend"), QStringLiteral("dtstamp")}, false};
    return events;
}

QString ruleText(const QVariantMap &row)
{
    return WABCalendarSmartRules::ruleText(kind(), row);
}

QString predicateText(const QVariantList &rows, bool all)
{
    return WABCalendarSmartRules::predicateText(kind(), rows, all);
}

} // namespace WABEventSmartRules
