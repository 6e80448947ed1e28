#include "WTKEnhancedCalendarViewDelegate.h"

WTKEnhancedCalendarViewDelegate::~WTKEnhancedCalendarViewDelegate() = default;

void WTKEnhancedCalendarViewDelegate::calendarPeriodModeDidChange(const QString &) {}
