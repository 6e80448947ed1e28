#pragma once

#include "WABEventBasicController.h"

#include "WABEventMoves.h"
#include "WABHalvernModel.h"
#include "WABSHMenuRules.h"

#include "WCLKCategoryController.h"

#include <QDate>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QMimeData;
class WABEventDailyAnswers;
class WABEventMonthAnswers;
class WABHalvernDetailsViewController;
class WABHalvernFilterController;
class WABHalvernModel;
class WABHalvernQuickController;
class WABHalvernTableModel;
class WABMetalButton;
class WBRKEvent;
class WBRKEventManager;

// The browser of one peer's shared events, the event browser base fed by
// the peer's in-memory store: the table of twelve columns, the month, week
// and day views, the status segments, the search and the filter pane. It is
// read-only until the peer's events arrived, and stays read-only when the
// peer does not allow editing.
class WABHalvernBrowserController : public WABEventBasicController
{
    Q_OBJECT

public:
    explicit WABHalvernBrowserController(QObject *parent = nullptr);
    ~WABHalvernBrowserController() override;

    WABHalvernFilterController *halvernFilterController() const;
    WABHalvernTableModel *tableModel() const { return m_tableModel; }
    // The identifiers of the columns shown, in their order (the model has
    // every column; the others are hidden).
    QStringList shownColumns() const;
    WABHalvernDetailsViewController *detailsController() const { return m_details.get(); }
    // The unique id of the event quick-edited in the details pane; empty
    // when none is.
    QString quickEditedUniqueId() const;
    WABHalvernModel *eventModel() const { return m_model; }
    bool isEditable() const { return m_editable; }

    // Shows a peer's events. `eventsArrived`: its store holds the events it
    // sent; `editable`: it allows changes.
    void showPeer(WABHalvernModel *model, bool eventsArrived, bool editable);

    QList<WBRKEvent *> arrangedEvents() const;
    // The line under the list: how many events are listed and selected,
    // and whether a search found them.
    QString statusLine() const;
    QList<WBRKEvent *> selectedEvents() const;
    // The colour of an event's shared category; invalid for none.
    QColor categoryColor(const WBRKEvent *event) const;
    // The calendar views draw events in the colours of the peer's categories.
    const WCLKCategoryController *categoryController() const override { return &m_categories; }

    QString searchTextFieldPlaceHolderString() const override;
    bool isSearchable() const override { return true; }
    // The search of the selected group of the filter pane.
    QString lastResearch() const override;
    // The menus while the browser is shown, by the shared records' rules:
    // navigation off while all events show, labels only of the peer's
    // categories, editing only where the peer allows it, no export.
    Q_INVOKABLE bool validateMenuItem(QAction *item);
    // The category panel does not change shared events: the events list
    // offers it nothing.
    Q_INVOKABLE bool responderIsCompatibleWithCategoryPanelProtocol(QObject *responder) const;
    // Return and Space in the table do nothing while the details pane
    // quick-edits one of the selected events (answered as taken).
    bool returnKeyPressedForTableView(WTKTableView *) override { return selectionHoldsQuickEditedEvent(); }
    bool spaceKeyPressedForTableView(WTKTableView *) override { return selectionHoldsQuickEditedEvent(); }

    // A change of the table's selection: the buttons follow once the
    // selection rests for 0.2 s, so a run of quick changes updates them once.
    void tableViewSelectionDidChange();
    // The remove and import buttons, for the selection as it is now.
    void delayedTableViewSelectionDidChange();
    // The button of an occurrence's title: its series in a window of the
    // peer (read-only, as Open in Separate Window shows it).
    void showParentEvent(WBRKEvent *series);

    // Where changes go: each changed event to the peer that owns it, and
    // a change set of new texts and deleted unique ids to the shown peer
    // (false when it could not be sent).
    struct Publishing
    {
        std::function<void(const QList<WBRKEvent *> &events)> changed;
        std::function<bool(const QStringList &inserted, const QStringList &modified, const QStringList &deleted)> send;
        // The program's own events, which events of peers are copied into.
        std::function<WBRKEventManager *()> localEventManager;
    };
    void setPublishing(Publishing publishing) { m_publishing = std::move(publishing); }

    // Editing through the calendar views and the list; each answers
    // whether it changed or sent something. Nothing changes for a peer that
    // does not allow editing.
    // An event dropped on a day of the month view.
    bool moveEventToDay(WBRKEvent *event, const QDate &day);
    // A new event from a click on a day of the month view at a time of the
    // clock (that hour, for an hour); with contacts dropped there, a meeting
    // with them.
    bool createEventOnDay(const QDate &day, const QTime &clock, const QStringList &contactUids = {});
    // A new event dragged in the hour grid or the all-day strip.
    bool createEventInDays(bool allDaysView, const QDate &startDay, int startMinutes, const QDate &endDay,
                           int endMinutes, const QStringList &contactUids = {});
    // A resize in the week or day view: the new first and last day (the
    // all-day strip) or start and end. A dropped event (one the view knows
    // by its URI, brought from another view) takes the new days and times
    // in the default zone, its whole series included when so answered.
    bool resizeEvent(WBRKEvent *event, bool allDaysView, const QDate &startDay, int startMinutes,
                     const QDate &endDay, int endMinutes, bool dropped = false);
    // The same for the event of this peer that a record URI names; false
    // for an empty URI or one that names none.
    bool resizeEventWithURI(const QString &uri, bool allDaysView, const QDate &startDay, int startMinutes,
                            const QDate &endDay, int endMinutes);
    // A move in the week or day view to a day and minute.
    bool moveEventInDays(WBRKEvent *event, bool allDaysView, const QDate &day, int startMinutes);
    bool retitleEvent(WBRKEvent *event, const QString &title);
    // Removes the selected events at their owner: plain events by unique
    // id, occurrences as an excluded date of their series. An event open in
    // an edit window, or quick-edited in the details pane, is removed all
    // the same, with a beep.
    bool removeSelectedEvents();
    // Whether a value the user set in a control may be kept: always for a
    // text field; for the events table, when the event of its current row may
    // be changed (an occurrence asks whether only it changes, then detached,
    // or its series; a series asks first unless the details pane is
    // quick-editing); never for another control.
    bool controlIsValidObject(QObject *control, const QVariant &value);
    // The sound of a refused or doubtful command (the system's beep unless
    // set).
    void setBeeper(std::function<void()> beeper) { m_beeper = std::move(beeper); }

    // Where occurrences of new or changed events are made: the next seven
    // days and the period the filter pane shows.
    WBRKDayWindows occurrenceWindows() const;

    // The clipboard and drags.
    // The day a paste moves its events onto: the selected day of the shown
    // calendar; none for the table.
    std::optional<QDate> pasteDestination() const;
    // Pasted texts made new events of the peer (new unique ids, display
    // alarms only; with a destination, starting at its first minute with
    // their length in hours and minutes) and sent to it.
    QList<WBRKEvent *> pasteEvents(const QStringList &texts, const std::optional<QDate> &destination);
    // The iCalendar files of dragged events, written in the private
    // temporary folder (`folder` when given): one per event named after its
    // summary, or one for all. Answers their paths.
    QStringList writeDragFiles(const QList<WBRKEvent *> &events, bool oneFilePerEvent, const QString &folder = {}) const;
    // What a drag of events out of the table carries (the table's rows
    // are dragged with it; the table takes no drop).
    QMimeData *dragMimeData(const QList<WBRKEvent *> &events) const;
    // What a drag of one event out of a calendar view adds: its iCalendar
    // file, its unique id ("WABRDVUIDEvent") and its record URI
    // ("WABRDVURIEvent"; an occurrence's only when `uriOfOccurrence`).
    void writeCalendarDrag(WBRKEvent *event, bool uriOfOccurrence, QMimeData *data) const;
    // Copies the selected events into the program's own events (new
    // events there, display alarms only; asking first for occurrences) and
    // answers them. Only for a peer that allows editing.
    QList<WBRKEvent *> insertInLocalEvents();
    // What "Edit" does with these events (see `edit`).
    void editEvents(const QList<WBRKEvent *> &events);
    // The button that does it.
    WABMetalButton *insertInLocalEventsButton() const { return m_insertInLocalEventsButton; }

    // The calendar views change events (and make new ones) exactly when
    // the peer allows editing, and an event only while no window edits it.
    bool mayChangeInCalendar(QObject *record) override;
    // Whether the event may be changed in place (in the calendars, in the
    // details pane): its peer allows editing and no window edits it (that
    // window is brought forward instead).
    bool shouldEditEvent(WBRKEvent *event);
    // The calendar views' requests.
    void createNewItem(int tag, const QStringList &contactUids, const QStringList &files,
                       const QVariantMap &links) override;
    void moveItem(QObject *item, int tag) override;
    void duplicateItem(QObject *item, int tag) override;
    void createNewEvent(bool allDaysView, int startColumn, int startMinutes, int endColumn, int endMinutes,
                        const QStringList &contactUids, const QStringList &files, const QVariantMap &links) override;
    void moveEvent(bool allDaysView, WBRKEvent *event, int startColumn, int startMinutes) override;
    WBRKEvent *duplicateEvent(bool allDaysView, WBRKEvent *event, int startColumn, int startMinutes) override;
    void editEvent(bool allDaysView, WBRKEvent *event, int startColumn, int startMinutes, int endColumn,
                   int endMinutes) override;
    void editEventWithURI(bool allDaysView, const QString &uri, int startColumn, int startMinutes, int endColumn,
                          int endMinutes) override;
    void didEndEditing(QWidget *part, WBRKEvent *event, const QString &newTitle) override;
    void didEndEditing(QObject *item, const QString &newTitle) override;
    // The month view's quick look of a day.
    void displayZoomWindow(int tag, QPointF point) override;
    WABHalvernQuickController *showQuickLook(QWidget *view, const QPoint &point, const QDate &day);
    // The calendar views take contacts (a meeting with them) and their own
    // events back, but no files or links: a shared event keeps none.
    bool takesDroppedFilesAndLinks() const override { return false; }
    bool writeDraggedItem(QObject *item, QMimeData *data) override;
    bool writeDraggedEvent(bool allDaysView, WBRKEvent *event, QMimeData *data) override;

    WCLKEventCalendarMonthlyDataSource *monthlyDataSource() override;
    CWCLKEventCalendarDailyDataSource *dailyDataSource(WABEventCalendarDailyView *view) override;
    void arrayControllerContentDidChange(WABArrayController *controller, const QVariantList &content) override;
    // The box is titled "Shared Events", with the period while the list
    // shows one.
    void viewModeDidChange() override;
    // The events module is left, or shown again: while the navigation
    // calendar shows months, the month view is not reloaded in between.
    void willEscapeMainController();
    void willBecomeMainController();

public Q_SLOTS:
    void applicationIsStarting() override;
    // Writes the shown columns and their widths.
    void applicationIsTerminating() override;
    void searchActivated(QObject *sender);
    void search(const QString &text);
    void statusSegmentControlActivated(QObject *sender) override;
    void applyStatusFilter(int segment);
    void removeEventButtonActivated(QObject *) override { removeSelectedEvents(); }
    // "+": an empty event of the peer in a window, its status the one the
    // status filter shows; saved, it goes to the peer. Nothing for a peer
    // that does not allow editing.
    void addEventButtonActivated(QObject *sender) override;
    // Copies the selected events (asking first for occurrences); any peer.
    void copy(QObject *sender) override;
    // Pastes onto the shown day; only for a peer that allows editing.
    void paste(QObject *sender) override;
    void delete_(QObject *) override { removeSelectedEvents(); }
    // Edits the selected events in windows of the peer (read-only windows
    // for a peer that does not allow editing): an invitation is refused
    // with an alert; for an occurrence the user chooses the occurrence
    // (detached first) or its series.
    void edit(QObject *sender) override;
    // Shows the selected events in read-only windows of the peer.
    void openInSeparateWindow(QObject *sender) override;
    // A double click on a row: the user's double-click action, for a peer
    // whose events are here and that allows editing.
    void tableViewDoubleActivated(int row);
    // A double click on an event of a calendar view selects it and runs
    // the user's double-click action; false for no action.
    bool calendarViewPerformDoubleClick(QWidget *part, WBRKEvent *event) override;
    bool performDoubleClick(QObject *item) override;
    void insertInLocalEvents(QObject *) { insertInLocalEvents(); }
    // Sending to a device is not offered for shared events: the command
    // only says so.
    void sendToPDActivated(QObject *sender);
    // The item's category (one of the peer's) becomes the primary
    // category of the selected events (of the series of an occurrence),
    // which go to the peer.
    void markEventWithLabelActivated(QObject *sender) override;

protected:
    void addCustomButtons() override;

protected:
    QString showDetailsViewKey() const override { return QStringLiteral("3.2_HalvernShowDetailsView"); }
    QString detailSizeIndexKey() const override { return QStringLiteral("3.6_EventDetailSizeIndex"); }
    QString displayDefaultsKey(WABBrowserState::Page page) const override;

private:
    // Whether to go on with a selection holding occurrences ("Copy these
    // events"); `informative` tells what is copied.
    static bool mayCopyOccurrences(const QList<WBRKEvent *> &events, const char *informative);
    // The recurring-event question for an attached occurrence; nothing for
    // "Cancel". A series, when `asksForSeries`, is confirmed first (nothing
    // unless "OK"). Other events: OnlyThis without asking.
    std::optional<WABEventMoves::Scope> askScope(WBRKEvent *event, bool asksForSeries) const;
    // The event a change of `event` goes to after that question (its answer
    // in `scope`); null for a peer that does not allow editing, "Cancel", or
    // an occurrence that could not be detached.
    WBRKEvent *changeTargetFor(WBRKEvent *event, WABEventMoves::Scope *scope) const;
    // After `occurrence` was detached into `target` for itself alone, the
    // details pane that showed it shows `target`.
    void showInPlaceOfOccurrence(WBRKEvent *occurrence, WBRKEvent *target, WABEventMoves::Scope scope) const;
    void publish(WBRKEvent *event);
    void beep() const;
    bool sendNewEvent(const QDateTime &start, const QDateTime &end, bool allDay, const QString &title,
                      const QStringList &contactUids);
    QDate dayOfColumn(int column) const;
    void applySelectedGroup();
    void showSelectionInDetails();
    void updateButtons();
    void updateStatusLine();
    bool selectionHoldsQuickEditedEvent() const;
    void arrangeColumns();
    // The actions button's pull-down (also the list's context menu).
    void installActionsMenu();
    // Writes the shown columns and their widths for the next start.
    void storeColumns();
    // The header cells of the shown columns: their style and pictures.
    void applyHeaderCells();
    // A click on a column's header sorts by its value (again: the other way).
    void sortByColumn(const QString &identifier);
    void updateSortIndicator();
    WABSHMenuRules::BrowserState menuState() const;

    // The shown peer's shared categories as the calendar views ask them.
    class PeerCategories : public WCLKCategoryController
    {
    public:
        explicit PeerCategories(const WABHalvernBrowserController *browser)
            : m_browser(browser)
        {
        }
        QColor colorForCategoryId(const QString &uniqueId) const override;
        QString nameForCategoryId(const QString &uniqueId) const override;

    private:
        const WABHalvernBrowserController *m_browser;
    };

    PeerCategories m_categories{this};
    QPointer<WABHalvernModel> m_model;
    bool m_editable = false;
    bool m_eventsArrived = false;
    WABHalvernTableModel *m_tableModel = nullptr;
    WABMetalButton *m_insertInLocalEventsButton = nullptr;
    std::unique_ptr<WABHalvernDetailsViewController> m_details;
    std::unique_ptr<WABEventMonthAnswers> m_monthAnswers;
    std::unique_ptr<WABEventDailyAnswers> m_weekAnswers;
    std::unique_ptr<WABEventDailyAnswers> m_dayAnswers;
    Publishing m_publishing;
    std::function<void()> m_beeper;
    QTimer m_selectionRest;
    QString m_appliedFilter;
    bool m_filterApplied = false;
};
