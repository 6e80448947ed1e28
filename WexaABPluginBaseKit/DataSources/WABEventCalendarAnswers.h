#pragma once

#include "WABEventCalendarDataSource.h"
#include "WABMonthCalendarAnswers.h"

#include "CWCLKEventCalendarDailyDataSource.h"
#include "WCLKEventCalendarMonthlyDataSource.h"

class WTKEnhancedCalendarView;

// What the event browsers' week and day views ask, answered from the
// navigation calendar.
class WABEventDailyAnswers : public CWCLKEventCalendarDailyDataSource
{
public:
    WABEventDailyAnswers(WTKEnhancedCalendarView *calendar, WABCalendarViewRole role)
        : m_calendar(calendar)
        , m_role(role)
    {
    }

    int numberOfDays() const override;
    QString title() const override;
    QString yearOfDays() const override;
    QString dayTitle(int column, int length) const override;
    int dayAsInt(int column) const override;
    int indexOfToday() const override;
    int indexOfRelatedDay() const override;
    int startHour() const override;
    int endHour() const override;
    int minutesOffset() const override;

    // The one day of a quick look (role QuickDay).
    void setQuickDay(const std::optional<QDateTime> &day) { m_quickDay = day; }

private:
    WABNavigationState state() const;

    WTKEnhancedCalendarView *m_calendar;
    WABCalendarViewRole m_role;
    std::optional<QDateTime> m_quickDay;
};

// What the event browsers' month view asks, answered from the navigation
// calendar.
class WABEventMonthAnswers : public WCLKEventCalendarMonthlyDataSource
{
public:
    explicit WABEventMonthAnswers(WTKEnhancedCalendarView *calendar)
        : m_answers(calendar)
    {
    }

    QString monthTitle() const override { return m_answers.monthTitle(); }
    int numberOfRows() const override { return m_answers.numberOfRows(); }
    QString dayValue(int tag) const override { return m_answers.dayValue(tag); }
    bool dayEnabled(int tag) const override { return m_answers.dayEnabled(tag); }
    int dayAsInt(int tag) const override { return WABDayAsInt(m_answers.dateOfCell(tag)); }
    QString dayName(int weekday) const override { return m_answers.dayName(weekday); }
    QString shortDayName(int weekday) const override { return m_answers.shortDayName(weekday); }
    int tagOfToday() const override { return m_answers.tagOfToday(); }
    int tagOfRelatedDay() const override { return m_answers.tagOfRelatedDay(); }
    const WABMonthCalendarAnswers &answers() const { return m_answers; }

private:
    WABMonthCalendarAnswers m_answers;
};
