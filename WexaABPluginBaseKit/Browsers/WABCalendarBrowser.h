#pragma once

#include "WABArrayController.h"
#include "WABBasicProtocol.h"
#include "WABBrowserState.h"
#include "WABCalendarExportController.h"
#include "WABSavedRecords.h"

#include "WTKSplitView.h"
#include "WTKTableViewDelegate.h"

#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QVariantList>

#include <functional>
#include <memory>

class QAbstractButton;
class QColor;
class QStackedWidget;
class QTableView;
class QWidget;
class WABBrowserGroupView;
class WABCalendarFilterController;
class WABHBox;
class WABMetalButton;
class WABMetalToggleButton;
class WCLKCategoryController;
class WCLKPrintWindowController;
class WTKEnhancedCalendarView;
class WTKFilterSegmentedControl;
class WTKMetalTextField;
class WTKPopUpButton;
class WTKTableView;
namespace platform {
class ManagedObjectContext;
struct ContextNotification;
}

// What the task and the event browser share: the view tree of the list and
// its calendars, the list/calendar toggles and the period modes (through
// WABBrowserState), navigation handed to the filter pane, printing and
// export. WABTaskBasicController and WABEventBasicController adapt it to
// their kind; the modules subclass those.
//
// A subclass makes its list and array controller (makeTableView(),
// makeArrayController()), calls setupInterface(), then adds the details
// pane with setDetailsViewController() and its own views.
//
// Commands are slots named after their selectors, so menu items reach the
// browser along the responder chain, passed on by its views. The empty ones
// are hooks for the modules.
class WABCalendarBrowser : public QObject,
                           public WABBasicProtocol,
                           public WABArrayMainController,
                           public WABExportDataSource,
                           public WTKTableViewDelegate
{
    Q_OBJECT

public:
    ~WABCalendarBrowser() override;

    // Builds the view tree once; reads "3.8_RemoveButtonEnabled".
    void setupInterface();
    // Nothing is fetched until the filter pane sets the period's predicate.
    virtual void applicationIsStarting();
    virtual void applicationIsTerminating() {}

    const WABBrowserState &state() const { return m_state; }

    // The view tree (null before setupInterface()).
    WTKSplitView *mainView() const { return m_mainView; }
    // Draws the view tree again: what it shows of its records that is read
    // as it is drawn (the link marks of the events and tasks) is brought up
    // to date. Asked by the links tabs after a link was made or removed.
    Q_INVOKABLE void redisplayMainView();
    WTKSplitView *middleSplitView() const { return m_middleSplitView; }
    WABHBox *hbox() const { return m_hbox; }
    WABMetalButton *addButton() const { return m_addButton; }
    // Null when "3.8_RemoveButtonEnabled" was off.
    WABMetalButton *removeButton() const { return m_removeButton; }
    WTKPopUpButton *actionsButton() const { return m_actionsButton; }
    WTKMetalTextField *searchFoundTextField() const { return m_searchFoundTextField; }
    WABBrowserGroupView *groupView() const { return m_groupView; }
    QStackedWidget *calendarTabView() const { return m_calendarTabView; }
    WABMetalToggleButton *tableButton() const { return m_tableButton; }
    WABMetalToggleButton *calendarButton() const { return m_calendarButton; }
    QAbstractButton *hideDetailsButton() const { return m_hideDetailsButton; }
    WTKFilterSegmentedControl *statusSegmentControl() const { return m_statusSegmentControl; }
    QTableView *tableView() const { return m_tableView; }
    WABArrayController *arrayController() const { return m_arrayController; }
    // The view shown on a page of the tab view; null for a page the kind lacks.
    QWidget *pageView(int page) const;
    // The list, or the calendar shown in its place: where the main window's
    // commands go while nothing of it has the focus.
    Q_INVOKABLE QWidget *shownList() const { return pageView(m_state.page()); }

    // The filter pane, owned; its navigation calendar holds the date.
    WABCalendarFilterController *filterController() const { return m_filterController.get(); }
    void setFilterController(std::unique_ptr<WABCalendarFilterController> controller);
    QWidget *filterView() const;
    WTKEnhancedCalendarView *navigationCalendar() const;

    // The details pane, made by the subclass (or absent): its view becomes
    // the second pane of mainView(), never narrower than detailsMinimumWidth;
    // quickEdit: goes to its controller.
    static constexpr int detailsMinimumWidth = 180;
    QObject *detailsViewController() const { return m_detailsController; }
    void setDetailsViewController(QObject *controller, QWidget *view);
    bool detailsViewIsDisplayed() const { return m_detailsViewIsDisplayed; }
    void setDetailsViewIsDisplayed(bool displayed) { m_detailsViewIsDisplayed = displayed; }
    // The details pane's inspector, which follows the pointer: the main
    // window hands it the plain mouse moves (none without a pane).
    Q_INVOKABLE QObject *trackingDetailsView() const;

    // Kept for the subclass's occurrence deletion question, for this run only.
    bool doNotAskWhenDeletingOccurence() const { return m_doNotAsk; }
    void setDoNotAskWhenDeletingOccurence(bool value) { m_doNotAsk = value; }
    int doNotAskWhenDeletingOccurenceAlertValue() const { return m_doNotAskValue; }
    void setDoNotAskWhenDeletingOccurenceAlertValue(int value) { m_doNotAskValue = value; }

    QVariantList draggedRecords() const { return m_dragged; }
    void setDraggedRecords(const QVariantList &records) { m_dragged = records; }
    // The records of the array controller after its last change.
    QSet<QObject *> recordsMatchingFetchPredicate() const { return m_matching; }
    // The same records, each once, in the order the store gave them: a pass
    // over every record goes through memory in the order the records were
    // made, where the set's order jumps about.
    QList<QObject *> orderedRecordsMatchingFetchPredicate() const { return m_matchingInOrder; }

    using SaveEffect = WABSavedRecords::ListEffect;
    // The one road by which records reach the list, its calendars and the
    // panes that follow it: every save of the context, whoever made it (an
    // editor, an import, another tab), is answered at once as
    // WABSavedRecords::listEffect() says for the list's entity (a new
    // recurring record is expanded into the shown period first);
    // then storeDidSave() gives the kind its turn. The add button is enabled
    // while a store is watched.
    void watchStore(platform::ManagedObjectContext *context);
    // Fetches the shown period again (expanding recurring records into
    // it), once the filter pane has set one.
    void refetchPeriod();

    // Content, forwarded to the array controller.
    std::optional<QVariantList> arrangedObjects() const override;
    std::optional<QVariantList> selectedObjects() const override;
    void setSelectedObjects(const QVariantList &objects);
    void setContent(const QVariantList &content);
    bool fetch();
    // While fetches are held (a list not shown yet at start-up), a fetch
    // asked for waits; releasing them runs it once, with the last predicate
    // set. Releasing fetches not held does nothing.
    Q_INVOKABLE void holdFetches() { m_fetchesHeld = true; }
    Q_INVOKABLE void releaseFetches();
    bool fetchesHeld() const { return m_fetchesHeld; }

    // Filter pane calls.
    void setFetchPredicate(const platform::Predicate &predicate, bool fetchImmediatly) override;
    void setFetchPredicate(const platform::Predicate &predicate) { setFetchPredicate(predicate, false); }
    void setAffectedStores(const QList<platform::PersistentStore *> &stores) override;
    bool answersPrint() const override { return true; }

    // Array controller calls.
    std::optional<QList<platform::PersistentStore *>> affectedStores() const override;
    void arrayControllerContentDidChange(WABArrayController *controller, const QVariantList &content) override;

    virtual QString searchTextFieldPlaceHolderString() const = 0;
    virtual bool isSearchable() const { return false; }
    // The search the shown source ran last, for the main window's field.
    virtual QString lastResearch() const { return {}; }
    // The colours of the calendars' bars and drag feedback: the program's
    // category store (found by its class name); none without one.
    virtual const WCLKCategoryController *categoryController() const;

    // The calendar views' consent to a change of a record they show (a
    // move, a resize, a duplicate, a title typed in place), or to a new one
    // (null): both kinds' views ask it here. The base consents to nothing;
    // a source that changes its records answers, refusing (with its own
    // reason) what may not be changed.
    virtual bool mayChangeInCalendar(QObject *record)
    {
        Q_UNUSED(record)
        return false;
    }

    // The period modes of the main window's period control.
    void modeActivated(const QString &mode);

    // The size of the filter pane's navigation calendar (the module
    // controller asks it by name).
    Q_INVOKABLE int calendarControlSize() const;

public Q_SLOTS:
    // Hooks for the modules.
    virtual void copy(QObject *sender) { Q_UNUSED(sender) }
    virtual void paste(QObject *sender) { Q_UNUSED(sender) }
    virtual void delete_(QObject *sender) { Q_UNUSED(sender) }
    virtual void edit(QObject *sender) { Q_UNUSED(sender) }
    virtual void import(QObject *sender) { Q_UNUSED(sender) }
    virtual void openInSeparateWindow(QObject *sender) { Q_UNUSED(sender) }
    virtual void saveDocument(QObject *sender) { Q_UNUSED(sender) }
    // The show/hide toggle or a double click moved a divider: for the
    // details pane the toggle's picture, the splitter and
    // detailsViewIsDisplayed() follow; other split views are redrawn.
    virtual void collapseSplitView(QObject *sender);
    void statusSegmentControlActivated(QObject *sender) override { Q_UNUSED(sender) }

    // copy: then delete:.
    void cut(QObject *sender);
    // The details pane's quick edit; a beep while the pane is hidden.
    void quickEdit(QObject *sender);
    // A double click in the list, by the user's choice: 0 edit, 1 open in a
    // separate window, 2 quick edit; anything else nothing.
    void performDoubleAction(qint64 action);
    // Prints the selection; with nothing selected, every shown record,
    // which the list then shows selected.
    void print(QObject *sender) override;
    // The export sheet for the selection (export:) or the whole store.
    void export_(QObject *sender);
    void exportAll(QObject *sender);
    // Printing and export of the records another table shows (the tasks or
    // events of a contact): the print window over the records (nothing for
    // none); the export sheet on the window over the source's records (an
    // ExportType of WABCalendarExportController). Without templates the
    // print window offers no saved print templates.
    void printRecords(const QVariantList &records, bool withTemplates = true);
    void exportRecords(WABExportDataSource *source, int exportType, QWidget *window);

    // Navigation, handed to the filter pane.
    void nextMonth(QObject *sender);
    void previousMonth(QObject *sender);
    void nextYear(QObject *sender);
    void previousYear(QObject *sender);
    void todayActivated(QObject *sender);
    void dayHasChanged();
    // The filter pane reacts as to a change of the calendar's mode.
    void fullReload();
    // The module controller's calls while the main window's dividers move:
    // the navigation calendar's size, and the lock of the list's divider
    // (unlocked, a list left under 200 points gets 200).
    void changeCalendarControlSize(int size);
    // The module's navigation calendar column, left narrower than 227
    // points (its width stored under widthKey), gives the small calendar
    // here too; a width never stored reads as the column's regular width.
    void useSmallCalendarWhenNarrow(const QString &widthKey);
    void lockSplitViews();
    void unlockSplitViews();

    // List or calendar, and the calendar pages.
    void tableButtonActivated(QObject *sender = nullptr);
    void calendarButtonActivated(QObject *sender = nullptr);
    void displayMonthActivated(QObject *sender = nullptr);
    void displayWeekActivated(QObject *sender = nullptr);
    void displayDayActivated(QObject *sender = nullptr);
    void switchShowAsMode();
    // After the list or a calendar was chosen (the commands above): the
    // kind's turn to name what is shown.
    virtual void viewModeDidChange() {}

    // The navigation calendar's first weekday and week numbering from the
    // user defaults; with `reload`, the period is fetched again.
    virtual void shouldApplyDatesPreferences(bool reload);
    // Shows or hides the details pane a moment later.
    void showHideDetailsActivated(QObject *sender = nullptr);
    // Once the views are in the window: the details pane is hidden a moment
    // later unless it was left shown ("showDetailsViewKey").
    void restoreDetailsPane();

    // The appearance preferences, sent by class name. A colour turns the
    // list's alternate rows on in that colour, an invalid one turns them
    // off; the row-size code "0", "1" or any other gives 11, 13 or 15
    // points on rows of 18, 20 or 24; the details background is white for
    // an invalid colour.
    virtual void setColorForTableView(const QColor &color);
    // Type-select in the list: on the column it is sorted by, when that
    // column allows it, matching the text its cells show.
    std::optional<int> tableViewNextTypeSelectMatch(WTKTableView *table, const QString &typed) override;
    // Whether typing may select rows when the list is sorted by the column
    // of that identifier (all may in the base).
    virtual bool shouldTypeSelectColumn(const QString &identifier) const { Q_UNUSED(identifier); return true; }
    void setRowSizeForTableView(const QString &sizeCode);
    void setColorForDetailView(const QColor &color);

    // The rest of the list's questions: the kind's columns that stay shown
    // cannot be hidden (columnShouldHide()); a column the user adds is
    // scrolled into view; every row and column shows the list's menu; the
    // Delete key sends delete: without a sender. Other tables are not
    // answered.
    std::optional<bool> tableViewColumnShouldHide(WTKTableView *table, int column) override;
    void tableViewDidAddManagedTableColumn(WTKTableView *table, int column) override;
    std::optional<QMenu *> tableViewMenuForTableColumn(WTKTableView *table, int column, int row) override;
    bool deleteItemsForTableView(WTKTableView *table) override;
    // Brings a hidden details pane back when the module's show key says it
    // is hidden, then sizes it from the module's size key.
    void updateDetailsViewWidth();

protected:
    // After the details pane was hidden or shown again: the toggle offers
    // the other move, detailsViewIsDisplayed() follows, and a hidden pane
    // leaves no splitter to drag.
    void followDetailsPaneVisibility();
    // Runs once fetches held are released, after the fetch that waited.
    virtual void fetchesReleased() {}

    // A calendar page of the tab view and how to drive its view.
    struct CalendarPage
    {
        QWidget *view = nullptr;
        std::function<void(bool)> setLocked;
        std::function<bool()> isLocked;
        std::function<void()> reloadLayout; // the month or the days shown
        std::function<void()> reloadData;
    };

    WABCalendarBrowser(WABBrowserState::Kind kind, QObject *parent);

    // The kind's part.
    virtual QTableView *makeTableView() = 0;
    virtual WABArrayController *makeArrayController() = 0;
    // What every browser's list has: the toolkit's lines between the
    // columns, the vertical scroller always shown, and the kind's card
    // (`cardImage`) under dragged rows.
    static void setUpListView(WTKTableView *table, const QString &cardImage);
    // The records' controller of `entity`: the user may clear its
    // selection; it reads `context` when there is one.
    static WABArrayController *setUpRecords(WABArrayController *controller, const QString &entity,
                                            platform::ManagedObjectContext *context);
    // Page 1 month, 2 week, 3 day; the task browser makes only the month.
    virtual QList<CalendarPage> makeCalendarPages() = 0;
    // Labels and widths of the status segments.
    virtual QList<std::pair<QString, int>> statusSegments() const = 0;
    virtual void addRightButtons() {}
    virtual void addCustomButtons() {}
    virtual void addButtonActivated() {}
    virtual void removeButtonActivated() {}
    virtual WCLKPrintWindowController *makePrintController(const QVariantList &records) = 0;
    virtual WABCalendarExportController &exportController() const = 0;
    // Whether the list and calendar toggles exist (the task browser's month
    // view can be turned off).
    virtual bool hasCalendarPages() const { return true; }
    // The window the export sheet opens on.
    virtual QWidget *sheetWindow() const;
    // Shows the print window made for the records; it lives with the browser.
    virtual void showPrintWindow(WCLKPrintWindowController *controller, const QVariantList &records);

    // Deletes the view tree. The kind and the module call it from their
    // destructors: the views ask their data sources and delegates (the
    // browser's own parts) while they go.
    void destroyInterface();

    // The user defaults that hold whether the details pane is shown and its
    // width step ("3.2_...ShowDetailsView", "3.6_...DetailSizeIndex");
    // empty: the module keeps no such setting.
    virtual QString showDetailsViewKey() const { return {}; }
    virtual QString detailSizeIndexKey() const { return {}; }
    // The boolean user default that holds whether a period was last shown
    // as its calendar (the module's own events or tasks by default).
    virtual QString displayDefaultsKey(WABBrowserState::Page page) const
    {
        return WABBrowserState::displayDefaultsKey(m_state.kind(), page);
    }
    // Gives the details pane the width of the module's size key.
    void applyDetailsViewWidth();

    // Whether the user may hide the list's column of that identifier (its
    // column identifier, else the key path it shows); empty: every column.
    virtual std::optional<bool> columnShouldHide(const QString &identifier) const
    {
        Q_UNUSED(identifier)
        return {};
    }
    // The list's context menu, the subclass's (not owned; none: no menu).
    QMenu *listMenu() const { return m_listMenu; }
    void setListMenu(QMenu *menu) { m_listMenu = menu; }

    // A save of the watched store, after the list answered it.
    virtual void storeDidSave(const platform::ContextNotification &saved, SaveEffect effect)
    {
        Q_UNUSED(saved) Q_UNUSED(effect)
    }

    // Applies the state's page, toggles and locks to the widgets.
    void applyState();
    WABBrowserState &mutableState() { return m_state; }
    const CalendarPage *calendarPage(int page) const;
    void addPageView(CalendarPage page);

private:
    // Moves the details pane's divider to the other state and keeps what
    // follows from it: the Quick Edit state, the button's picture, the key.
    void toggleDetailsPane();
    // Quick Edit and the toggle's picture follow whether the pane shows.
    void noteDetailsPaneShown(bool shown);
    void showPage(int page);
    void displayActivated(WABBrowserState::Page page);
    void exportRecords(int exportType);

    WABBrowserState m_state;
    bool m_interfaceBuilt = false;
    QPointer<WTKSplitView> m_mainView;
    WTKSplitView *m_middleSplitView = nullptr;
    WABHBox *m_hbox = nullptr;
    WABMetalButton *m_addButton = nullptr;
    WABMetalButton *m_removeButton = nullptr;
    WTKPopUpButton *m_actionsButton = nullptr;
    WTKMetalTextField *m_searchFoundTextField = nullptr;
    WABBrowserGroupView *m_groupView = nullptr;
    QStackedWidget *m_calendarTabView = nullptr;
    WABMetalToggleButton *m_tableButton = nullptr;
    WABMetalToggleButton *m_calendarButton = nullptr;
    QAbstractButton *m_hideDetailsButton = nullptr;
    WTKFilterSegmentedControl *m_statusSegmentControl = nullptr;
    QTableView *m_tableView = nullptr;
    WABArrayController *m_arrayController = nullptr;
    QList<CalendarPage> m_pages;
    QPointer<QMenu> m_listMenu;
    std::unique_ptr<WABCalendarFilterController> m_filterController;
    QPointer<QObject> m_detailsController;
    bool m_detailsViewIsDisplayed = false;
    bool m_doNotAsk = false;
    int m_doNotAskValue = 0;
    QVariantList m_dragged;
    QSet<QObject *> m_matching;
    QList<QObject *> m_matchingInOrder;
    std::optional<QList<platform::PersistentStore *>> m_affectedStores;
    QMetaObject::Connection m_storeWatch;
    bool m_periodSet = false;
    bool m_fetchesHeld = false;
    bool m_fetchWaiting = false;
};
