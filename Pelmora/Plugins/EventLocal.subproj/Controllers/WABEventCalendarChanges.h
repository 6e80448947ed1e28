#pragma once

#include <QDate>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class CWCLKEventCalendarDailyDataSource;
class QObject;
class QPoint;
class QWidget;
class WABEventLocalQuickController;
class WCLKEventCalendarMonthlyDataSource;
class WABEventDailyAnswers;
class WABEventLocalController;
class WABEventMonthAnswers;
class WBRKEvent;

// What the events pane's calendar views show and what they change: the
// answers of the month, week and day views, and the events moved,
// stretched, copied or retitled in them. A generated occurrence asks
// whether the change is for it alone or for its series; every date change
// of an event with attendees flags the series for an update, and a changed
// series makes its occurrences again. Each change is saved and its result
// selected.
class WABEventCalendarChanges
{
public:
    explicit WABEventCalendarChanges(WABEventLocalController &pane);
    ~WABEventCalendarChanges();

    WABEventMonthAnswers *monthAnswers();
    WCLKEventCalendarMonthlyDataSource *monthlyDataSource();
    CWCLKEventCalendarDailyDataSource *dailyDataSource();
    // The week view is made before the day view and asks first; the day
    // view and the quick inspector's day view share the day answers.
    WABEventDailyAnswers *dailyAnswers();
    // The answers of the week or day view shown.
    const WABEventDailyAnswers *shownDailyAnswers() const;
    std::optional<QDate> columnDay(int column) const;
    // The day of a month cell (its answers made first).
    QDate monthCellDay(int tag);
    // The selected day of the shown calendar; none for the list.
    std::optional<QDate> selectedDay() const;
    // Whether the navigation calendar shows months.
    bool navigationShowsMonths() const;
    // The quick look of a day, pointing at `point` of `view`; the pane keeps
    // it until its window closes. For a month cell, in the month view.
    WABEventLocalQuickController *showQuickLook(QWidget *view, const QPoint &point, const QDate &day);
    void showMonthCellQuickLook(int tag, const QPoint &point);

    void moveItem(QObject *item, int tag);
    void duplicateItem(QObject *item, int tag);
    void retitle(WBRKEvent *event, const QString &newTitle);
    void moveEvent(bool allDaysView, WBRKEvent *event, int startColumn, int startMinutes);
    // A stretch (or a drop from a strip, `dropped`) to columns and minutes.
    void changeEventSpan(WBRKEvent *event, bool allDaysView, int startColumn, int startMinutes, int endColumn,
                         int endMinutes, bool dropped);
    WBRKEvent *duplicateEvent(bool allDaysView, WBRKEvent *event, int startColumn, int startMinutes);
    void editEventWithURI(bool allDaysView, const QString &uri, int startColumn, int startMinutes, int endColumn,
                          int endMinutes);

private:
    // For a generated occurrence, the recurring question; none: Cancel.
    std::optional<int> askRecurringScope(WBRKEvent *event) const;
    // `flagsItself`: a plain event or a source with attendees is offered
    // for an update itself (a retitle, a move in the all-day strip).
    void changeEvent(WBRKEvent *event, const std::function<void(WBRKEvent *target, bool series)> &apply,
                     bool flagsItself = false);
    static void flagItself(WBRKEvent *event);
    void save();

    WABEventLocalController &m_pane;
    std::unique_ptr<WABEventMonthAnswers> m_monthAnswers;
    std::unique_ptr<WABEventDailyAnswers> m_weekAnswers;
    std::unique_ptr<WABEventDailyAnswers> m_dayAnswers;
};
