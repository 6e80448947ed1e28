#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;
class QToolButton;
class WTKCalendarController;
class WTKCalendarMatrix;
class WTKMatrix;

// The small calendar's view: white (or HUD) panel, a header strip, the grid
// lines and a ring around the selected day. It owns its controller, so
// whoever keeps the view keeps the calendar.
class CalendarBackgroundView : public QWidget
{
    Q_OBJECT
public:
    explicit CalendarBackgroundView(QWidget *parent = nullptr);
    ~CalendarBackgroundView() override;

    void setHUD(bool hud) { m_hud = hud; update(); }
    bool isHUD() const { return m_hud; }
    void setDrawShadow(bool shadow) { m_drawShadow = shadow; update(); }
    void setLineColor(const QColor &color) { m_lineColor = color; }
    // The controller the view keeps alive. A different one takes its place;
    // the one before goes once the current event has been handled.
    void setDelegate(WTKCalendarController *delegate);
    WTKCalendarController *delegate() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_lineColor;
    QPointer<WTKCalendarController> m_delegate;
    bool m_hud = false;
    bool m_drawShadow = false;
};

// The small month calendar of the toolkit: a 146 × 146 view with month and
// year between arrows, the weekday names and six weeks of days. It keeps the
// shown date and posts "WTKCalendarDateChanged" (object: the controller) on
// every date set, and "WTKCalendarPopupClosed" when the user picks a day.
class WTKCalendarController : public QObject
{
    Q_OBJECT
    // The "value" binding: a picked day is written into the bound key path
    // and comes back through setCalendarDate.
    // Binding observes changes only: the date shown is kept until the bound
    // value changes.
    Q_PROPERTY(QDateTime value READ calendarDate WRITE setBoundValue NOTIFY valuePicked)
public:
    // The view is made at once and owns the controller.
    explicit WTKCalendarController(bool hud = false);
    ~WTKCalendarController() override;

    // First weekday Sunday, the date now, an empty period.
    void setupDisplay();
    void setHUD(bool hud);
    void setDrawShadow(bool shadow);
    CalendarBackgroundView *calendarView() const;
    void enableCalendarView();
    void disableCalendarView();

    QDateTime calendarDate() const;
    QDateTime objectValue() const { return calendarDate(); }
    // Refills the grid and labels and posts "WTKCalendarDateChanged", also
    // for the same date again. No date: nothing is filled, but it is kept.
    void setCalendarDate(const QDateTime &date);
    void setObjectValue(const QDateTime &date) { setCalendarDate(date); }
    QList<QDateTime> periodeCalendarDate() const;

    void setWeekStartsOn(qint64 weekStartsOn);
    qint64 weekStartsOn() const;
    void setUseISOWeekNumber(bool iso);
    bool useISOWeekNumber() const;
    void setDataSource(QObject *dataSource);

    WTKCalendarMatrix *dayNumbersMatrix() const;
    WTKMatrix *dayNamesMatrix() const;
    QLabel *dateField() const;
    QLabel *yearTextField() const;
    QToolButton *prevMonthButton() const;
    QToolButton *nextMonthButton() const;
    QToolButton *prevYearButton() const;
    QToolButton *nextYearButton() const;

    // Ties the shown date to a key path of an object, both ways ("value"
    // only; other names are ignored). Binding again replaces the binding.
    void bind(const QString &binding, const QVariant &object, const QString &keyPath);
    void unbind(const QString &binding);
    bool isBound() const;

Q_SIGNALS:
    // The user picked a day (the bound key path is written).
    void valuePicked();

public Q_SLOTS:
    void prevMonthActivated();
    void nextMonthActivated();
    void prevYearActivated();
    void nextYearActivated();
    void numberValidated();
    void numberSelected();
    void todaySelected();
    void closeButtonActivated();

private:
    void fillCalendarMatrix();
    // The bound value read back; ignored while a binding is being made.
    void setBoundValue(const QDateTime &date);

    CalendarBackgroundView *m_view = nullptr;
    WTKCalendarMatrix *m_grid = nullptr;
    WTKMatrix *m_dayNames = nullptr;
    QLabel *m_month = nullptr;
    QLabel *m_year = nullptr;
    QToolButton *m_prevMonth = nullptr, *m_nextMonth = nullptr, *m_prevYear = nullptr, *m_nextYear = nullptr;
    qint64 m_weekStartsOn = 0;
    bool m_iso = false;
    QList<QDateTime> m_period;
    QPointer<QObject> m_dataSource;
    QDateTime m_date;
    bool m_binding = false;
};
