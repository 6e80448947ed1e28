#pragma once

#include "WCLKEventQuickController.h"
#include "WTKImageTextCellDelegate.h"

#include <memory>

class QAbstractButton;
class QPoint;
class WABArrayController;
class WABEventBasicController;
class WABEventCalendarDailyView;
class WABEventTableView;
class WABTileView;

// The dark day popup of the event browser's month view: the clicked day's
// events as a read-only day view or as a list, switched by a button. The
// module fills eventsQuickArrayController() with the day's events before
// showing it; all-day events come first, then the timed ones by start.
class WABEventQuickController : public WCLKEventQuickController
{
    Q_OBJECT

public:
    // The browser is the owner and the day view's data source.
    explicit WABEventQuickController(WABEventBasicController *owner);
    ~WABEventQuickController() override;

    // The owner as the event browser it is.
    WABEventBasicController *browser() const { return m_owner; }
    WABEventCalendarDailyView *quickDayCalendarView() const { return m_dayView; }
    WABArrayController *eventsQuickArrayController() const { return m_events.get(); }
    WABEventTableView *eventTableView() const { return m_table; }
    WABTileView *switchTileView() const { return m_tile; }
    QAbstractButton *switchButton() const { return m_switchButton; }
    // The pane's close button: closes the popup (closeActivated).
    QAbstractButton *closeButton() const { return m_closeButton; }
    // 0 while the day view shows, 1 while the list shows.
    int displayTag() const { return m_displayTag; }
    // The title in the list's column header (the day looked at).
    QString listHeaderTitle() const;
    void setListHeaderTitle(const QString &title);
    // What a list row shows beyond the event's summary: the browser sets
    // the row's cell (image, titles) for its event before it draws.
    void setWillDisplayRow(WTKImageTextCellDelegate::WillDisplayCell callback);

    // Opens the popup at a point of the month view.
    void showWindow(QWidget *monthView, const QPoint &point);

    // The day view offers no context menu: a right click there beeps.
    bool eventFilter(QObject *watched, QEvent *event) override;

public Q_SLOTS:
    // Holds the day view's reloading and closes the popup.
    void closeActivated(QObject *sender = nullptr);
    // The list after the day view, and back.
    void switchButtonActivated(QObject *sender = nullptr);

private:
    // The pane and its parts, made before the base takes the pane.
    struct Parts
    {
        QWidget *pane = nullptr;
        std::unique_ptr<WABArrayController> events;
        WABEventCalendarDailyView *day = nullptr;
        WABEventTableView *table = nullptr;
        WABTileView *tile = nullptr;
        QAbstractButton *button = nullptr;
        QAbstractButton *close = nullptr;
    };
    static Parts buildPane();
    WABEventQuickController(WABEventBasicController *owner, Parts parts);

    WABEventBasicController *m_owner;
    std::unique_ptr<WABArrayController> m_events;
    WABEventCalendarDailyView *m_dayView = nullptr;
    WABEventTableView *m_table = nullptr;
    WABTileView *m_tile = nullptr;
    QAbstractButton *m_switchButton = nullptr;
    QAbstractButton *m_closeButton = nullptr;
    int m_displayTag = 0;
};
