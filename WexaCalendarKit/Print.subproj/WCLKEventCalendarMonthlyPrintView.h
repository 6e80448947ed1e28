#pragma once

#include "WCLKMonthPrintLayout.h"

#include <QDate>
#include <QPointer>
#include <QWidget>

#include <memory>

class WBRKEvent;
class WCLKCategoryController;
class WCLKEventCalendarMonthlyPrintView;

// What a printed month page asks of its month style while it loads and draws.
class WCLKEventCalendarMonthlyPrintViewDataSource
{
public:
    virtual ~WCLKEventCalendarMonthlyPrintViewDataSource() = default;
    virtual bool showCategories() const = 0;
    virtual bool showCalendars() const = 0;
    // Empty: the page writes "No Title" in grey.
    virtual QString monthTitleForCalendarView(const WCLKEventCalendarMonthlyPrintView &view) const = 0;
    // The weekday name of grid column 0 to 6.
    virtual QString calendarViewDayNameAtIndex(const WCLKEventCalendarMonthlyPrintView &view, int index) const = 0;
    // Whether the page writes its page number in the bottom margin of the grid.
    virtual bool displayPageNumber() const { return false; }
    virtual const WCLKCategoryController *categoryController() const { return nullptr; }
};

// One printed month of events: a title band, an optional band for the
// legend and three small calendars, the weekday names, and four to six week
// rows where events lie as 10-point bars in lanes shared by the whole page.
// A cell whose lanes do not all fit says how many events it leaves out ("+n").
// The page draws in points with y down; drawPage() serves the screen, the
// preview PDF and the printer alike.
class WCLKEventCalendarMonthlyPrintView : public QWidget
{
    Q_OBJECT

public:
    explicit WCLKEventCalendarMonthlyPrintView(const QRectF &frame, QWidget *parent = nullptr);
    ~WCLKEventCalendarMonthlyPrintView() override;

    // The month shown, from any of its days; firstWeekday 0 Sunday ... 6 Saturday.
    void setCalendarDate(const QDate &date, int firstWeekday);
    const WCLKMonthGrid &grid() const;
    void setFontSize(int points);
    int fontSize() const;
    void setDataSource(const WCLKEventCalendarMonthlyPrintViewDataSource *dataSource); // not owned
    void setPageNumber(int number); // 1-based, drawn when the data source asks for it
    // Today's cell is shaded when today is a day of the page's month.
    void setToday(const QDate &today);
    // Takes the week rows of the month from the page's data source; a page
    // not loaded, or without a data source, has no week rows.
    void reloadMonthlyView();

    // Sorts the events (all-day first, then by start, the latest stamp first)
    // and lays them into lanes.
    void setEvents(const QList<WBRKEvent *> &events);
    QList<WBRKEvent *> events() const;

    QRectF pageFrame() const;
    WCLKMonthPrintGeometry pageGeometry() const;
    const WCLKMonthPrintLanes &lanes() const;
    int rows() const;
    int highlightedTag() const;

    // Draws the page with its top-left corner at the painter's origin.
    void drawPage(QPainter &painter) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};
