#include "WCLKWeekPreferences.h"

#include "platform/foundation/UserDefaults.h"

int WCLKColumnWeekStart(qint64 weekNumberMode, qint64 firstDay)
{
    return weekNumberMode == 1 ? 1 : int(firstDay);
}

int WCLKStoredColumnWeekStart()
{
    const platform::UserDefaults &defaults = platform::UserDefaults::standardUserDefaults();
    return WCLKColumnWeekStart(defaults.integerForKey(QStringLiteral("3_WeekNumberMode")),
                               defaults.integerForKey(QStringLiteral("3_FirstDay")));
}
