#pragma once

#include "WTKCalendarMatrix.h"
#include "WTKEnhancedCalendarViewDelegate.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>

#include <memory>

class QAbstractButton;
class QLabel;
class QLineEdit;
class WTKWeekMatrix;

// The logic behind the navigable calendar: the shown date, the period mode
// (0 day, 1 week, 2 month), the dates of the selected period, the week
// numbering (ISO 8601 or by a first weekday) and the date of the last double
// click. It fills the day grid, the week column, the weekday names, the title
// and the status line, turns clicks, arrows and typed titles into a new date,
// and posts "WTKCalendarDateChanged" (object: the controller).
//
// The view owns the subviews; the controller only refers to them.
class WTKEnhancedCalendarController : public QObject, public WTKCalendarMatrixDataSource
{
    Q_OBJECT
public:
    explicit WTKEnhancedCalendarController(QObject *parent = nullptr);
    ~WTKEnhancedCalendarController() override;

    // Set-up, by the view, then awakeFromNib.
    void setWeekMatrix(WTKWeekMatrix *matrix);
    void setCalendarMatrix(WTKCalendarMatrix *matrix);
    void setDayMatrix(WTKMatrix *matrix);
    void setDayTextField(QLineEdit *field);
    void setStatusTextField(QLabel *field);
    void setPrevMonthButton(QAbstractButton *button);
    void setNextMonthButton(QAbstractButton *button);
    void setPrevYearButton(QAbstractButton *button);
    void setNextYearButton(QAbstractButton *button);
    // Tool tips, the shown date set to now and everything filled; no notice.
    void awakeFromNib();

    WTKCalendarMatrix *dayNumbersMatrix() const;
    WTKWeekMatrix *weekMatrix() const;
    QLineEdit *dayTextField() const;

    // Stores the mode; refills nothing.
    void setCalMode(qint64 mode);
    qint64 calMode() const;
    void setWeekStartsOn(qint64 weekStartsOn);
    qint64 weekStartsOn() const;
    // YES also makes the week start on Monday.
    void setUseISOWeekNumber(bool iso);
    bool useISOWeekNumber() const;

    QDateTime calendarDate() const;
    // The central setter: display refills everything, otherwise only the
    // day is marked; notify posts "WTKCalendarDateChanged". No date: nothing.
    void setCalendarDate(const QDateTime &date, bool display = true, bool notify = true);

    // The dates of the period, refilled first when they do not fit the mode.
    QList<QDateTime> periodeCalendarDate();
    void clearPeriodeCalendarDate();

    QDateTime doubleClickCalendarDate() const;
    QDateTime calendarDateFromDoubleClick() const { return doubleClickCalendarDate(); }
    QDateTime calendarDateFromWeekDoubleClick() const { return doubleClickCalendarDate(); }
    void setDoubleClickCalendarDate(const QDateTime &date);
    void createDoubleClickDateWithDay(const QString &day);
    void createDoubleClickDateWithWeek(const QString &week);

    // The calendar's owner (not owned), told of period modes by the view.
    void setDelegate(WTKEnhancedCalendarViewDelegate *delegate);
    WTKEnhancedCalendarViewDelegate *delegate() const;

    // The grid asks for task markers: none.
    qint64 numberOfTasksForDay(qint64 day) override;
    bool shouldHaveNumberOfTasks() override;

    qint64 weekNumber() const;
    qint64 weekYear() const;
    qint64 monthNumber() const;
    qint64 monthYear() const;
    qint64 offset() const;

    // The controller's state, shared with the helpers of its source file.
    struct Private;

public Q_SLOTS:
    void gototoday();
    void prevMonthActivated();
    void nextMonthActivated();
    void prevYearActivated();
    void nextYearActivated();
    void numberSelected();
    void weekSelected();
    void dayTextFieldActivated();

private:
    std::unique_ptr<Private> d;
};
