#pragma once

#include "WABMetalOnOffButton.h"
#include "WTKPopUpButton.h"
#include "WABComCenterCommands.h"
#include "WCMKRecordKeyNoteDocumentDelegate.h"
#include "WFKNode.h"
#include "WTKSplitView.h"

#include <QColor>
#include <QDateTime>
#include <QHash>
#include <QMenu>
#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

class QAbstractButton;
class QAction;
class QLineEdit;
class QMenu;
class QListWidget;
class QListView;
class WTKHeaderCellView;
class QSplitter;
class QStackedWidget;
class QWidget;
class WABComCenterPeopleModel;
class WABComCenterResult;
class WABComDetailsViewController;
class WABComLinksController;
class WABComPluginController;
class WCMKCoreRecord;
class WCMKDetailsView;
class WCMKRecordKeyNoteController;
namespace platform {
class ManagedObject;
struct ContextNotification;
}

// The communication center module: the sources outline, the labels and
// people lists, the results (or a smart filter's results), the details pane.
// A selection flows from the outline to the labels, from a label to its
// people and from a person to the records shown; store changes show at once.
class WABComCenterController : public QObject, public WCMKRecordKeyNoteDocumentDelegate
{
    Q_OBJECT
    // The two lists as objects for callers that reach them by name (the
    // appearance preferences): the list class is only declared here, so the
    // operations below cannot answer a plain object pointer themselves.
    Q_PROPERTY(QObject *resultController READ resultObject CONSTANT)
    Q_PROPERTY(QObject *smartFilterController READ smartFilterObject CONSTANT)

public:
    static WABComCenterController *sharedInstance();
    // Tests: drops the shared instance (the next call makes a new one).
    static void resetSharedInstance();

    explicit WABComCenterController(QObject *parent = nullptr);
    ~WABComCenterController() override;

    // The module's root view, built on first call.
    Q_INVOKABLE QWidget *comMainView();
    // The start of a module shown at start: its views, then its services.
    Q_INVOKABLE void applicationIsStarting();
    // What runs at start whether the module shows or not: the store and its
    // files opened, the e-mail watcher started.
    Q_INVOKABLE void startServices();
    // The rest of the start, once the module is built: its views laid out
    // as the user left them, on every communication.
    Q_INVOKABLE void startViews();
    Q_INVOKABLE void applicationIsTerminating();
    Q_INVOKABLE void willBecomeMainController() {}
    Q_INVOKABLE void didBecomeMainController() {}
    // Around a live resize of the main window: the left column keeps its
    // width, the people browser and the tabs pane their heights. Afterwards
    // the browser and the tabs follow drags again; the left column's divider
    // stays locked and frees itself while it is dragged.
    Q_INVOKABLE void lockSplitViews();
    Q_INVOKABLE void unlockSplitViews();
    WTKSplitView *rootSplitView() const { return m_root; }
    WTKSplitView *middleSplitView() const { return m_middle; }
    WTKSplitView *rightMiddleSplitView() const { return m_rightMiddle; }
    Q_INVOKABLE void willEscapeMainController() {}
    Q_INVOKABLE QObject *activeSubController() { return this; }
    // The rows of the details pane: the main window's mouse moves are theirs.
    Q_INVOKABLE QObject *trackingDetailsView() const;
    // The menu bar's commands for the module: communications are not
    // exported; Print… needs a selection; the period calendar's moves need
    // a source's records shown; the contact commands a contact's row; the
    // rest is enabled.
    Q_INVOKABLE bool validateMenuItem(QAction *item);
    Q_INVOKABLE void print(QObject *sender);
    // The contacts the selected communications concern, by unique id: the
    // recipients File > Send Mail writes to.
    Q_INVOKABLE QStringList selectedContactUniqueIds() const;
    Q_INVOKABLE void searchActivated(QObject *sender);
    void searchTextActivated(const QString &text);

    // The document delegate of the record cards: a record is edited in one place at a time.
    bool shouldEditDocument(WCMKRecordKeyNoteController *card) override;
    void saveDocument(WCMKRecordKeyNoteController *card) override;
    // What a communication's editor asks for its project pop-up: whether the
    // projects module is there, and a new project and step selector with the
    // steps that hold the editor's record already chosen. The caller owns it.
    Q_INVOKABLE bool shouldAllowProjects() const;
    Q_INVOKABLE QObject *createProjectControllerForDocument(QObject *editor) const;

    Q_INVOKABLE QString sumDurationWithRecords(const QList<platform::ManagedObject *> &records) const;

    WABComPluginController *pluginController() const { return m_plugins; }
    Q_INVOKABLE WABComCenterResult *resultController() const { return m_result; }
    Q_INVOKABLE WABComCenterResult *smartFilterController() const { return m_smart; }
    QObject *resultObject() const;
    QObject *smartFilterObject() const;
    WABComCenterResult *displayController() const { return m_display; }
    // The list of communications shown: where the main window's commands
    // go while nothing of it has the focus.
    Q_INVOKABLE QWidget *shownList() const;
    WABComCenterPeopleModel *contactsModel() const { return m_people; }
    QListWidget *labelsTableView() const;
    QListView *contactsTableView() const;
    QLineEdit *browserSearchTextField() const;
    WABComDetailsViewController *comDetailsViewController() const { return m_detailsController; }
    WCMKDetailsView *detailsView() const;
    // The links pane's controller, made on first need (with the center's
    // view, or by a command that lists links).
    WABComLinksController *comLinksController() const;
    bool tabsAreDisplayed() const { return m_tabsShown; }
    void showHideTabsActivated();
    WFKNodePtr selectedPluginNode() const { return m_selectedNode; }
    // The Delete key of a contact's communications and of a smart filter's
    // list beeps in place of deleting while the source chosen in the
    // center's sources outline lists the e-mails; true before the center
    // is made.
    static bool deleteKeyDeletes();
    bool selectedSourceTakesDeleteKey() const;

    // Selection from the outline.
    void updateContactMainViewForPluginNode(const WFKNodePtr &node);
    // The shell's call when the module becomes active: the main search field
    // shows the node's kept search text, with the placeholder of the node's
    // source ("Search" for a smart filter), enabled when the source is searchable.
    Q_INVOKABLE void updateSearchFieldForPluginNode(const WFKNodePtr &node);
    void selectLabelRow(int row);
    void selectPersonRow(int row);
    // The people search field: any (0) or all (1) words, case.
    void peopleSearchActivated(const QString &text);
    // The people search field's options menu, opened from its glass: "Any
    // Word" and "All Words" (tags 0 and 1) and "Case Sensitive" (tag 100).
    // A syntax item is remembered, the case item switches; either way the
    // people are filtered again by the text typed, the selection kept.
    QMenu *peopleSearchMenu() const { return m_peopleSearchMenu; }
    void searchSyntaxActivated(QAction *item);
    // Ticks the menu's items as the stored settings say.
    void menuNeedsUpdate();
    // The day changed (sent by the missed-alarm watcher): the period
    // calendar shows today again; a smart filter shown computes its
    // relative dates from the new day.
    Q_INVOKABLE void dayHasChanged();
    // Tests: the moment the smart filters' relative dates count from.
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }
    // The contact of the selected people row in a window of its own, to
    // edit or to read; nothing for the "All" row.
    Q_INVOKABLE void editContactActivated(QObject *sender = nullptr);
    Q_INVOKABLE void openContactInSeparateWindowActivated(QObject *sender = nullptr);
    // The people list's context menu: the two commands above, enabled for a
    // contact's row. The caller owns the menu.
    QMenu *contactsBrowserContextualMenu(QWidget *parent);
    // Under the calendar: the sources' actions pop-up (also the outline's
    // context menu) and the switch that shows or hides the calendar.
    WTKPopUpButton *sourcesActionsButton() const { return m_sourcesActions; }
    WABMetalOnOffButton *showCalendarButton() const { return m_showCalendarButton; }

    // The details pane's width for what it shows.
    int detailsWidthForRecords(const QList<platform::ManagedObject *> &records) const;
    bool detailsViewIsDisplayed() const { return m_detailsShown; }
    // While the details pane shows: 500 wide with regular controls for the
    // e-mail it shows, else 280 with small ones.
    Q_INVOKABLE void resizeDetailsViewActivated(QObject *sender = nullptr);
    // While the details pane shows: a pane 280 wide becomes 500, any other 280.
    Q_INVOKABLE void resizeAndSaveDetailsViewActivated(QObject *sender = nullptr);
    int detailsViewWidth() const;
    void showHideDetailsActivated();
    // The appearance preferences, sent by class name: the details pane's
    // background (handed on as it comes), the row size of the results and
    // smart-filter lists, and the details width from
    // "3.6_ComDetailSizeIndex", a hidden pane shown first.
    Q_INVOKABLE void setColorForDetailView(const QColor &color);
    Q_INVOKABLE void setRowSizeForTableView(const QString &sizeCode);
    Q_INVOKABLE void updateDetailsViewWidth();
    // Opening a record from a list (double click, "Open"), as
    // "CommunicationDoubleActionIndex" says; a record that is only openable
    // shows in a window while Option (Alt) is held, else in its application.
    void openRecord(platform::ManagedObject *record, Qt::KeyboardModifiers modifiers = {});
    // The summary cell's action button: a document's files in a pop-up menu
    // at that place, any other openable record opened as above.
    void openRecordFromCell(platform::ManagedObject *record, const QPoint &globalPosition,
                            Qt::KeyboardModifiers modifiers = {});

    // "Create Event" / "Create Task" on the shown list's selection: titled
    // by the selected source's binding key. `now` defaults to the current
    // moment. Answers the new record (null: nothing selected, no module).
    QObject *createEventActivated(const QDateTime &now = {});
    QObject *createTaskActivated(const QDateTime &now = {});
    // The menu's calendar commands go to the results' period calendar (the
    // menu sends its item, which is not used).
    Q_INVOKABLE void nextMonth(QObject *sender = nullptr);
    Q_INVOKABLE void previousMonth(QObject *sender = nullptr);
    Q_INVOKABLE void nextYear(QObject *sender = nullptr);
    Q_INVOKABLE void previousYear(QObject *sender = nullptr);
    Q_INVOKABLE void todayActivated(QObject *sender = nullptr);
    // The menu's period commands ("All", "Month", "Week", "Day") go to the results.
    Q_INVOKABLE void calendarPeriodModeDidChange(const QString &mode);
    // Hides or shows the period calendar and remembers it for the next start.
    Q_INVOKABLE void showHideCalendarActivated();
    // The period calendar's size: 0 regular (left column 248 wide), 1 small
    // (206); the sources pane's button switches it.
    Q_INVOKABLE void switchCalendarControlSize();
    Q_INVOKABLE void changeCalendarControlSize(int size);
    int calendarControlSize() const;
    double currentCalendarWidth() const { return m_currentCalendarWidth; }
    // Where a drag of the left column's divider to `proposed` ends: wider
    // than 248 is 248 with the regular calendar; a narrower proposal makes
    // the calendar small (and is remembered), which goes no narrower than 206.
    int constrainCalendarColumn(int proposed);
    // The dates preferences changed: the calendar takes the first day of the
    // week and the numbering again; `changed` recomputes the shown period.
    Q_INVOKABLE void shouldApplyDatesPreferences(bool changed);
    // "Print...": the print window over the shown list's selection (found by
    // the class name "WABComPrintController"); null without it.
    QObject *printRecords();
    // Quick Look: the one selected record's file in the file preview window,
    // or the window closed when it is open. False when nothing could be shown.
    bool quickLook();
    // The preview follows the selection while it is open.
    void updateQuickLookForSelection(const QList<platform::ManagedObject *> &records);
    // The projects submenu: the projects not in the box 1 (with Option (Alt)
    // held, only those in progress among them), by summary, each with its
    // entire process and its steps; an item's data is the step. The actions
    // menu fills it anew each time it opens, with the keys held then.
    QMenu *projectsMenu(QWidget *parent = nullptr, Qt::KeyboardModifiers modifiers = {});
    // Adds the shown list's selection as resources of the step and saves
    // the projects; a failed save is shown and logged. False when nothing was saved.
    bool addAsProjectResource(QObject *step);
    // A card for a new record of the kind ("Call", "Chat", ...), in edition.
    QObject *addNewRecordWithEntity(const QString &entity);
    // The main menu's new-communication items: a new record of that kind in its own window.
    Q_INVOKABLE void addChatCom(QObject *sender = nullptr);
    Q_INVOKABLE void addFaxCom(QObject *sender = nullptr);
    Q_INVOKABLE void addMailingCom(QObject *sender = nullptr);
    Q_INVOKABLE void addCallCom(QObject *sender = nullptr);
    Q_INVOKABLE void addSmsCom(QObject *sender = nullptr);

    // The category submenu of the actions menu, made anew each time: the
    // communication categories (ticked when the one selected record has the
    // category; off with no selection), "Edit Categories..." and
    // "Show/Hide Category Inspector". Owned by parent.
    QMenu *categoryMenu(QWidget *parent = nullptr);
    // A category item (its data the category) becomes the primary category
    // of the shown list's selection.
    Q_INVOKABLE void markComWithLabelActivated(QObject *sender);

    // The actions menu of the shown list (also its context menu): one item
    // per command, enabled for the list's selection. Owned by the caller.
    QMenu *actionsMenu(QWidget *parent = nullptr);
    // Carries out a command on the shown list's selection; nothing when the
    // command is off for it.
    void performCommand(WABComCenterCommands::Command command);

Q_SIGNALS:
    void displayedRecordsChanged();

protected:
    // Left and right move the focus between the sources, the labels and
    // the people.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QDateTime now() const { return m_clock ? m_clock() : QDateTime::currentDateTime(); }
    void recordWillBeDeleted(const QVariantMap &userInfo);
    void openRecordAs(WCMKCoreRecord *record, WABComCenterCommands::Opening opening);
    // Asks, then deletes the records; see deleteRecords of the commands.
    void deleteRecords(const QList<platform::ManagedObject *> &records);
    void fillProjectsMenu(QMenu *menu, bool optionHeld);
    // The strings tables the shown list translates its texts by: the titles
    // of new events and tasks, and the category inspector's item (the smart
    // filter's list has its own, with the same keys).
    QString titlesTable() const;
    QString categoryInspectorTable() const;
    void setCalendarSize(int size);
    void layOutCalendarColumn(double width);
    void buildLabels();
    void refillPeople();
    void refreshRecords();
    // The contact unique id of the selected people row; empty for "All" or none.
    QString selectedContactRowId() const;
    void openSelectedContact(const char *method);
    // New, edit and delete smart filter, sent to the sources outline.
    void fillSourcesMenu(QMenu *menu);
    QList<platform::ManagedObject *> recordsForSelection();
    void storeDidChange(const platform::ContextNotification &notification);
    void showDetails(const QList<platform::ManagedObject *> &records);
    // showDetails for the results' selection, unless it is the one record
    // the pane shows already.
    void showResultDetails(const QList<platform::ManagedObject *> &records);
    void connectStore();
    // The sources outline's rows and smart filters, read once.
    void loadSources();
    QString currentSource() const;
    QString currentLabel() const;

    QPointer<QWidget> m_mainView;
    // The details background last asked for (applied once the view is built).
    std::optional<QColor> m_detailsColor;
    // Whether the views were laid out as stored (startViews ran).
    bool m_viewsStarted = false;
    bool m_sourcesLoaded = false;
    QPointer<WTKSplitView> m_root;
    QPointer<WTKPopUpButton> m_sourcesActions;
    QPointer<WABMetalOnOffButton> m_showCalendarButton;
    QPointer<WTKSplitView> m_middle;
    QPointer<QSplitter> m_right;
    QPointer<WTKSplitView> m_rightMiddle;
    QPointer<QStackedWidget> m_tabs;
    // The labels and people lists side by side.
    QPointer<QSplitter> m_browserLists;
    QPointer<QListWidget> m_labels;
    QPointer<QListView> m_contacts;
    QPointer<WTKHeaderCellView> m_contactsHeader; // "Contacts (N)" above the people list
    // The people list's corner: shows or hides the details pane.
    QPointer<QAbstractButton> m_hideDetailsButton;
    void updateDetailsButtons();
    QPointer<QLineEdit> m_peopleSearch;
    QPointer<QMenu> m_peopleSearchMenu;
    std::function<QDateTime()> m_clock;
    WABComPluginController *m_plugins = nullptr;
    WABComCenterResult *m_result = nullptr;
    WABComCenterResult *m_smart = nullptr;
    WABComCenterResult *m_display = nullptr;
    WABComCenterPeopleModel *m_people = nullptr;
    mutable WABComLinksController *m_links = nullptr;
    WABComDetailsViewController *m_detailsController = nullptr;
    WFKNodePtr m_selectedNode;
    QStringList m_labelKeys;
    // The "All" row's records per source and label, until the store changes.
    QHash<QString, QList<platform::ManagedObject *>> m_allCache;
    QPointer<QObject> m_storeContext;
    double m_currentCalendarWidth = 248;
    bool m_detailsShown = true;
    bool m_tabsShown = true;
    bool m_updating = false;
};
