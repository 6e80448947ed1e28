#pragma once

#include <QDateTime>
#include <QPointer>

class CalendarBackgroundView;
class WTKCalendarController;

// Makes a ready small month calendar and hands out its view, plain or in the
// HUD look. The view keeps its controller alive, so callers keep only the
// view.
class WTKCalendarBuilder
{
public:
    explicit WTKCalendarBuilder(bool hud = false);
    ~WTKCalendarBuilder();

    CalendarBackgroundView *calendarView() const;
    WTKCalendarController *delegate() const;
    QDateTime calendarDate() const;
    void setCalendarDate(const QDateTime &date);

    // A calendar showing today; the caller owns the view.
    static CalendarBackgroundView *plainCalendarView();
    static CalendarBackgroundView *hudCalendarView();

private:
    QPointer<WTKCalendarController> m_controller;
};
