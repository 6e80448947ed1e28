#pragma once

#include <QDateTime>
#include <QWidget>

class QLabel;
class WTKEnhancedCalendarViewDelegate;
class WTKCalendarMatrix;
class WTKEnhancedCalendarController;
class WTKMatrix;
class WTKWeekMatrix;

// A small, non-interactive month calendar for printed pages: weekday titles,
// the day grid, a column of week numbers and a title line, filled by its own
// enhanced calendar controller. Three presets colour calendars placed side by
// side.
class WTKPrintCalendarView : public QWidget
{
    Q_OBJECT
public:
    explicit WTKPrintCalendarView(const QRect &frame = QRect(0, 0, 227, 238), bool startsOnMonday = false,
                                  QWidget *parent = nullptr);
    ~WTKPrintCalendarView() override;

    // The controller (not the object given to setDelegate).
    WTKEnhancedCalendarController *delegate() const;
    void setDelegate(WTKEnhancedCalendarViewDelegate *delegate);
    WTKCalendarMatrix *calendarMatrix() const;
    WTKWeekMatrix *weekMatrix() const;
    WTKMatrix *daysMatrix() const;
    QLabel *statusTextField() const;

    // 0 regular (227 × 238), 1 small (182 × 192).
    void setControlSize(int size);
    int controlSize() const;
    // 0 day, 1 week, 2 month.
    void setCalMode(qint64 mode);
    qint64 calMode() const;
    // "Day", "Week" or "Month"; any other text changes no mode but is kept.
    void setActivateMode(const QString &mode);
    QString activateMode() const;

    // Forwarded to the controller.
    void setCalendarDate(const QDateTime &date);
    QDateTime calendarDate() const;
    QList<QDateTime> periodeCalendarDate();
    void clearPeriodeCalendarDate();
    void setUseISOWeekNumber(bool iso);
    bool useISOWeekNumber() const;
    void setWeekStartsOn(qint64 weekStartsOn);
    qint64 weekStartsOn() const;

    void setBackgoundColor(const QColor &color);
    // The colour of the days outside the month.
    void setOtherColor(const QColor &color);
    void setSelectionColor(const QColor &color);

    void setIsMainCalendar();
    void setIsLeftCalendar();
    void setIsRightCalendar();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void applyPreset(const QColor &outside, bool weekNumbers);
    // The subviews for a control size, the title line `titleY` from the bottom.
    void layoutSubviews(int size, int titleY);

    WTKEnhancedCalendarController *m_controller = nullptr;
    WTKWeekMatrix *m_weeks = nullptr;
    WTKCalendarMatrix *m_grid = nullptr;
    WTKMatrix *m_days = nullptr;
    QLabel *m_status = nullptr;
    qint64 m_calMode = 0;
    QString m_buttonType;
    int m_size = 0;
};
