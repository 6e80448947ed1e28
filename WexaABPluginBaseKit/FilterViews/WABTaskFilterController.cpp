#include "WABTaskFilterController.h"

#include "WBRKTodoManager.h"
#include "WTKEnhancedCalendarView.h"

WABTaskFilterController::WABTaskFilterController(QObject *parent)
    : WABCalendarFilterController(WABFilterKind::Tasks, parent)
{
}

void WABTaskFilterController::applicationIsStarting()
{
    calendarView()->setActivateMode(kWTKEnhancedCalendarAllMode);
}

std::unique_ptr<WABPeriodFetchCore> WABTaskFilterController::makePeriodFetch() const
{
    return std::make_unique<WABTaskPeriodFetch>(qobject_cast<WBRKTodoManager *>(model()->calendarStore()));
}

WABFilterDateChange WABTaskFilterController::dateChange(const QString &mode) const
{
    return WABTaskFilterDateChange(mode);
}
