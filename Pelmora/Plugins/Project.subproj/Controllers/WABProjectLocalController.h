#pragma once

#include "WABProjectGanttDataSource.h"
#include "WABProjectLocalModel.h"

#include "WABProjectBasicController.h"
#include "WABProjectLocalWindowController.h"

#include "WABTableColumns.h"

#include "platform/foundation/SortDescriptor.h"

#include <QColor>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class QAbstractButton;
class QAction;
class QMimeData;
class QTabWidget;
class QTimer;
class WABMetalOnOffButton;
class WABProjectGanttView;
class WABProjectGroup;
class WABProjectListModel;
class WABProjectLocalDetailsViewController;
class WABProjectLocalFilterController;
class WABProjectProcessEditionController;
class WABProject;
class QMenu;
namespace platform {
class ArrayController;
}

// The project list of the projects tab: the browser base filled with the
// module's columns and cells, the filter sidebar, the details pane, the box
// shown (active, archive or trash), the status filter, the search and the
// status changes. It fetches the projects of the filter selected in the
// sidebar and refreshes after every save through the projects model.
class WABProjectLocalController : public WABProjectBasicController, public WABProjectGanttDataSource
{
    Q_OBJECT

public:
    explicit WABProjectLocalController(WABProjectLocalModel *model, QObject *parent = nullptr);
    ~WABProjectLocalController() override;

    // The program's list over the shared model.
    static WABProjectLocalController *sharedInstance();

    WABProjectLocalModel *projectModel() const { return m_model; }
    WABProjectLocalFilterController *localFilterController() const;
    WABProjectListModel *listModel() const { return m_listModel; }
    WABProjectLocalDetailsViewController *localDetailsController() const;
    // The process pane below the list.
    WABProjectProcessEditionController *processEditionController() const { return m_processEdition.get(); }
    // The time line of the listed projects, in a second tab beside the list;
    // made only when "ProjectProtoGanttViewEnabled" is on at start.
    WABProjectGanttView *projectGanttView() const { return m_ganttView; }
    QTabWidget *ganttTabView() const { return m_ganttTabs; }

    // The Gantt view's questions, about the listed projects in list order.
    int numberOfProjectsForGanttView(WABProjectGanttView *view) override;
    int numberOfItemsForProjectIndex(int index, WABProjectGanttView *view) override;
    QDate startComponentsForProjectIndex(int index, WABProjectGanttView *view) override;
    QDate endComponentsForProjectIndex(int index, WABProjectGanttView *view) override;
    QString projectTitleForProjectIndex(int index, WABProjectGanttView *view) override;

    // The filter shown: the one selected in the sidebar.
    WABProjectGroup *shownFilter() const;

    bool isSearchable() const override { return true; }
    Q_INVOKABLE QString searchTextFieldPlaceHolderString() const;
    Q_INVOKABLE QString lastResearch() const;
    Q_INVOKABLE QWidget *mainWidget() const;
    Q_INVOKABLE QWidget *filterWidget() const;
    QString statusLine() const;

    qint64 boxIndex() const { return m_boxIndex; }

    // Menu commands: import is not offered; paste needs projects on the
    // clipboard and the active box; commands on projects need a selection.
    Q_INVOKABLE bool validateMenuItem(QAction *item) const;

    // The status check box of a project's row was clicked to flag (a check
    // state): the status it stands for is applied; nothing for a project the
    // details pane is quick-editing.
    void statusFromCheckActivated(WABProject *project, int flag);
    // The details pane's status pop-up chose a status for the project it
    // shows: nothing while the pane quick-edits; a project its card edits
    // has that card brought forward and keeps its status; otherwise the
    // status is applied.
    void statusFromPopUpActivated(WABProject *project, int status);
    // Sets the status and its consequences (completion asks about the open
    // steps), then saves. The check box, the complete command and the
    // details pane all go through it.
    void applyStatus(int status, WABProject *project);
    // The category command: the category the sender carries (an item's data,
    // or the text itself; "0" or empty: none) becomes the primary category of
    // every selected project; then the store is saved and the category panel
    // shows the selection again.
    Q_INVOKABLE void markProjectWithLabelActivated(QObject *sender);
    void markProjectsWithCategory(const QString &categoryId);
    // The category panel changed the selected projects: the store is saved.
    void categoryPanelDidChangeRecordsOfResponder(QObject *responder) override;
    // The "Category" sub-menu of the list's actions pull-down, filled each
    // time it opens: "No Category" and the project categories with their
    // colours (a choice goes to the category command), then "Edit
    // Categories..." and "Show/Hide Category Inspector". With one project
    // selected its categories are ticked; the items are enabled as the
    // category command is.
    QMenu *categoryProjectMenu() const { return m_categoryProjectMenu; }
    void categoryMenuNeedsUpdate();
    // The ticks of the category items (their ids, in menu order) for the
    // categories of the selected projects: with exactly one project those
    // it holds, with none or several no tick at all.
    static QList<bool> categoryMenuMarks(const QStringList &itemIds, const QList<QSet<QString>> &selected);
    // A project open for editing in its card or quick-edited in the details pane.
    bool isBusy(const WABProject *project) const;
    // Moves to the trash, skipping busy projects (a beep each), then saves.
    void removeProjects(const QList<WABProject *> &projects);
    // Deletes for good, skipping busy projects (a beep each), then saves.
    void deleteProjects(const QList<WABProject *> &projects);
    // Empties the trash: asks first unless told not to, then deletes the listed projects.
    void deleteProjects();
    // A drop of projects on a box node: moves them there, busy ones too, and
    // saves; false when the box is the one shown.
    bool moveProjectsToBox(const QList<WABProject *> &projects, int box);
    // The cards' controller asked whether a project is being edited (the
    // program's own by default).
    // The cards' status choices go through this list's status rules.
    void setWindowController(WABProjectLocalWindowController *windows);
    WABProjectLocalWindowController *windowController() const;
    // What sounds the beep (tests count them).
    void setBeeper(std::function<void()> beep) { m_beep = std::move(beep); }

    // The "Empty Trash" button of the bottom bar, shown with the trash only.
    QAbstractButton *emptyTrashButton() const { return m_emptyTrashButton; }
    // The source list's menu for its selected node: "Empty Trash" while the
    // trash is shown, none otherwise. Owned by the list.
    Q_INVOKABLE QMenu *pluginMenu();
    // The button that shows and hides the steps view below the list (on
    // while it shows), and the steps view's height (0: hidden).
    WABMetalOnOffButton *showTabsButton() const { return m_showTabsButton; }
    int stepsViewHeight() const;
    // Hides the steps view, or shows it again as high as it was.
    void showHideTabs(bool animate);
    // The details pane beside the list: hidden or shown again by a double
    // click on its divider or by the details button. Hidden, its divider is
    // hidden and locked and the button offers to show it; the choice is kept
    // as "3.2_ProjectShowDetailsView".
    bool detailsViewIsDisplayed() const { return m_detailsShown; }
    void detailsPaneToggled();
    // A change of the list's selection: the steps view below loads the
    // selected projects once the selection has rested for 0.2 s, so a burst
    // of changes loads it once.
    void tableViewSelectionDidChange();
    bool hasPendingSelectionChange() const;
    // Loads the selection into the steps view (read-only for a project that
    // its card or the details pane is editing) and enables the remove button.
    void delayedTableViewSelectionDidChange();
    // A double click on a cell of the list, by "ProjectDoubleActionIndex".
    void tableViewDoubleActivated(const QModelIndex &index);
    // The shown columns and their widths, kept in the user's defaults.
    void saveColumnLayout() const;
    void restoreColumnLayout();
    // The column of a header section and its widths; none for an unknown one.
    std::optional<WABTableColumns::Column> columnAt(int logical) const;
    // The list's sort, shown by the header's sort mark. The array controller
    // gets the part before the category key; with that key the projects are
    // handed to it already in the category order.
    void setSortDescriptors(const QList<platform::SortDescriptor> &descriptors);
    QList<platform::SortDescriptor> sortDescriptors() const { return m_sortDescriptors; }
    // A click on the header of a column: sorts by it, or turns its order
    // round; the order is stored at once, for the next start.
    void sortByColumn(const QString &identifier);
    void storeSortDescriptors();
    // Adds a column for each custom-field label that has none yet (labels made
    // since the list was built); the column menu does it before it opens.
    void addCustomFieldColumns();

    // The column menu: every column but the title may be hidden; the reset
    // shows all but the note and custom-field columns.
    std::optional<bool> tableViewColumnShouldHide(WTKTableView *table, int column) override;
    std::optional<QList<int>> tableViewResetTableColumnsToDefaults(WTKTableView *table, const QList<int> &all) override;
    bool tableViewWillOpenColumnsManagementMenu(WTKTableView *table, QMenu *menu) override;
    // A row in its category's lightened colour when the appearance asks for it.
    std::optional<QColor> tableViewColorBackgroundAtRow(WTKTableView *table, int row) override;

    // Cells edited in place: the title, start date, percentage, location,
    // address and custom-field cells of an active project that no card or
    // quick edit holds (the percentage only while not worked out from the
    // steps). A value typed goes through the editor's save, as if typed in
    // the project's editor; false when nothing was taken.
    bool mayEditCell(const WABProject *project, const QString &identifier) const;
    bool commitCellEdit(WABProject *project, const QString &identifier, const QVariant &value);

    // Pastes the projects of the clipboard data into the active box; the
    // new projects, none when the data is refused.
    QList<WABProject *> pasteFrom(const QMimeData *data);

    std::optional<QList<platform::PersistentStore *>> affectedStores() const override;
    void addCustomButtons() override;
    void arrayControllerContentDidChange(WABArrayController *controller, const QVariantList &content) override;

public Q_SLOTS:
    // The appearance preferences, sent by class name: the details pane's
    // background (invalid: white) and its width from
    // "3.6_ProjectDetailSizeIndex", a hidden pane shown first.
    void setColorForDetailView(const QColor &color);
    void updateDetailsViewWidth();
    // The list's row size and fonts ("0" small, "1" medium, other large),
    // the strip of steps below it redrawn with it.
    Q_INVOKABLE void setRowSizeForTableView(const QString &sizeCode);
    void applicationIsStarting() override;
    void applicationIsTerminating() override;
    void setBoxIndex(qint64 box);
    void searchActivated(QObject *sender);
    void statusSegmentControlActivated(QObject *sender) override;
    // The main menu's new project smart filter, passed to the sidebar.
    void newProjectSmartFilterActivated(QObject *sender);
    void completeProject(QObject *sender);
    // Opens each selected project of the active box in its card, editing.
    void edit(QObject *sender) override;
    // Opens each selected project in its card.
    void openInSeparateWindow(QObject *sender);
    // The priority of the selected projects, then a save.
    void changePriority(QObject *sender) override;
    // Fetches again with the shown filter's predicate.
    void refetch();
    void lockSplitViews();
    void unlockSplitViews();
    void addProjectButtonActivated(QObject *sender) override;
    void copy(QObject *sender) override;
    void delete_(QObject *sender) override;
    // Takes back the last change of the project store (Edit > Undo) and
    // saves the result.
    void undo(QObject *sender);
    void removeProjectButtonActivated(QObject *sender) override;
    void trashButtonActivated(QObject *sender);
    // Archives the selected projects (asking to complete an open one, once
    // for all when told so) or, outside the active box, brings them back.
    void archiveProject(QObject *sender);
    void paste(QObject *sender) override;
    // Prints the selected projects, or every listed one when none is
    // selected, in a free-standing print window.
    void print(QObject *sender) override;

private:
    // Takes the status choices of the cards and selects the projects their
    // new-project cards create.
    void followWindows(WABProjectLocalWindowController *windows);

    QList<WABProject *> selectedProjects() const;
    // The actions pull-down: "Edit", "Open in Separate Window", the
    // "Category" sub-menu and "Print...", validated as they open.
    void setUpActionsMenu();
    // Adds "Edit", "Open in Separate Window", a "Category" sub-menu (answered),
    // "Archive Project" and "Print..." to the menu, validated as it opens.
    QMenu *addCommandItems(QMenu *menu);
    // "Archive Project" in the active box, "Unarchive Project" elsewhere.
    QString archiveCommandTitle() const;
    // The category items of a menu, for the selected projects.
    void fillCategoryMenu(QMenu *menu);
    // Whether the category command may run on the selection.
    bool mayMarkWithCategory() const;
    // The details pane quick-edits a project of the selection.
    bool quickEditsSelection() const;
    // The details pane started or ended quick-editing the project.
    void quickEditChanged(WABProject *project, bool editing);
    void updateStatusLine();
    // Hands the content to the array controller again in the category order.
    void presortContent();
    // The categories changed: the sidebar's rows are made again, the list
    // sorted and drawn again.
    void categoriesDidChange();
    // The details pane's category choices: "No Category", then the project
    // categories, each with its colour.
    void refreshCategoryChoices();
    // The steps view as kept at the last quit; the divider's limits.
    void restoreStepsView();
    void stepsViewToggled();
    void constrainMiddleSplit(int position);
    void applyShownFilter();
    // Applies the change to every project that is not busy (a beep for each
    // busy one), then saves.
    void changeIdleProjects(const QList<WABProject *> &projects, const std::function<void(WABProject *)> &change);
    void localProjectDatabaseSaved();
    void setupGanttView();
    WABProject *listedProject(int index) const;

    QPointer<WABProjectLocalModel> m_model;
    WABProjectListModel *m_listModel = nullptr;
    qint64 m_boxIndex = 0;
    bool m_started = false;
    bool m_rebuildingFilters = false;
    bool m_presorting = false;
    bool m_filterApplied = false;
    QList<platform::SortDescriptor> m_sortDescriptors;
    platform::Predicate m_statusPredicate;
    std::function<void()> m_beep;
    QPointer<WABProjectLocalWindowController> m_windows;
    std::unique_ptr<WABProjectProcessEditionController> m_processEdition;
    QAbstractButton *m_emptyTrashButton = nullptr;
    std::unique_ptr<QMenu> m_pluginMenu;
    WABMetalOnOffButton *m_showTabsButton = nullptr;
    WABProjectGanttView *m_ganttView = nullptr;
    QTabWidget *m_ganttTabs = nullptr;
    QTimer *m_selectionTimer = nullptr;
    platform::ArrayController *m_categoryChoices = nullptr;
    QMenu *m_categoryProjectMenu = nullptr;
    bool m_detailsShown = true;
    QMetaObject::Connection m_savedConnection;
};
