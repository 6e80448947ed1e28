#pragma once

#include "WABEventBasicController.h"
#include "WABFilterPeriod.h"
#include "WABLocalSourceList.h"

#include "WABEventCreation.h"
#include "WABEventListDrop.h"
#include "WABEventStatusChange.h"

#include "WBRKDayWindows.h"
#include "WFKNode.h"

#include <QDate>
#include <QPoint>
#include <QPointF>
#include <QMimeData>

#include <functional>
#include <memory>
#include <optional>

class WABEventAttachmentController;
class WABEventInvitationController;
class WABEventLinksController;
class WABRecordTabsPane;
class WABEventDeletion;
class WABEventDetailsViewController;
class WABEventLocalQuickController;
class WABEventLocalFilterController;
class WABEventLocalModel;
struct WABEventLocalControllerPrivate;
class WABEventTaskPanelSplit;
class WABProjectStep;
class QAction;
class QMenu;
class WBRKEvent;

// The events pane: the event browser over the local store, showing the
// events of the source selected in its source list in the list and the
// month, week and day calendars, with the search of the main window's
// field, the status segment and the count line. Found by the class name
// "WABEventLocalController".
class WABEventLocalController : public WABEventBasicController
{
    Q_OBJECT

public:
    static inline const QString statusFilterKey = QStringLiteral("3.8_EventLocalStatusFilterIndex");
    static inline const QString searchSyntaxKey = QStringLiteral("WABEventControllerSearchFieldSyntaxTag");
    static inline const QString searchCaseKey = QStringLiteral("WABEventControllerSearchFieldIsCaseSensitive");
    // What a double click in the list does: 0 edit, 1 open, 2 quick edit.
    static inline const QString doubleActionKey = QStringLiteral("EventDoubleActionIndex");
    // The list's shown columns in order, and their widths (stored at quit).
    static inline const QString columnsKey = QStringLiteral("3.0_EventTableViewColumns");
    static inline const QString columnsSizeKey = QStringLiteral("3.0_EventTableViewColumnsSize");
    // The height of the lower tabs (0 while hidden), kept at quit.
    static inline const QString lowerTabsHeightKey = QStringLiteral("3_EventMiddleSplitViewPosition");

    static WABEventLocalController *sharedInstance();
    // A pane over a model of its own (tests).
    explicit WABEventLocalController(WABEventLocalModel *model, QObject *parent = nullptr);
    ~WABEventLocalController() override;

    WABEventLocalModel *eventModel() const;
    WABEventLocalFilterController *localFilterController() const;
    // The sources pane, asked by name by the main menu's smart-filter items.
    Q_INVOKABLE QObject *filterController() const;
    QObject *calendarStore() const override;

    QList<WBRKEvent *> arrangedEvents() const;
    QList<WBRKEvent *> selectedEvents() const;
    WABEventDeletion &deletion();
    // A status chosen for the event in the details pane or in its window
    // (stored in it already; `before` is what it held): an occurrence asks
    // whether it is for it alone (detached, then selected) or its series,
    // a source asks before its occurrences follow; Cancel puts back the
    // status and "sendUpdate". Saved.
    WABEventStatusChange::Result applyStatus(int status, WBRKEvent *event, const WABEventStatusChange::Before &before);
    // The unique id of the event quick edited in the details pane; empty
    // when none is.
    QString quickEditedId() const;
    // The details pane beside the list and the calendars.
    WABEventDetailsViewController *detailsController() const;
    // The day a paste moves its events onto: the selected day of the shown
    // calendar; none for the list.
    std::optional<QDate> pasteDestination() const;
    // Inserts events given as iCalendar texts, then saves and reloads.
    QList<WBRKEvent *> insertEvents(const QStringList &texts, const std::optional<QVariantList> &categoryIds,
                                    const std::optional<QDate> &destination);
    QString countLine() const;

    // The tabs under the calendar (links, attachments, invitations of the
    // selected events); each tab's controller is made when it is first
    // shown (null before).
    WABRecordTabsPane *tabsPane() const;
    WABEventLinksController *linksController() const;
    WABEventAttachmentController *attachmentController() const;
    WABEventInvitationController *invitationController() const;

    // The tasks panel beside the calendar (the tasks module's, found by its
    // class name and driven as a WABRelatedTasksPanel): made on first
    // request, given the shown period and enabled; null without the tasks
    // module. Tests give their own.
    QObject *taskForEventController();
    void setTaskForEventProvider(std::function<QObject *()> provider);
    // The inspector with the tasks panel under it.
    WABEventTaskPanelSplit *taskPanelSplit() const;
    // Gives the panel the period the source list shows (the All mode
    // without one); on the next pass of the event loop, a burst making one.
    void scheduleTaskPanelFetch();
    void prepareTaskPanelFetch();

    // The document delegate of the event windows and the details pane.
    QObject *documentDelegate() const;
    // The day windows whose occurrences a saved source expands: the coming
    // week and the shown period.
    WBRKDayWindows shownOccurrenceWindows() const;
    // Selects the event when the list shows it.
    void selectEvent(WBRKEvent *event);

    // Opens each event for editing in its own window, in order: a read-only
    // one is refused with an alert, a generated occurrence asks whether to
    // edit it (detached first) or its source; an occurrence quick edited in
    // the details pane stops the whole run. The contacts' Events tab asks
    // with its own wording of the invitation refusal (organizerPerson).
    void editEvents(const QList<WBRKEvent *> &events, bool organizerPerson = false);
    // The source of the list row's occurrence in its own window.
    void showParentEventActivated(int row);
    // The list's double click, by "EventDoubleActionIndex".
    void tableViewDoubleActivated();

    // The quick look of a day, pointing at `point` of `view`; the pane keeps
    // it until its window closes.
    WABEventLocalQuickController *showQuickLook(QWidget *view, const QPoint &point, const QDate &day);
    void displayZoomWindow(int tag, QPointF point) override;

    Q_INVOKABLE QWidget *filterView() const;
    Q_INVOKABLE QWidget *mainView() const;
    Q_INVOKABLE void setDataModel(QObject *model) { Q_UNUSED(model) }
    Q_INVOKABLE QString searchTextFieldPlaceHolderString() const override;
    Q_INVOKABLE bool isSearchable() const override { return true; }
    Q_INVOKABLE QString lastResearch() const override;

    // The add button and the new-event command: the window of a new event,
    // in edition, starting on the navigation date of the period mode (at
    // the next whole hour, an hour long; the window's own default in All or
    // from another module), with the status of the status segment and the
    // project step of the selected source row. Nothing is stored until the
    // window is saved.
    void addEventButtonActivated(QObject *sender) override;
    // The options of that window (tests read them).
    QVariantMap addButtonEventOptions() const;

    // Consent of the calendar views: new events are allowed; a subscribed
    // event or a received invitation is refused with an alert, an event
    // edited in its own window silently.
    bool mayChangeInCalendar(QObject *record) override;
    // The editing actions of the calendar views' menus and keys (cut, copy,
    // paste, delete, duplicate, select all, deselect all), enabled by the
    // selection and the clipboard.
    bool answersAction(const QString &action) const override;
    void performAction(const QString &action) override;
    bool validateAction(const QString &action) const override;
    // The context menu of an event in a calendar view: the editing actions,
    // then the items of the actions menu.
    QMenu *menuForEvent(QWidget *part, QPoint globalPosition) override;
    QMenu *menuForItem(QWidget *view, QPoint globalPosition) override;
    QMenu *calendarEventMenu();
    // A double click on an event of a calendar view selects it and opens it
    // as the preferences say; answers false when its title is to be typed
    // in place (the view does that).
    bool calendarViewPerformDoubleClick(QWidget *part, WBRKEvent *event) override;
    bool performDoubleClick(QObject *item) override;
    // The category panel shows the categories of the events a calendar view
    // selects.
    void calendarViewSelectionDidChange(QWidget *part) override;
    // The same for the month view.
    void selectionDidChange() override;
    // Copies of the selected events on their own days, selected.
    void duplicate(QObject *sender);
    // A message with the selected events attached as calendar files.
    Q_INVOKABLE void mailEvent(QObject *sender);
    // The menu bar's commands that act on the selection are disabled while
    // no event is selected (whichever view passes them on); the others are
    // left as they are.
    Q_INVOKABLE bool validateMenuItem(QAction *item);
    // The menu bar's items while the list is the module's shown source:
    // printing waits for listed events, the navigation items are off in the
    // All mode and named by the period otherwise, Quick Edit wants one
    // event and the details pane, the rest waits for a selection where it
    // acts on one.
    Q_INVOKABLE bool validateModuleMenuItem(QAction *item);
    // A click on the column's header: the list sorted by it (reversed when
    // it sorted by it already), the order kept for the next start.
    void sortByColumn(const QString &identifier);
    // The title of the block of the list and calendars: "Events", and
    // while the list shows a period, that period's day or first and last
    // days.
    static QString boxTitle(bool listShown, const QString &mode, const std::optional<WABDateBounds> &bounds);
    void viewModeDidChange() override;
    // New events in the calendars: a drag over free time of the week or day
    // view (or a day of its all-day strip), a double click on a month day
    // (from the current hour, one hour long), or a drop of contacts, files,
    // tasks or communications there. Dropped contacts become required
    // attendees named in the meeting template's summary; otherwise a
    // contact row selected in the source list makes its contact one. A
    // category row gives its category, a project row its project; files
    // other than vCard and calendar files are attached, records linked. The
    // event is selected and opened as the preferences say (in the month
    // view its title is typed in place).
    void createNewEvent(bool allDaysView, int startColumn, int startMinutes, int endColumn, int endMinutes,
                        const QStringList &contactUids, const QStringList &files, const QVariantMap &links) override;
    void createNewItem(int tag, const QStringList &contactUids, const QStringList &files,
                       const QVariantMap &links) override;
    // The clock new events read the day and the hour from (tests).
    void setClock(std::function<QDateTime()> clock);
    // Drags out of the list: the events' iCalendar files in the private
    // temporary folder (one per event unless "DesktopSingleEventFile" is 0),
    // the URIs of those that are not generated occurrences and the pane's
    // name under "WABUIDEvent". A file not written is left off and
    // reported once. The events are kept as the last dragged ones.
    std::unique_ptr<QMimeData> dragData(const QList<WBRKEvent *> &events);
    Q_INVOKABLE QVariantList draggedEvents() const;
    // Drags out of the calendars: the event's file, its URI (in the month
    // view not for a generated occurrence) and its unique id.
    bool writeDraggedItem(QObject *item, QMimeData *data) override;
    bool writeDraggedEvent(bool allDaysView, WBRKEvent *event, QMimeData *data) override;

    // The list's actions menu (the actions button's pull-down and the list's
    // context menu) with its label and project submenus, filled as they
    // open: the event categories, and the active projects with their steps
    // (only those in progress while the Option key is held).
    QMenu *actionsMenu() const;
    QMenu *categoryEventMenu() const;
    QMenu *projectMenu() const;
    void categoryMenuNeedsUpdate();
    void projectMenuNeedsUpdate();
    // The selected events (a generated occurrence standing for its source)
    // take the category as their primary one; saved.
    void markEventWithLabel(const QString &categoryId);
    // Events > Categories > a category of the main menu, for the selection.
    Q_INVOKABLE void markEventWithLabelActivated(QObject *sender) override;
    // The selected events become resources of the step's project; saved.
    bool addAsProjectResource(WABProjectStep *step);

    // Drops on the list: contacts, communications, mail messages (and
    // message files) open a new event's window with them as attendees and
    // links; iCalendar files dropped between rows are imported.
    WABEventListDrop::Operation validateListDrop(const QMimeData *data, WABEventListDrop::Position position) const;
    bool acceptListDrop(const QMimeData *data, WABEventListDrop::Position position);
    // Calendar files dropped on the month, week or day calendars: read as
    // invitations and replies by the invitation receiver, or imported.
    void shouldImportIcsFiles(const QStringList &files) override;
    // Drops on the local events' row of the sources outline. The outline
    // offers events of this store and of a peer's calendar; copying a
    // peer's events is not defined, so every drop there is refused (the
    // list and the calendars take the other drops).
    Q_INVOKABLE bool outlineViewValidateDrop(QMimeData *data, WFKNodePtr node, int childIndex) const;
    Q_INVOKABLE bool outlineViewAcceptDrop(QMimeData *data, WFKNodePtr node, int childIndex);
    // The options of the new event's window a drop opens: the module's
    // store, edition, marked as changed, the pane as document delegate, the
    // attendees, the linked records (when any were dropped), the status of
    // the status segment and the step of the project row selected in the
    // source list (its whole process).
    QVariantMap newEventOptions(const QVariantList &attendees, const std::optional<QVariantList> &linked) const;
    // What every new event's window gets: the store, edition, the pane as
    // document delegate, the status segment's status and the project step.
    QVariantMap newEventWindowOptions() const;
    // The category of the source row selected, which a new event starts in.
    QString newEventCategory() const;
    // Who opens that window (the event windows unless set; tests).
    void setNewEventWindowOpener(std::function<void(const QVariantMap &)> opener);
    // The project step a new event joins while a project row is selected in
    // the source list: the step named by the row, else the whole process of
    // the project the row stands for; none for other rows.
    WABProjectStep *selectedSourceProjectStep() const;

    // The event templates (the module controller's, the defaults without one).
    QVariantMap eventTemplates() const;
    // A month cell's event dropped on another cell; with the copy key held,
    // a copy goes there instead.
    void moveItem(QObject *item, int tag) override;
    void duplicateItem(QObject *item, int tag) override;
    // Week and day views: an event dragged to a column (and, in the hour
    // grid, a time), stretched to new ends, or copied there with the copy
    // key; an event of another all-day strip dropped by its URI. A
    // generated occurrence asks whether the change is for it alone or for
    // its series; every date change of an event with attendees flags the
    // series for an update, and a changed series makes its occurrences again.
    void moveEvent(bool allDaysView, WBRKEvent *event, int startColumn, int startMinutes) override;
    void editEvent(bool allDaysView, WBRKEvent *event, int startColumn, int startMinutes, int endColumn,
                   int endMinutes) override;
    WBRKEvent *duplicateEvent(bool allDaysView, WBRKEvent *event, int startColumn, int startMinutes) override;
    void editEventWithURI(bool allDaysView, const QString &uri, int startColumn, int startMinutes, int endColumn,
                          int endMinutes) override;
    // A title typed in place over an event of the week, day or month view:
    // the event takes it (an occurrence asks, as a date change does,
    // whether it is for it alone or for its series); saved and selected.
    void didEndEditing(QWidget *part, WBRKEvent *event, const QString &newTitle) override;
    void didEndEditing(QObject *item, const QString &newTitle) override;
    // The day of a column of the shown week or day view.
    std::optional<QDate> columnDay(int column) const;
    WCLKEventCalendarMonthlyDataSource *monthlyDataSource() override;
    CWCLKEventCalendarDailyDataSource *dailyDataSource(WABEventCalendarDailyView *view) override;
    void arrayControllerContentDidChange(WABArrayController *controller, const QVariantList &content) override;
    // After every save of the store, the list answered: the source list
    // counts again.
    void storeDidSave(const platform::ContextNotification &saved, SaveEffect effect) override;

public Q_SLOTS:
    void applicationIsStarting() override;
    void applicationIsTerminating() override;
    void searchActivated(QObject *sender);
    void search(const QString &text);
    void statusSegmentControlActivated(QObject *sender) override;
    void applyStatusFilter(int segment);
    // Shows the remembered lower tab, the first time the module is shown.
    void startTabViews();
    // The tasks panel as it was left, within the main window's height: once
    // the list's views are in the window.
    void restoreTaskPanel();
    // The lower tabs' height as it was left, within the main window's
    // height: once the list's views are in the window.
    void restoreLowerTabs();
    // Another module shown: a month shown holds its reloading until the
    // events show again, when it takes what changed meanwhile.
    void willEscapeMainController();
    void willBecomeMainController();
    void didBecomeMainController() {}
    // Sent while the main window is resized: the divider above the lower
    // tabs holds still, and after it the calendar keeps 200 points.
    void lockSplitViews();
    void unlockSplitViews();
    void shouldApplyEventsPreferences(bool reload) { WABEventBasicController::shouldApplyEventsPreferences(reload); }
    // Deletes the selected events, deselects and saves.
    void removeSelectedEvents();
    void removeEventButtonActivated(QObject *sender) override;
    void delete_(QObject *sender) override;
    void copy(QObject *sender) override;
    void paste(QObject *sender) override;
    void edit(QObject *sender) override;
    void openInSeparateWindow(QObject *sender) override;

protected:
    // The count on the source's row, held back with the fetches.
    void fetchesReleased() override;
    QString showDetailsViewKey() const override { return QStringLiteral("3.2_EventLocalShowDetailsView"); }
    QString detailSizeIndexKey() const override { return QStringLiteral("3.6_EventDetailSizeIndex"); }

private:
    // The parts reach what the pane's base keeps for its subclasses.
    friend class WABEventNewEvents;
    friend class WABEventPaneMenus;

    WABLocalSourceList::Kind sourceListKind();
    // After a save the main window's search field shows the selected
    // source's search again.
    void restoreSearchText();

    std::unique_ptr<WABEventLocalControllerPrivate> d;
};
