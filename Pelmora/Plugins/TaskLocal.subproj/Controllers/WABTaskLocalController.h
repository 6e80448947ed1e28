#pragma once

#include "WABTaskBasicController.h"
#include "WABLocalSourceList.h"
#include "WABTaskDeletion.h"
#include "WABTaskFollowUp.h"
#include "WABTaskMenuValidation.h"
#include "WABTaskStatusChange.h"
#include "WABTaskStatusRules.h"
#include "WABUserIdentity.h"
#include "WABListHeaderView.h"
#include "WFKNode.h"

#include <QDateTime>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QMenu;
class QMimeData;
class QMouseEvent;
class QTableView;
namespace platform {
struct ContextNotification;
}
class WABTaskLocalFilterController;
struct WABTaskLocalControllerPrivate;
#include "WABTaskLocalModel.h"
class WABProject;
class WABProjectStep;
class WBRKTodo;
class WBRKTodoGroup;

// The list of the local tasks: the task browser over the local store,
// showing the tasks of the source selected in its source list, with the
// search of the main window's field, the status segment, the count line,
// copy and paste of tasks as iCalendar texts, the helper's quick entries,
// the Dock badge of high-priority tasks and the background maintenance it
// queues. Found by the class name "WABTaskLocalController".
class WABTaskLocalDetailsViewController;
class WABTaskAttachmentController;
class WABTaskInvitationController;
class WABLocalInvitations;
class WABTaskLinksController;
class WABRecordTabsPane;
class WCLKTaskKeyNoteController;
class WABTaskLocalDocumentDelegate;

class WABTaskLocalController : public WABTaskBasicController
{
    Q_OBJECT

public:
    static inline const QString columnsKey = QStringLiteral("3.0_TaskTableViewColumns");
    static inline const QString columnsSizeKey = QStringLiteral("3.0_TaskTableViewColumnsSize");
    static inline const QString sortKey = QStringLiteral("3.8.7_TaskTableViewDescriptors");
    static inline const QString tabsHeightKey = QStringLiteral("3_TaskMiddleSplitViewPosition");
    static inline const QString statusFilterKey = QStringLiteral("3.8.8_TaskLocalStatusFilterIndex");
    static inline const QString searchSyntaxKey = QStringLiteral("WABTaskControllerSearchFieldSyntaxTag");
    static inline const QString searchCaseKey = QStringLiteral("WABTaskControllerSearchFieldIsCaseSensitive");
    static inline const QString icsPasteboardType = QStringLiteral("WABInternalTaskIcsRepresentationPboardType");
    static inline const QString categoryPasteboardType = QStringLiteral("WABInternalCategoryPboardType");

    static WABTaskLocalController *sharedInstance();
    // The shared list when it was made; null before (nothing is made).
    // The program makes it through its module (WABTaskController::listController),
    // which starts it.
    static WABTaskLocalController *madeInstance();
    // A list over a model of its own (tests).
    explicit WABTaskLocalController(WABTaskLocalModel *model, QObject *parent = nullptr);
    ~WABTaskLocalController() override;

    WABTaskLocalModel *taskModel() const;
    WABTaskLocalFilterController *localFilterController() const;
    // The sources pane, asked by name by the main menu's smart-filter items.
    Q_INVOKABLE QObject *filterController() const;
    QObject *calendarStore() const override;

    // The clock of the inserted occurrences and of the status changes (tests).
    void setNow(std::function<QDateTime()> now);
    QDateTime now() const;

    // The tasks fetched last, by unique id.
    QList<WBRKTodo *> fetchedTasks() const;
    // The same tasks in no order (the source list's input).
    QList<WBRKTodo *> matchingTasks() const;
    QList<WBRKTodo *> arrangedTasks() const;
    QString countLine() const;

    // The table's twenty columns: the shown ones, in display order, as
    // the header's column menu left them; restored from the defaults when
    // the list is made and stored there at quit.
    QStringList shownColumns() const;
    void applySavedColumns();
    void saveColumns() const;
    // A click on the header of the column (TASK_*): the list sorts by it,
    // or turns the direction when it sorted by it already; the columns of
    // pictures do not sort. The order is stored at once, for the next start.
    void sortByColumn(const QString &identifier);
    void storeSortDescriptors();

    // The project header over the list: shown while a project source is
    // selected, with the project's title and description ("No Title" and
    // "No description" stand for empty ones) and a "Show Project" button.
    static std::optional<WABListHeaderView::Content> projectHeaderContent(const WBRKTodoGroup *source,
                                                                          const WABProject *project);
    WABListHeaderView *projectHeader() const;
    void updateHeaderView();
    // The title of the list's box after each fetch and each switch between
    // the table and the month view: "Tasks" and the period the filter
    // shows (see WABPeriodTitle) while the table is shown, "Tasks" alone
    // over the month view.
    void updateListTitle();
    void viewModeDidChange() override;
    // Opens the project the selected source names (by a step's or the
    // project's own unique id) in its window; nothing for other ids.
    void headerShowDetailsButtonActivated();

    // The tabs under the list (links and attachments of the selected
    // tasks); each tab's controller is made when it is first shown (null
    // before).
    WABRecordTabsPane *tabsPane() const;
    WABTaskLinksController *linksController() const;
    WABTaskAttachmentController *attachmentController() const;
    // The invitations tab's controller; null before the tab was first shown.
    WABTaskInvitationController *invitationController() const;
    // The invitation delegate of the details pane's inspector: it sends for
    // the last selected task.
    WABLocalInvitations *invitations();

    Q_INVOKABLE QWidget *filterView() const;
    Q_INVOKABLE QWidget *mainView() const;
    Q_INVOKABLE void setDataModel(QObject *model) { Q_UNUSED(model) }
    Q_INVOKABLE QString searchTextFieldPlaceHolderString() const override;
    Q_INVOKABLE bool isSearchable() const override { return true; }
    Q_INVOKABLE QString lastResearch() const override;
    Q_INVOKABLE int numberOfHighPriorityTasksForCalendarDate(const QDateTime &date) const;
    // Inserts tasks given as iCalendar texts, then saves and reloads.
    // `categoryIds` pairs with the texts when given.
    Q_INVOKABLE int insertTodosWithIcsStringRepresentations(const QStringList &texts, const QVariantList &categoryIds,
                                                            bool allowLossyInsertion);
    int insertTodos(const QStringList &texts, const std::optional<QVariantList> &categoryIds);

    void arrayControllerContentDidChange(WABArrayController *controller, const QVariantList &content) override;
    // A title typed in place over a task of the month view: the task (the
    // source of a generated occurrence) takes it; saved.
    void didEndEditing(QObject *item, const QString &newTitle) override;
    // A task dragged to another day of the month view: its start and due
    // days move by as many days as its first day did (a generated
    // occurrence asks whether only it or its whole series moves); saved and
    // selected.
    void moveItem(QObject *item, int tag) override;
    // A copy of the task (as a pasted one) on that day, selected.
    void duplicateItem(QObject *item, int tag) override;
    // A change made from the month view to `task`, or (for a generated
    // occurrence, as the user answers) to its detached copy or its series:
    // attendees flagged for an update, occurrences made again, saved.
    // Answers the changed task; null when nothing changed.
    WBRKTodo *changeInCalendar(WBRKTodo *task, const std::function<void(WBRKTodo *)> &apply);
    // After every save of the store, the list answered: the source list
    // counts again.
    void storeDidSave(const platform::ContextNotification &saved, SaveEffect effect) override;

    // --- Commands ---------------------------------------------------------------------
    static inline const QString doubleActionKey = QStringLiteral("TaskDoubleActionIndex");
    QList<WBRKTodo *> selectedTasks() const;
    // The details pane under the list.
    WABTaskLocalDetailsViewController *localDetailsController() const;
    // The task the details pane quick-edits; null when it does not.
    WBRKTodo *quickEditedTask() const;
    // The options of a new task's window: the status of the status segment,
    // the project step of a project source.
    QVariantMap newTaskOptions() const;
    // A new task in its window, marked as changed, linked to the records
    // and with the people as attendees (drops on the list; a task made from
    // a communication).
    WCLKTaskKeyNoteController *newTaskWithLinks(const QVariantList &records, const QVariantList &attendees);

    // A drop on the task table (see WABTaskListDrop): communications and
    // mail messages open a new task linked to them with their people as
    // attendees, contacts one with them as attendees, calendar files go to
    // the invitation receiver. Whether the drop was taken.
    bool acceptDrop(const QMimeData *data);
    // What opens the new task of a drop (newTaskWithLinks() unless set; tests).
    void setDroppedTaskOpener(std::function<void(const QVariantList &records, const QVariantList &attendees)> opener);

    // Shared tasks dropped on the local source: the dragged tasks of the
    // class named on the pasteboard ("WABRDVUIDTask", "WABIPODUIDTask")
    // are copied into the local store through their iCalendar texts, then
    // saved. Answers how many were copied.
    int copyDraggedTasksOfClass(const QString &className);
    // The sources outline forwards drops on the local task source here:
    // copy onto the node of a drag of shared tasks; the drop copies them
    // (copyDraggedTasksOfClass) and is taken when their list answered.
    Q_INVOKABLE bool outlineViewValidateDrop(QMimeData *data, WFKNodePtr node, int childIndex) const;
    Q_INVOKABLE bool outlineViewAcceptDrop(QMimeData *data, WFKNodePtr node, int childIndex);

    // Tasks dragged out of the table: they become the dragged tasks (kept
    // until the next drag out) and go as their object URIs, their
    // iCalendar files ("DesktopSingleVCalFile": 0 one file, else one per
    // task) and the list's name under "WABUIDTask". Nothing without tasks.
    std::unique_ptr<QMimeData> dragData(const QList<WBRKTodo *> &tasks);
    // What a receiver of "WABUIDTask" asks the list for.
    Q_INVOKABLE QVariantList draggedTasks() const;

    // Opens the tasks for editing by the rules of repeating and read-only
    // tasks (edit: with the selection).
    void editTasks(const QList<WBRKTodo *> &tasks);

    // Deletion of the given tasks (the list and the tasks of a contact);
    // nothing is saved here.
    WABTaskDeletion::Outcome removeTasks(const QList<WBRKTodo *> &tasks, WABTaskDeletion::Questions questions = {});
    // Who the user is among attendees (the "me" card unless set; tests).
    void setUserIdentityProvider(std::function<WABUserIdentity()> provider);
    WABUserIdentity userIdentity() const;

    // Status changes: the status is already stored in the task.
    int oldStatus() const;
    void setOldStatus(int status);
    WABTaskStatusChange::Result applyStatusOnTask(int status, WBRKTodo *task);
    // The status column's check box of `row` was clicked into `state`.
    void statusFromCheckActivated(int row, WABTaskStatusRules::CellState state);
    // The same for a task of another table (the tasks of a contact); the
    // task the details pane quick-edits is left alone.
    void statusFromCheck(WBRKTodo *task, WABTaskStatusRules::CellState state);
    // The completion command on the given tasks (the list's selection, the
    // tasks of a contact): an invitation is refused with the organizer-only
    // alert.
    void completeTasks(const QList<WBRKTodo *> &tasks);
    // The category becomes the primary one of each task (of the source of a
    // generated occurrence); the store is saved.
    void markWithCategory(const QString &categoryId, const QList<WBRKTodo *> &tasks);
    // Each task (the source of an occurrence not detached) becomes a
    // resource of the step of its project, and the project is saved; a
    // failed save is shown and logged, the resources stay added.
    bool addAsProjectResource(WABProjectStep *step, const QList<WBRKTodo *> &tasks);
    // A new priority for the task of `row` (-1 refuses) or of the pane.
    bool validatePriority(WBRKTodo *task, int priority);
    bool setPriorityOfRow(int row, int priority);
    // A left press on the status box of a task table (its columns those of
    // the task columns): an invitation's box tells that only the organizer
    // changes it; an enabled box steps to its next state through `activate`
    // (row, state). True when the press was the box's.
    static bool statusBoxPress(QTableView *table, QObject *watched, const QMouseEvent *press,
                               const QList<WBRKTodo *> &tasks,
                               const std::function<void(int, WABTaskStatusRules::CellState)> &activate);
    // A left press on the action button of an occurrence's title in a task
    // table (its columns those of the task columns): `open` gets the row.
    // True when the press was the button's.
    static bool titleButtonPress(QTableView *table, QObject *watched, const QMouseEvent *press,
                                 const QList<WBRKTodo *> &tasks, const std::function<void(int row)> &open);
    // A left press on the priority level of a task table (its columns those
    // of the task columns): `set` gets the row and the level under the
    // mouse; an invitation's tells that only the organizer changes it; the
    // task quick-edited in the details pane keeps its own. True when taken.
    static bool priorityPress(QTableView *table, QObject *watched, const QMouseEvent *press,
                              const QList<WBRKTodo *> &tasks, const WBRKTodo *quickEdited,
                              const std::function<void(int row, int priority)> &set);
    // A new priority for the task, asked about and saved as for a row.
    bool setPriorityOfTask(WBRKTodo *task, int priority);
    // The completion follow-up of a completed task (none by default).
    void setCompletionFollowUp(std::function<void(WBRKTodo *)> followUp);

    // The follow-up offered after a task was completed.
    WABTaskFollowUp::Result runCompletionFollowUp(WBRKTodo *task);

    // Menus. The actions pull-down holds the commands, the label menu
    // and the project menu; the two menus are filled and validated each
    // time they open.
    QMenu *categoryTaskMenu() const;
    QMenu *projectMenu() const;
    void categoryMenuNeedsUpdate();
    void projectMenuNeedsUpdate();
    WABTaskMenuValidation::ListState menuState() const;
    WABTaskMenuValidation::ItemState validateMenuItem(const WABTaskMenuValidation::MenuItem &item) const;
    // The commands the list and the calendar views pass on to the list, as
    // the menu bar validates them: Paste only while the clipboard holds
    // tasks (a paste of anything else does nothing); the others as the
    // views decide.
    Q_INVOKABLE bool validateMenuItem(QAction *item);
    // The menu bar's navigation items while the list is the module's shown
    // source: off in the All mode, named by the period otherwise.
    Q_INVOKABLE bool validateModuleMenuItem(QAction *item);

    // --- Document protocol ---------------------------------------------------------------
    // What the task windows and the details pane ask (a WCLKDocumentProtocol
    // answered by this list).
    QObject *documentDelegate() const;
    bool mayEditDocument(QObject *document);
    // A task may be changed unless subscribed or an invitation (refused with
    // an alert) or edited in a window other than `asker` (refused silently).
    bool mayEditTask(WBRKTodo *task, QObject *asker);
    // The month view's consent: the same rule, for the task shown.
    bool mayChangeInCalendar(QObject *record) override;
    void saveDocument(QObject *document) override;
    void closeRecurTodoWindows(QObject *document);
    // Closes the windows of the task's occurrences and makes them again for
    // the coming week and the period shown, its alarms scheduled at the new
    // dates; `fromShownPeriod` first sets the recurrence's reference date to
    // the end of that period.
    void expandTaskAgain(WBRKTodo *task, bool fromShownPeriod);
    void applyStatus(int status, QObject *task);
    // Return and Space in the list toggle the completion of the selected
    // tasks, unless the task quick edited in the details pane is among them.
    bool returnKeyPressedForTableView(WTKTableView *table) override;
    bool spaceKeyPressedForTableView(WTKTableView *table) override;

public Q_SLOTS:
    void addTaskButtonActivated(QObject *sender) override;
    void removeTaskButtonActivated(QObject *sender) override;
    void delete_(QObject *sender) override;
    void removeSelectedTasks();
    void edit(QObject *sender) override;
    void openInSeparateWindow(QObject *sender) override;
    void showParentTaskActivated(int row);
    void tableViewDoubleActivated();
    void completeTask(QObject *sender) override;
    void completedActivated();
    // The base sets the priority of the sender's tag; the store is saved.
    void changePriority(QObject *sender);
    // The sender's "representedObject" is a category (its unique id).
    void markTaskWithLabelActivated(QObject *sender) override;
    void markTasksWithCategory(const QString &categoryId);

    void applicationIsStarting() override;
    void applicationIsTerminating() override;
    // Shows the remembered lower tab, the first time the module is shown.
    void startTabViews();
    // Sent by the tasks module while the main window is resized: the
    // divider above the lower tabs holds still, and after it the list
    // keeps 200 points (a lower list gets them back, the divider held).
    void lockSplitViews();
    void unlockSplitViews();
    void searchActivated(QObject *sender);
    void search(const QString &text);
    void statusSegmentControlActivated(QObject *sender) override;
    void applyStatusFilter(int segment);
    void copy(QObject *sender) override;
    void paste(QObject *sender) override;
    void shouldApplyTasksPreferences(bool reload);

protected:
    // Drags over the task table.
    bool eventFilter(QObject *watched, QEvent *event) override;
    // A press on a row's enabled status box steps its status; true when it did.
    bool statusBoxPressed(QObject *watched, const QMouseEvent *press);
    // A left press on a row's priority level sets the level under the mouse
    // (an invitation's tells that only the organizer changes it; the task
    // the details pane quick-edits keeps its own); true when it was taken.
    bool priorityPressed(QObject *watched, const QMouseEvent *press);
    QString showDetailsViewKey() const override { return QStringLiteral("3.2_TaskLocalShowDetailsView"); }
    QString detailSizeIndexKey() const override { return QStringLiteral("3.6_TaskDetailSizeIndex"); }

private:
    // The parts reach what the pane's base keeps for its subclasses.
    friend class WABTaskCalendarChanges;
    friend class WABTaskListBox;
    friend class WABTaskPaneEditing;

    WABLocalSourceList::Kind sourceListKind();

    std::unique_ptr<WABTaskLocalControllerPrivate> d;
};
