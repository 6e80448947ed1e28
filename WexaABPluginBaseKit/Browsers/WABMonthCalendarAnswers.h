#pragma once

#include <QDate>
#include <QString>

class WTKEnhancedCalendarView;

// The month views' questions answered from the navigation calendar: its
// day grid holds the numbers, the month's place and today; its period the
// dates. Plain functions, so the rules can be checked without views.

// 6 rows when the month runs past the 35th cell, 4 when it ends before the
// 29th, else 5.
int WABMonthRowCount(qint64 location, qint64 length);
// The date of a cell: the period's first date moved by the cell's distance
// from the month's first cell (cells before it lie in the previous month).
QDate WABDateOfCell(const QDate &periodFirst, qint64 location, int tag);
// yyyyMMdd as an integer; 0 for an invalid date.
int WABDayAsInt(const QDate &date);

// Answers over one navigation calendar (may be null: empty answers).
class WABMonthCalendarAnswers
{
public:
    explicit WABMonthCalendarAnswers(WTKEnhancedCalendarView *calendar = nullptr)
        : m_calendar(calendar)
    {
    }
    void setCalendar(WTKEnhancedCalendarView *calendar) { m_calendar = calendar; }

    // The period's last date as month and year; null without a calendar.
    QString monthTitle() const;
    int numberOfRows() const;
    QString dayValue(int tag) const;
    bool dayEnabled(int tag) const;
    QDate dateOfCell(int tag) const;
    // The weekday names start on Monday under ISO numbering, else on the
    // user's first day.
    QString dayName(int column) const;
    QString shortDayName(int column) const;
    int tagOfToday() const;
    int tagOfRelatedDay() const;
    // Switches the calendar to Day mode on the cell's date.
    void doubleClickHeaderAtTag(int tag) const;

private:
    WTKEnhancedCalendarView *m_calendar;
};
