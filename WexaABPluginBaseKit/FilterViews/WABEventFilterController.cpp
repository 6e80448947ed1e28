#include "WABEventFilterController.h"

#include "WBRKEventManager.h"
#include "WTKEnhancedCalendarController.h"
#include "WTKEnhancedCalendarView.h"

#include "WABBasicProtocol.h"

#include "platform/foundation/UserDefaults.h"

#include <QSplitter>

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

std::pair<QString, QString> WABEventFilterController::periodRowName(const QString &mode) const
{
    const QString table = QStringLiteral("EventsStrings");
    if (mode == kWTKEnhancedCalendarWeekMode)
        return {QStringLiteral("Week Events"), table};
    if (mode == kWTKEnhancedCalendarMonthMode)
        return {QStringLiteral("Month Events"), table};
    if (mode == kWTKEnhancedCalendarDayMode)
        return {QStringLiteral("Day Events"), table};
    return {};
}

bool WABEventFilterController::isAllMode()
{
    return calendarView()->activateMode() == kWTKEnhancedCalendarAllMode;
}

void WABEventFilterController::switchPeriodMode(const QString &mode, const PeriodDates &last)
{
    platform::UserDefaults &defaults = platform::UserDefaults::standardUserDefaults();
    layOutCalendar();
    if (mode == kWTKEnhancedCalendarAllMode) {
        defaults.setInteger(0, periodIndexKey());
        if (refController())
            refController()->setFetchPredicate(prepareAllFetchPredicate(), true);
        return;
    }
    WTKEnhancedCalendarView *calendar = calendarView();
    calendar->clearPeriodeCalendarDate();
    if (mode == kWTKEnhancedCalendarMonthMode) {
        defaults.setInteger(1, periodIndexKey());
        calendar->setCalendarDate(last.month);
    } else if (mode == kWTKEnhancedCalendarWeekMode) {
        defaults.setInteger(2, periodIndexKey());
        calendar->setCalendarDate(last.week);
    } else if (mode == kWTKEnhancedCalendarDayMode) {
        defaults.setInteger(3, periodIndexKey());
        calendar->setCalendarDate(last.day);
    }
    calendar->update();
}

void WABEventFilterController::changeCalendarControlSizeTo(int size)
{
    calendarView()->setControlSize(size);
    layOutCalendar();
}

void WABEventFilterController::layOutCalendar()
{
    WTKEnhancedCalendarView *calendar = calendarView();
    const int height = isAllMode() ? 23 : (calendar->controlSize() == 1 ? 192 : 238);
    calendar->setFixedHeight(height);
    if (auto *pane = qobject_cast<QSplitter *>(filterView())) {
        const int total = qMax(pane->height(), height + 1);
        pane->setSizes({height, total - height});
    }
}
