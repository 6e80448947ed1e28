#pragma once

#include "WABCalendarBrowserOf.h"
#include "WABFilterPeriod.h"

#include "WCLKCalendarViewDelegate.h"
#include "WCLKEventQuickOwner.h"
#include "WCLKEventCalendarMonthlyDataSource.h"

#include <QDate>

#include <optional>

class QDateTime;
class WABEventCalendarDailyView;
class WABEventCalendarMonthlyView;
class WABEventQuickController;
class WBRKEventManager;
class CWCLKEventCalendarDailyDataSource;
class QAction;
class WTKMetalRollOverButton;

class WABEventArrayController;
class WABEventExportController;
class WABEventTableView;
class WCLKEventPrintController;

// The event browser the events module and the event sharing plug-in
// subclass: the list and the month, week and day calendars, the status
// segments All, Cancelled, Tentative and Confirmed and the time-zone button.
// In a period mode the shown calendar stays live and the others hold their
// reloading (WABBrowserState).
//
// The calendars ask their questions of monthlyDataSource() and
// dailyDataSource(), which the module supplies; without them they stay
// empty. Their requests (create, move, edit...) come here as hooks.
class WABEventBasicController : public WABCalendarBrowserOf<WBRKEventManager, WBRKEvent, WABEventTableView,
                                                    WABEventArrayController, WCLKEventPrintController,
                                                    WABEventExportController>,
                                public WCLKMonthViewDelegate,
                                public WCLKCalendarViewDelegate,
                                public WCLKEventQuickOwner
{
    Q_OBJECT

public:
    explicit WABEventBasicController(QObject *parent = nullptr);
    ~WABEventBasicController() override;

    WBRKEventManager *eventManager() const { return store(); }
    void setEventManager(WBRKEventManager *store) { setStore(store); }

    WABEventCalendarMonthlyView *monthCalendarView() const { return m_monthView; }
    WABEventCalendarDailyView *weekCalendarView() const { return m_weekView; }
    WABEventCalendarDailyView *dayCalendarView() const { return m_dayView; }
    WTKMetalRollOverButton *tzButton() const { return m_tzButton; }

    // The list's context menu (not owned).
    QMenu *popEventMenu() const { return listMenu(); }
    void setPopEventMenu(QMenu *menu) { setListMenu(menu); }

    // The quick day inspector (made by the module).
    WABEventQuickController *quickController() const { return m_quickController; }
    void setQuickController(WABEventQuickController *controller) { m_quickController = controller; }
    // WCLKMonthViewDelegate: the day popup of the quick controller is on screen.
    bool isZoomWindowVisible() const override;
    // WCLKEventQuickOwner: the event store's context (none without a store).
    platform::ManagedObjectContext *managedObjectContext() const override;

    // Filter pane calls on the calendar views.
    void lockDataReloading() override;
    // Unlocks the view that matches the navigation calendar's mode.
    void unlockDataReloading();
    void unlockAndReloadCalendarView(const QString &key) override;
    // The view of a period mode, as the navigation calendar turns to it:
    // All shows the list, holds the calendars and turns the list/calendar
    // buttons off; another mode shows its calendar when it was last shown as
    // one (its "3_EventLocal...DisplayIndex" default), else the list.
    void showViewOfPeriodMode(const QString &mode);
    // The main menu's Show Events As: off in the All mode, where no
    // calendar can show.
    Q_INVOKABLE bool validateShowEventsAsItem(QAction *item) const;

    // Preferences: the time-zone button from "3_EventTimeZoneSupport" and
    // "3_LocalTimeZone", the current-time line and the daily inspector.
    void shouldApplyEventsPreferences(bool reload);
    // Redraws the event list (its dates are written as it draws them).
    void reloadEventTableView();
    void shouldApplyDatesPreferences(bool reload) override;

    // The consent of the month, week and day views (mayChangeInCalendar()).
    bool answersShouldEditDocument() const override { return true; }
    bool shouldEditDocument(QObject *displayedItem) final { return mayChangeInCalendar(displayedItem); }
    bool shouldEditDocument(WBRKEvent *displayedEvent) final;

    // Calendar requests: hooks for the modules.
    void createNewItem(int tag, const QStringList &contactUids, const QStringList &files,
                       const QVariantMap &links) override;
    void moveItem(QObject *item, int tag) override;
    void duplicateItem(QObject *item, int tag) override;
    // A double click on a day's header in the month view shows that day in
    // the Day mode (the week view's column headers do the same).
    void doubleClickHeaderAtTag(int tag) override;
    // The day chosen in the month view (one of the shown month's), or the
    // column chosen in the week view, becomes the navigation date: the
    // period shown stays as it is until the next change of period, which
    // starts from that day.
    void selectedDayDidChange() override;
    void selectedColumnDidChange() override;
    void createNewEvent(bool allDaysView, int startColumn, int startMinutes, int endColumn, int endMinutes,
                        const QStringList &contactUids, const QStringList &files, const QVariantMap &links) override;
    void moveEvent(bool allDaysView, WBRKEvent *event, int startColumn, int startMinutes) override;
    WBRKEvent *duplicateEvent(bool allDaysView, WBRKEvent *event, int startColumn, int startMinutes) override;
    void editEvent(bool allDaysView, WBRKEvent *event, int startColumn, int startMinutes, int endColumn,
                   int endMinutes) override;
    void editEventWithURI(bool allDaysView, const QString &uri, int startColumn, int startMinutes, int endColumn,
                          int endMinutes) override;
    // The calendar views and the month data source ask the browser's store.
    const WCLKCategoryController *categoryController() const override
    {
        return WABCalendarBrowser::categoryController();
    }

public Q_SLOTS:
    void allEventsActivated();
    void monthEventsActivated();
    void weekEventsActivated();
    void dayEventsActivated();
    void disableButtons();
    void enableButtons();
    virtual void addEventButtonActivated(QObject *sender) { Q_UNUSED(sender) }
    virtual void removeEventButtonActivated(QObject *sender) { Q_UNUSED(sender) }
    virtual void markEventWithLabelActivated(QObject *sender) { Q_UNUSED(sender) }
    virtual void changeStatus(QObject *sender) { Q_UNUSED(sender) }
    virtual void selectAll(QObject *sender) { Q_UNUSED(sender) }
    virtual void deselectAll(QObject *sender) { Q_UNUSED(sender) }
    // Opens the events preferences on their time-zone tab.
    void tzButtonActivated(QObject *sender);
    // Today's highlight in the month view and in the header, all-day strip
    // and hour grid of the week and day views. Without a colour the month
    // view and the headers draw none and the strips and grids use #E9EFF7.
    void setColorForToday(const QColor &color);

    // The calendars' data sources, supplied by the module; null: empty views.
    // The quick inspector's day view asks too.
    virtual WCLKEventCalendarMonthlyDataSource *monthlyDataSource() { return nullptr; }
    // The day selected in the calendar shown, as its answers give it (none
    // in the list, or when the shown calendar's answers are not made yet):
    // where pasted events go.
    std::optional<QDate> selectedCalendarDay(const WCLKEventCalendarMonthlyDataSource *month,
                                             const CWCLKEventCalendarDailyDataSource *week,
                                             const CWCLKEventCalendarDailyDataSource *day) const;
    virtual CWCLKEventCalendarDailyDataSource *dailyDataSource(WABEventCalendarDailyView *view)
    {
        Q_UNUSED(view)
        return nullptr;
    }

protected:
    // The title of the box around the list and the calendars: `name`, and
    // while the list shows a period, its first and last day (the one day
    // in the day mode).
    static QString periodBoxTitle(const QString &name, bool listShown, const QString &mode,
                                  const std::optional<WABDateBounds> &bounds);
    // Gives the box that title for what is shown now.
    void updateBoxTitle(const QString &name);
    // The add, remove and actions buttons say what they do.
    void setEventButtonToolTips();

    // The list's type-select columns: its text columns.
    bool shouldTypeSelectColumn(const QString &identifier) const override;
    // The summary, start and end stay shown.
    std::optional<bool> columnShouldHide(const QString &identifier) const override;

    QList<CalendarPage> makeCalendarPages() override;
    QList<std::pair<QString, int>> statusSegments() const override;
    void addRightButtons() override;
    void addButtonActivated() override;
    void removeButtonActivated() override;

private:
    // The current-time line of the day and week views and the month view's
    // quick day inspector, as the user defaults ask.
    void applyCalendarDisplayDefaults();
    void setTzButtonTitle(const QString &title);
    // The week view's header double clicked on a column.
    void weekHeaderDoubleClicked(int column);
    CalendarPage dailyPage(WABEventCalendarDailyView *view);

    WABEventCalendarMonthlyView *m_monthView = nullptr;
    WABEventCalendarDailyView *m_weekView = nullptr;
    WABEventCalendarDailyView *m_dayView = nullptr;
    WTKMetalRollOverButton *m_tzButton = nullptr;
    WABEventQuickController *m_quickController = nullptr;
};
