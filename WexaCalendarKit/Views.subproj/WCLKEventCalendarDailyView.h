#pragma once

#include <QWidget>

class QScrollArea;
class WBRKEvent;
class WCLKCalendarViewDelegate;
class CWCLKEventCalendarDailyDataSource;
class WCLKEventCalendarAllDaysView;
class WCLKEventCalendarDaysView;
class WCLKEventCalendarHeaderView;
namespace platform {
class ArrayController;
}

// The day and week calendar: the day header on top, the all-day strip under
// it and the scrolling hour grid below, sharing one set of day columns. It
// reads days, titles and hours from its data source on reload and hands the
// delegate to both parts, which send it their requests directly.
class WCLKEventCalendarDailyView : public QWidget
{
    Q_OBJECT

public:
    explicit WCLKEventCalendarDailyView(QWidget *parent = nullptr, bool hud = false);
    ~WCLKEventCalendarDailyView() override;

    WCLKEventCalendarHeaderView *headerView() const { return m_header; }
    WCLKEventCalendarAllDaysView *allDaysView() const { return m_allDays; }
    WCLKEventCalendarDaysView *daysView() const { return m_days; }
    QScrollArea *scrollView() const { return m_scroll; }

    // Neither is owned; the host outlives the view.
    void setDataSource(CWCLKEventCalendarDailyDataSource *dataSource) { m_dataSource = dataSource; }
    CWCLKEventCalendarDailyDataSource *dataSource() const { return m_dataSource; }
    void setDelegate(WCLKCalendarViewDelegate *delegate) { m_delegate = delegate; }
    WCLKCalendarViewDelegate *delegate() const { return m_delegate; }
    void bindEvents(platform::ArrayController *controller);

    // Rebuilds days, titles, today, selection and hours from the data source.
    void reloadDailyView();
    void reloadData();
    void resetHeaderTitles();
    void setHUDMode(bool hud);
    // Read-only: the hour grid and the all-day strip change no event.
    void setReadOnly(bool readOnly);
    bool isReadOnly() const;
    void lockDataReloading();
    void unlockDataReloading();
    bool isLocked() const;
    void setShowCurrentTime(bool show);
    bool showCurrentTime() const;
    void setSelectedColumn(int column);
    int selectedColumn() const;
    // Marks the event whose title the all-day strip (allDaysView) or the
    // hour grid edits in place once its next full layout shows it.
    void editEvent(WBRKEvent *event, bool allDaysView);
    // The strip is 24 points per lane plus one spare row.
    void resizeAllDaysViewWithFactor(int lanes);
    qreal scrollerWidth() const;
    // Scrolls the hour grid so that its middle (noon) sits in the middle of
    // the visible part.
    void centreHourGrid();
    // The scroll offset that puts the middle of a grid `gridHeight` tall in
    // the middle of a window `viewportHeight` tall: 0 when the grid fits.
    static int centredGridOffset(int gridHeight, int viewportHeight);

protected:
    void resizeEvent(QResizeEvent *event) override;
    // The first time the view shows, the hour grid is centred on the
    // middle of the day: the working hours, not midnight.
    void showEvent(QShowEvent *event) override;
    // Backspace, Delete and forward delete delete; Tab and back-tab select
    // the next and previous event; Up and Down scroll the hours; other keys
    // go on.
    void keyPressEvent(QKeyEvent *event) override;
    // Tab moves the event selection, not the focus.
    bool focusNextPrevChild(bool) override { return false; }

private:
    void layoutParts();
    int headerHeight() const;

    WCLKEventCalendarHeaderView *m_header;
    WCLKEventCalendarAllDaysView *m_allDays;
    QScrollArea *m_scroll;
    WCLKEventCalendarDaysView *m_days;
    CWCLKEventCalendarDailyDataSource *m_dataSource = nullptr;
    WCLKCalendarViewDelegate *m_delegate = nullptr;
    bool m_hud = false;
    int m_lanes = 0;
    bool m_centred = false;
};
