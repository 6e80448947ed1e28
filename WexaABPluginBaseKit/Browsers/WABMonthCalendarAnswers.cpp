#include "WABMonthCalendarAnswers.h"

#include "WBRKCalendarLabels.h"
#include "WCLKWeekPreferences.h"
#include "WFKDateFormatter.h"
#include "WTKCalendarMatrix.h"
#include "WTKEnhancedCalendarController.h"
#include "WTKEnhancedCalendarView.h"

int WABMonthRowCount(qint64 location, qint64 length)
{
    const qint64 end = location + length;
    if (end > 35)
        return 6;
    if (end < 29)
        return 4;
    return 5;
}

QDate WABDateOfCell(const QDate &periodFirst, qint64 location, int tag)
{
    return periodFirst.addDays(tag - location);
}

int WABDayAsInt(const QDate &date)
{
    return date.isValid() ? date.year() * 10000 + date.month() * 100 + date.day() : 0;
}

QString WABMonthCalendarAnswers::monthTitle() const
{
    if (!m_calendar)
        return {};
    const QList<QDateTime> period = m_calendar->periodeCalendarDate();
    if (period.isEmpty())
        return {};
    return WFKDateFormatter::fullMonthFullYearDateFormatter()->stringFromDate(period.constLast());
}

int WABMonthCalendarAnswers::numberOfRows() const
{
    if (!m_calendar)
        return 6;
    const WTKRange range = m_calendar->calendarMatrix()->monthRange();
    return WABMonthRowCount(range.location, range.length);
}

QString WABMonthCalendarAnswers::dayValue(int tag) const
{
    return m_calendar ? m_calendar->calendarController()->dayNumbersMatrix()->titleOfCell(tag) : QString();
}

bool WABMonthCalendarAnswers::dayEnabled(int tag) const
{
    return m_calendar && m_calendar->calendarController()->dayNumbersMatrix()->isCellEnabled(tag);
}

QDate WABMonthCalendarAnswers::dateOfCell(int tag) const
{
    if (!m_calendar)
        return {};
    const QList<QDateTime> period = m_calendar->periodeCalendarDate();
    if (period.isEmpty())
        return {};
    return WABDateOfCell(period.constFirst().date(), m_calendar->calendarMatrix()->monthRange().location, tag);
}

QString WABMonthCalendarAnswers::dayName(int column) const { return WBRKDayNameStartOnAndTag(WCLKStoredColumnWeekStart(), column); }

QString WABMonthCalendarAnswers::shortDayName(int column) const
{
    return WBRKShortDayNameStartOnAndTag(WCLKStoredColumnWeekStart(), column);
}

int WABMonthCalendarAnswers::tagOfToday() const
{
    return m_calendar ? int(m_calendar->calendarMatrix()->highlightedTodayTag()) : -1;
}

int WABMonthCalendarAnswers::tagOfRelatedDay() const
{
    return m_calendar ? int(m_calendar->calendarMatrix()->highlightedRelatedDayTag()) : -1;
}

void WABMonthCalendarAnswers::doubleClickHeaderAtTag(int tag) const
{
    const QDate date = dateOfCell(tag);
    if (!date.isValid())
        return;
    m_calendar->setActivateMode(kWTKEnhancedCalendarDayMode);
    m_calendar->setCalendarDate(QDateTime(date, QTime(12, 0)));
}
