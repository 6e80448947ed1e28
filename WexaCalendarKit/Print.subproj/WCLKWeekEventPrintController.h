#pragma once

#include "WCLKEventCalendarDailyPrintView.h"

#include <QObject>

#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class WCLKPrintStyleSettings;

// The "Week" style of the event print window: the month style's settings
// plus "Print only working hours", and the week pages it makes. It is the
// data source of every page it made, so pages follow the settings as they
// stand when they draw. The hours come from the calendar preferences
// ("3_StartHour", "3_EndHour", "3_TimeInterval"), read each time.
class WCLKWeekEventPrintController : public QObject, public WCLKEventCalendarDailyPrintViewDataSource
{
    Q_OBJECT

public:
    explicit WCLKWeekEventPrintController(QObject *parent = nullptr);
    ~WCLKWeekEventPrintController() override;

    QWidget *settingsView() const;
    WCLKPrintStyleSettings *settings() const;
    QCheckBox *workHoursButton() const;

    // The first day of the pages' weeks and of their small calendars, 0
    // Sunday ... 6 Saturday: the one set, else the Dates preferences as they
    // stand when a page is made (as the month style reads them).
    void setFirstWeekday(int firstWeekday);
    int firstWeekday() const;
    void setCategoryController(const WCLKCategoryController *categories);

    // A new page for the key with its events; pageNumber is 1-based. The
    // week style takes week keys ("152025"), the day style "yyyyMMdd".
    virtual std::unique_ptr<WCLKEventCalendarDailyPrintView>
    createCanvasView(const QRectF &rect, const QString &key, const QList<WBRKEvent *> &events, int pageNumber = 1) const;
    QString currentKey() const;

    int numberOfDaysForCalendarView(const WCLKEventCalendarDailyPrintView &view) const override;
    QString yearOfDaysForCalendarView(const WCLKEventCalendarDailyPrintView &view) const override;
    QString dayTitle(const WCLKEventCalendarDailyPrintView &view, int index, WCLKDayTitleLength length) const override;
    int dayAsIntAtIndex(const WCLKEventCalendarDailyPrintView &view, int index) const override;
    QString titleForCalendarView(const WCLKEventCalendarDailyPrintView &view) const override;
    int startHourForCalendarView(const WCLKEventCalendarDailyPrintView &view) const override;
    int endHourForCalendarView(const WCLKEventCalendarDailyPrintView &view) const override;
    int minutesOffset() const;
    bool showCategories() const override;
    bool showCalendars() const override;
    bool displayPageNumber() const override;
    const WCLKCategoryController *categoryController() const override;

    // The date format of each title length ("EEEE d MMMM" ... "d").
    static QString dayTitleFormat(WCLKDayTitleLength length);

Q_SIGNALS:
    void settingsChanged();

protected:
    WCLKWeekEventPrintController(const QString &viewName, QObject *parent);
    // Font, options and data source of a new page.
    void configure(WCLKEventCalendarDailyPrintView &page, const QList<WBRKEvent *> &events, int pageNumber) const;
    void setCurrentKey(const QString &key) const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};
