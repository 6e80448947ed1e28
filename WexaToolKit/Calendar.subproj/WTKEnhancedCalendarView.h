#pragma once

#include "WTKEnhancedCalendarViewDelegate.h"

#include <QDateTime>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QToolButton;
class WTKCalendarMatrix;
class WTKEnhancedCalendarActionTextField;
class WTKEnhancedCalendarController;
class WTKMatrix;
class WTKTRNavigationBar;
class WTKWeekMatrix;

// The period modes, exported: the view stores and answers these very strings.
extern const QString kWTKEnhancedCalendarDayMode;   // "Day"
extern const QString kWTKEnhancedCalendarWeekMode;  // "Week"
extern const QString kWTKEnhancedCalendarMonthMode; // "Month"
extern const QString kWTKEnhancedCalendarAllMode;   // "All"
extern const QString kWTKEnhancedCalendarYearMode;  // "Year"

// The navigable calendar: a period bar (Day, Week, Month and optionally
// All), a title between two pairs of arrows, the weekday names, a column of
// week numbers beside a six-week day grid, and a status line. Its controller
// keeps the date and the period and posts "WTKCalendarDateChanged"; the view
// adds the period modes, the two sizes, its background and tells its
// delegate (not owned; followed when it is a QObject) of a new period mode.
class WTKEnhancedCalendarView : public QWidget
{
    Q_OBJECT
public:
    explicit WTKEnhancedCalendarView(const QRect &frame = QRect(0, 0, 248, 238), bool startsOnMonday = false,
                                     bool disabledAllMode = false, QWidget *parent = nullptr);
    ~WTKEnhancedCalendarView() override;

    WTKEnhancedCalendarController *calendarController() const;
    WTKCalendarMatrix *calendarMatrix() const;
    WTKWeekMatrix *weekMatrix() const;
    WTKMatrix *daysMatrix() const;
    WTKTRNavigationBar *navigationBar() const;
    WTKEnhancedCalendarActionTextField *dayTextField() const;
    QLabel *statusTextField() const;
    QToolButton *prevMonthButton() const;
    QToolButton *nextMonthButton() const;
    QToolButton *prevYearButton() const;
    QToolButton *nextYearButton() const;

    // "All", "Month", "Week" or "Day" selects that segment and activates the
    // mode unless it is the current one; anything else does nothing.
    void setActivateMode(const QString &mode);
    QString activateMode() const;
    // Applies a controller mode (0 day, 1 week, 2 month) to the subviews.
    void setCalMode(qint64 mode);

    void setEnabled(bool enabled);
    bool isEnabled() const;
    void setEnabledAll(bool enabled);
    bool isEnabledAll() const;
    void disableAllMode(bool disabled);

    // 0 regular (248 × 238), 1 small (width kept × 192).
    void setControlSize(int size);
    int controlSize() const;
    void setLeopardInterface(bool leopard);
    bool leopardInterface() const;
    void setDrawBackground(bool draw);
    void setDrawBottomSeparator(bool draw);
    // YES shows the period bar, NO hides it.
    void setShowsNavigationBar(bool shows);
    bool showsNavigationBar() const;

    void setDelegate(WTKEnhancedCalendarViewDelegate *delegate);
    WTKEnhancedCalendarViewDelegate *delegate() const;

    // Forwarded to the controller.
    void setCalendarDate(const QDateTime &date);
    QDateTime calendarDate() const;
    QList<QDateTime> periodeCalendarDate();
    void clearPeriodeCalendarDate();
    QDateTime calendarDateFromDoubleClick() const;
    QDateTime calendarDateFromWeekDoubleClick() const;
    void setUseISOWeekNumber(bool iso);
    bool useISOWeekNumber() const;
    void setWeekStartsOn(qint64 weekStartsOn);
    qint64 weekStartsOn() const;
    void gototoday();
    void nextMonth();
    void previousMonth();
    void nextYear();
    void previousYear();

    // Double clicks on a disabled grid (month mode) or week column (day and
    // month modes): the controller computes the date, then the action runs.
    void setDoubleActionForCalendarMatrix(std::function<void()> action);
    void setDoubleActionForWeekMatrix(std::function<void()> action);

    void setBackgoundColor(const QColor &color);
    void setOtherColor(const QColor &color);
    void setSelectionColor(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void activate(const QString &mode, qint64 segment);
    void layoutForSize();

    struct Private;
    std::unique_ptr<Private> d;
};
