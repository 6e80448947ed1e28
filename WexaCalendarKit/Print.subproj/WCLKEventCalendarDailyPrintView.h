#pragma once

#include "WCLKDailyPrintLayout.h"
#include "WCLKDayGridLayout.h"
#include "WCLKMonthPrintLayout.h"

#include <QDate>
#include <QWidget>

#include <memory>

class WBRKEvent;
class WCLKCategoryController;
class WCLKEventCalendarDailyPrintView;

// What a printed week or day page asks of its style while it loads and draws.
class WCLKEventCalendarDailyPrintViewDataSource
{
public:
    virtual ~WCLKEventCalendarDailyPrintViewDataSource() = default;
    virtual int numberOfDaysForCalendarView(const WCLKEventCalendarDailyPrintView &view) const = 0;
    // Empty: the page stops loading after the number of days.
    virtual QString yearOfDaysForCalendarView(const WCLKEventCalendarDailyPrintView &view) const = 0;
    virtual QString dayTitle(const WCLKEventCalendarDailyPrintView &view, int index,
                             WCLKDayTitleLength length) const = 0;
    // The day of column `index` as yyyyMMdd.
    virtual int dayAsIntAtIndex(const WCLKEventCalendarDailyPrintView &view, int index) const = 0;
    // The user's title, empty when none.
    virtual QString titleForCalendarView(const WCLKEventCalendarDailyPrintView &view) const = 0;
    virtual int startHourForCalendarView(const WCLKEventCalendarDailyPrintView &view) const = 0;
    virtual int endHourForCalendarView(const WCLKEventCalendarDailyPrintView &view) const = 0;
    virtual bool showCategories() const = 0;
    virtual bool showCalendars() const = 0;
    virtual bool displayPageNumber() const { return false; }
    virtual const WCLKCategoryController *categoryController() const { return nullptr; }
};

// One printed week (seven day columns) or day: the title band with the
// user's title, the small month calendar and the categories legend, a
// header of day titles, the all-day strip and the hour grid where timed
// events are boxes side by side when they overlap. It draws in points with
// y down; drawPage() serves the screen, the preview PDF and the printer.
class WCLKEventCalendarDailyPrintView : public QWidget
{
    Q_OBJECT

public:
    enum Mode { Day = 0, Week = 1 };

    explicit WCLKEventCalendarDailyPrintView(const QRectF &frame, QWidget *parent = nullptr);
    ~WCLKEventCalendarDailyPrintView() override;

    void setMode(Mode mode);
    Mode mode() const;
    // A week key (week number then four-digit year): the title "Week 15
    // 2025" and the dates of that week, whose days start on `firstWeekday`
    // (0 Sunday ... 6 Saturday; from Monday, ISO weeks); a key of another
    // length gives week 0 of year 0 and no dates.
    void setWeekNumber(const QString &key, int firstWeekday = 1);
    // Day mode: the page's one date.
    void setDate(const QDate &date);
    // The dates of the page's columns (none for a malformed week key).
    QList<QDate> dates() const;
    void setWeekTitle(const QString &title);
    QString weekTitle() const;
    void setFontSize(int points);
    int fontSize() const;
    // 0 Sunday ... 6 Saturday, for the small calendar.
    void setFirstWeekday(int firstWeekday);
    // The small calendar: the month of the page's last day, its weeks from
    // the first weekday.
    WCLKMonthGrid smallCalendar() const;
    void setDataSource(const WCLKEventCalendarDailyPrintViewDataSource *dataSource); // not owned
    void setPageNumber(int number); // 1-based, drawn when the data source asks for it
    void setUseWorkHours(bool workHours);

    // Asks the data source for the days, the year, the day titles and the hours.
    void reloadDailyView();
    // All-day events go to the strip, the others to the hour grid.
    void setEvents(const QList<WBRKEvent *> &events);

    QRectF pageFrame() const;
    WCLKDailyPrintGeometry pageGeometry() const;
    WCLKHourGridPrintScale gridScale() const;
    QStringList dayTitles() const;
    QString year() const;
    const WCLKHourGridColumns &hourGrid() const;
    const WCLKLaneRoots<WCLKEventAllDayNode> &allDayRows() const;

    // Draws the page with its top-left corner at the painter's origin.
    void drawPage(QPainter &painter) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};
