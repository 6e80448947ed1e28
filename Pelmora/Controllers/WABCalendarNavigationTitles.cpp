#include "WABCalendarNavigationTitles.h"

#include <QCoreApplication>

const char *WABCalendarNavigationTitleKey(const QString &action, WABCalendarPeriod period)
{
    struct Row
    {
        const char *action;
        const char *titles[3]; // by period: day, week, month
    };
    static const Row rows[] = {
        {"nextMonth:", {"Next Day", "Next Week", "Next Month"}},
        {"previousMonth:", {"Previous Day", "Previous Week", "Previous Month"}},
        {"nextYear:", {"Next Week", "Next Year", "Next Year"}},
        {"previousYear:", {"Previous Week", "Previous Year", "Previous Year"}},
    };
    for (const Row &row : rows)
        if (action == QLatin1String(row.action))
            return row.titles[int(period)];
    return nullptr;
}

QString WABCalendarNavigationTitle(const QString &action, WABCalendarPeriod period)
{
    const char *key = WABCalendarNavigationTitleKey(action, period);
    return key ? QCoreApplication::translate("WTKStrings", key) : QString();
}
