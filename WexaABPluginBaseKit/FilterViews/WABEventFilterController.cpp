#include "WABEventFilterController.h"

#include "WBRKEventManager.h"
#include "WTKEnhancedCalendarController.h"
#include "WTKEnhancedCalendarView.h"

#include "WABBasicProtocol.h"

#include "platform/foundation/UserDefaults.h"

WABEventFilterController::WABEventFilterController(QObject *parent)
    : WABCalendarFilterController(WABFilterKind::Events, parent)
{
}

void WABEventFilterController::applicationIsStarting()
{
    switch (platform::UserDefaults::standardUserDefaults().integerForKey(periodIndexKey())) {
    case 1:
        calendarView()->setActivateMode(kWTKEnhancedCalendarMonthMode);
        break;
    case 2:
        calendarView()->setActivateMode(kWTKEnhancedCalendarWeekMode);
        break;
    case 3:
        calendarView()->setActivateMode(kWTKEnhancedCalendarDayMode);
        break;
    default:
        calendarView()->setActivateMode(kWTKEnhancedCalendarAllMode);
        break;
    }
}

void WABEventFilterController::setNavigationDate(const QDateTime &date)
{
    recordDate(date);
    calendarView()->calendarController()->setCalendarDate(date, false, false);
}

std::unique_ptr<WABPeriodFetchCore> WABEventFilterController::makePeriodFetch() const
{
    return std::make_unique<WABEventPeriodFetch>(qobject_cast<WBRKEventManager *>(model()->calendarStore()));
}

WABFilterDateChange WABEventFilterController::dateChange(const QString &mode) const
{
    return WABEventFilterDateChange(mode);
}
