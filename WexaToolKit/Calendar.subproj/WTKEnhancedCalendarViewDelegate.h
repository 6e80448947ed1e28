#pragma once

class QString;

// What the navigable calendar tells its owner: the period shown changed to
// another mode ("Day", "Week", "Month" or "All"); by default nothing more
// happens.
class WTKEnhancedCalendarViewDelegate
{
public:
    virtual ~WTKEnhancedCalendarViewDelegate();

    virtual void calendarPeriodModeDidChange(const QString &mode);
};
