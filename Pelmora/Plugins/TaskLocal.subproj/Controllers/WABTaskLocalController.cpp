#include "WABTaskLocalController.h"
#include "WABTaskLocalController_p.h"

#include "WABCalendarModuleController.h"
#include "WABRecordTabsPane.h"
#include "WABTaskCompletionFollowUp.h"
#include "WABTaskListFilters.h"
#include "WABTaskLocalFilterController.h"
#include "WABTaskLocalServices.h"
#include "WABTaskLocalWindowController.h"
#include "WABTaskRecords.h"
#include "WABTasksString.h"

#include "WABBrowserGroupView.h"
#include "WABListSearch.h"
#include "WBRKTodo.h"
#include "WBRKTodoGroup.h"
#include "WBRKTodoManager.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"

#include <QMutex>

namespace {

using platform::defaults;

void registerListDefaults()
{
    defaults().registerDefaults(
        {{WABTaskLocalController::columnsKey,
          QStringList{QStringLiteral("TASK_STATUS"), QStringLiteral("TASK_TYPEIMAGE"), QStringLiteral("TASK_WARNING"),
                      QStringLiteral("TASK_REMINDER"), QStringLiteral("TASK_RECURRENCE"), QStringLiteral("TASK_TITLE"),
                      QStringLiteral("TASK_TYPE"), QStringLiteral("TASK_PRIORITY"), QStringLiteral("TASK_DUEDATE"),
                      QStringLiteral("TASK_COMPLETEDDATE"), QStringLiteral("TASK_PERCENTCOMPLETE")}},
         {QStringLiteral("TaskCheckBoxButtonMode"), 2},
         {WABTaskLocalController::searchSyntaxKey, 1},
         {WABTaskLocalFilterController::showCategoriesKey, true},
         {WABTaskLocalFilterController::showAttendeesKey, true}});
}

QMutex sharedLock;
WABTaskLocalController *sharedList = nullptr;

} // namespace

WABTaskLocalControllerPrivate::WABTaskLocalControllerPrivate(WABTaskLocalController &pane, WABTaskLocalModel *model,
                                                             WABLocalSourceList::Kind sourceListKind)
    : model(model)
    , documentDelegate(std::make_unique<WABTaskLocalDocumentDelegate>(&pane))
    , sourceList(pane, std::move(sourceListKind))
    , fetch(pane)
    , list(pane)
    , box(pane)
    , menus(pane)
    , drops(pane)
    , status(pane)
    , calendars(pane, status)
    , editing(pane)
    , document(pane)
{
}

WABTaskLocalController *WABTaskLocalController::sharedInstance()
{
    QMutexLocker locker(&sharedLock);
    if (!sharedList)
        sharedList = new WABTaskLocalController(WABTaskLocalModel::sharedInstance());
    return sharedList;
}

WABTaskLocalController *WABTaskLocalController::madeInstance()
{
    QMutexLocker locker(&sharedLock);
    return sharedList;
}

WABTaskLocalController::WABTaskLocalController(WABTaskLocalModel *model, QObject *parent)
    : WABTaskBasicController(parent)
    , d(std::make_unique<WABTaskLocalControllerPrivate>(*this, model, sourceListKind()))
{
    registerListDefaults();
    setTodoManager(model ? model->todoManager() : nullptr);
    auto filter = std::make_unique<WABTaskLocalFilterController>();
    filter->setTaskModel(model);
    // The source rows are counted from sets of ids: the list is not sorted.
    filter->setFetchedTasksProvider([this] { return matchingTasks(); });
    setFilterController(std::move(filter));
    setupInterface();
    // The box names the list; its period joins the name after each fetch.
    if (WABBrowserGroupView *box = groupView())
        box->setTitle(WABTasksString("Tasks"));
    d->list.setUp();
    connect(localFilterController(), &WABTaskLocalFilterController::sourcePredicateChanged, this,
            [this] { d->sourceList.applySelectedSource(); });
    if (arrayController()) {
        arrayController()->setPropertiesToFetch(WABTaskListFetch::listedTaskAttributes(todoManager()));
        connect(arrayController(), &platform::ArrayController::arrangedObjectsChanged, this, [this] {
            d->sourceList.updateCountLine();
            updateListTitle();
        });
        connect(arrayController(), &platform::ArrayController::selectionChanged, this,
                [this] { d->sourceList.updateCountLine(); });
    }
    d->box.labelStatusSegments();
    d->box.setButtonToolTips();
    d->details = std::make_unique<WABTaskLocalDetailsViewController>(this);
    setDetailsViewController(d->details.get(), d->details->view());
    if (arrayController())
        connect(arrayController(), &platform::ArrayController::selectionChanged, this, [this] {
            QList<QObject *> selected;
            for (WBRKTodo *task : selectedTasks())
                selected << task;
            d->details->selectionChanged(selected);
        });
    d->tabs = std::make_unique<WABTaskTabsLink>(*this);
    d->menus.makeActionsMenu();
    d->box.makeProjectHeader();
}

WABTaskLocalController::~WABTaskLocalController()
{
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    // The pane deletes its own view; it goes before the view tree does, and
    // so do the lower tabs' controllers with their views.
    d->details.reset();
    d->tabs->release();
    destroyInterface();
}

WABLocalSourceList::Kind WABTaskLocalController::sourceListKind()
{
    WABLocalSourceList::Kind kind;
    kind.selectedSource = [this]() -> WBRKTodoGroup * { return localFilterController()->selectedSource(); };
    kind.sourceRows = [this] { return localFilterController()->sourceRows(); };
    kind.model = [this]() -> WABCalendarNavigationModel * { return d->model; };
    kind.statusPredicate = &WABTaskListFilters::statusPredicate;
    kind.countLine = &WABTaskListFilters::countLine;
    kind.statusFilterKey = statusFilterKey;
    kind.searchSyntaxKey = searchSyntaxKey;
    kind.searchCaseKey = searchCaseKey;
    kind.willFilter = [this](const platform::Predicate &predicate) { d->fetch.readAheadForFilter(predicate); };
    return kind;
}

WABTaskLocalModel *WABTaskLocalController::taskModel() const { return d->model; }
WABListHeaderView *WABTaskLocalController::projectHeader() const { return d->box.projectHeader(); }
WABRecordTabsPane *WABTaskLocalController::tabsPane() const { return d->tabs ? d->tabs->tabs() : nullptr; }
WABTaskLinksController *WABTaskLocalController::linksController() const { return d->tabs ? d->tabs->links() : nullptr; }
WABTaskAttachmentController *WABTaskLocalController::attachmentController() const
{
    return d->tabs ? d->tabs->attachments() : nullptr;
}
WABTaskInvitationController *WABTaskLocalController::invitationController() const
{
    return d->tabs ? d->tabs->invitations() : nullptr;
}
void WABTaskLocalController::startTabViews() { d->tabs->start(); }

void WABTaskLocalController::lockSplitViews()
{
    if (WABRecordTabsPane *tabs = tabsPane())
        tabs->lockSplitViews();
}

void WABTaskLocalController::unlockSplitViews()
{
    if (WABRecordTabsPane *tabs = tabsPane())
        tabs->unlockSplitViews(WABRecordTabs::listMinimumAfterResize);
}
WABTaskLocalDetailsViewController *WABTaskLocalController::localDetailsController() const { return d->details.get(); }
QObject *WABTaskLocalController::documentDelegate() const { return d->documentDelegate.get(); }

WABLocalInvitations *WABTaskLocalController::invitations()
{
    if (!d->invitations) {
        WABLocalInvitations::Context context;
        context.element = [this]() -> WBRKCalendarElement * {
            const QList<WBRKTodo *> selected = selectedTasks();
            return selected.isEmpty() ? nullptr : selected.last();
        };
        context.user = [this] { return userIdentity(); };
        context.save = [this] {
            if (WBRKTodoManager *store = todoManager())
                store->saveToArchive();
        };
        // The choices the details pane's attendee row offers.
        context.partStatuses = [this]() -> QObject * {
            return d->details ? d->details->partStatusArrayController() : nullptr;
        };
        d->invitations = std::make_unique<WABLocalInvitations>(WABLocalInvitations::Kind::Task, std::move(context));
    }
    return d->invitations.get();
}

WABTaskLocalFilterController *WABTaskLocalController::localFilterController() const
{
    return static_cast<WABTaskLocalFilterController *>(WABCalendarBrowser::filterController());
}

QObject *WABTaskLocalController::filterController() const { return localFilterController(); }
QObject *WABTaskLocalController::calendarStore() const { return todoManager(); }
void WABTaskLocalController::setNow(std::function<QDateTime()> now) { d->now = std::move(now); }
QDateTime WABTaskLocalController::now() const { return d->now ? d->now() : QDateTime::currentDateTime(); }
QWidget *WABTaskLocalController::filterView() const { return WABCalendarBrowser::filterView(); }
QWidget *WABTaskLocalController::mainView() const { return WABCalendarBrowser::mainView(); }
QString WABTaskLocalController::searchTextFieldPlaceHolderString() const { return WABTasksString("Search Tasks"); }

QList<WBRKTodo *> WABTaskLocalController::matchingTasks() const { return d->fetch.matchingTasks(); }
QList<WBRKTodo *> WABTaskLocalController::fetchedTasks() const { return d->fetch.fetchedTasks(); }

QList<WBRKTodo *> WABTaskLocalController::arrangedTasks() const
{
    return WABTaskRecords::tasksOf(arrangedObjects().value_or(QVariantList()));
}

QList<WBRKTodo *> WABTaskLocalController::selectedTasks() const
{
    return WABTaskRecords::tasksOf(selectedObjects().value_or(QVariantList()));
}

void WABTaskLocalController::applicationIsStarting()
{
    WABTaskBasicController::applicationIsStarting();
    WABTaskLocalFilterController *filter = localFilterController();
    filter->setupFilterNodes();
    d->list.applyStoredStatusAndSort();

    if (todoManager()) {
        platform::NotificationCenter::defaultCenter().addObserver(
            this, QStringLiteral("WABLabelChangedNotification"), nullptr,
            // A renamed, recoloured or deleted category shows in its row on
            // the next pass of the loop: a refresh inside the poster's own
            // change would read the store before the poster has saved it.
            [this](const platform::Notification &) { localFilterController()->scheduleRefresh(); });
        watchStore(todoManager()->managedObjectContext());
    }
    filter->applicationIsStarting();
    d->tabs->restoreHeight(tabsHeightKey);
    if (d->model)
        d->model->updateTaskPluginNode();
}

void WABTaskLocalController::applicationIsTerminating()
{
    d->tabs->storeAtQuit(tabsHeightKey);
    saveColumns();
    if (todoManager())
        todoManager()->saveToArchive();
    storeSortDescriptors();
}

// --- The list: columns, sort, box, fetch ------------------------------------------------------

QStringList WABTaskLocalController::shownColumns() const { return d->list.shownColumns(); }
void WABTaskLocalController::applySavedColumns() { d->list.applySavedColumns(); }
void WABTaskLocalController::saveColumns() const { d->list.saveColumns(); }
void WABTaskLocalController::sortByColumn(const QString &identifier) { d->list.sortByColumn(identifier); }
void WABTaskLocalController::storeSortDescriptors() { d->list.storeSortDescriptors(); }

std::optional<WABListHeaderView::Content> WABTaskLocalController::projectHeaderContent(const WBRKTodoGroup *source,
                                                                                      const WABProject *project)
{
    return WABTaskListBox::projectHeaderContent(source, project);
}

void WABTaskLocalController::updateHeaderView() { d->box.updateHeaderView(); }
void WABTaskLocalController::updateListTitle() { d->box.updateTitle(); }
void WABTaskLocalController::headerShowDetailsButtonActivated() { d->box.showProject(); }

void WABTaskLocalController::viewModeDidChange()
{
    WABTaskBasicController::viewModeDidChange();
    updateListTitle();
}

void WABTaskLocalController::arrayControllerContentDidChange(WABArrayController *controller,
                                                             const QVariantList &content)
{
    WABTaskBasicController::arrayControllerContentDidChange(controller, content);
    d->box.followMonthMode();
    localFilterController()->scheduleRefresh();
}

bool WABTaskLocalController::eventFilter(QObject *watched, QEvent *event)
{
    if (const std::optional<bool> taken = d->list.filter(watched, event))
        return *taken;
    return WABTaskBasicController::eventFilter(watched, event);
}

bool WABTaskLocalController::statusBoxPressed(QObject *watched, const QMouseEvent *press)
{
    return d->list.statusBoxPressed(watched, press);
}

bool WABTaskLocalController::priorityPressed(QObject *watched, const QMouseEvent *press)
{
    return d->list.priorityPressed(watched, press);
}

bool WABTaskLocalController::statusBoxPress(QTableView *table, QObject *watched, const QMouseEvent *press,
                                            const QList<WBRKTodo *> &tasks,
                                            const std::function<void(int, WABTaskStatusRules::CellState)> &activate)
{
    return WABTaskListTable::statusBoxPress(table, watched, press, tasks, activate);
}

bool WABTaskLocalController::titleButtonPress(QTableView *table, QObject *watched, const QMouseEvent *press,
                                              const QList<WBRKTodo *> &tasks, const std::function<void(int row)> &open)
{
    return WABTaskListTable::titleButtonPress(table, watched, press, tasks, open);
}

// --- Search and status segment ----------------------------------------------------------------

QString WABTaskLocalController::countLine() const { return d->sourceList.countLine(); }
QString WABTaskLocalController::lastResearch() const { return d->sourceList.lastSearch(); }
void WABTaskLocalController::searchActivated(QObject *sender) { search(WABListSearch::textOfSender(sender)); }
void WABTaskLocalController::search(const QString &text) { d->sourceList.search(text); }
void WABTaskLocalController::applyStatusFilter(int segment) { d->sourceList.applyStatusFilter(segment); }

void WABTaskLocalController::statusSegmentControlActivated(QObject *)
{
    applyStatusFilter(d->sourceList.shownStatusSegment());
}

void WABTaskLocalController::storeDidSave(const platform::ContextNotification &, SaveEffect)
{
    localFilterController()->scheduleRefresh();
    // A save may have emptied the main window's search field; the list's
    // search still filters it, so the field shows that search again.
    WABCalendarModuleController::showSearchOfPane(QStringLiteral("WABTaskController"), this, lastResearch());
    // The saved tasks may be the selected ones (an invitation answered, a
    // link or attachment added): the tabs under the list load the selection
    // again, as after a selection change.
    if (WABRecordTabsPane *tabs = tabsPane())
        tabs->selectionDidChange();
}

int WABTaskLocalController::numberOfHighPriorityTasksForCalendarDate(const QDateTime &date) const
{
    return WABTaskLocalServices::highPriorityTaskCount(todoManager(), date);
}

void WABTaskLocalController::shouldApplyTasksPreferences(bool reload)
{
    // The badge was built by the preference pane; the status boxes read the
    // status mode as they are drawn, so the list is drawn again.
    WABTaskBasicController::shouldApplyTasksPreferences(reload);
}

// --- The month view ---------------------------------------------------------------------------

void WABTaskLocalController::didEndEditing(QObject *item, const QString &newTitle)
{
    d->calendars.retitle(item, newTitle);
}

WBRKTodo *WABTaskLocalController::changeInCalendar(WBRKTodo *task, const std::function<void(WBRKTodo *)> &apply)
{
    return d->calendars.change(task, apply);
}

void WABTaskLocalController::moveItem(QObject *item, int tag) { d->calendars.moveItem(item, tag); }
void WABTaskLocalController::duplicateItem(QObject *item, int tag) { d->calendars.duplicateItem(item, tag); }

// --- Commands ---------------------------------------------------------------------------------

void WABTaskLocalController::copy(QObject *) { d->editing.copySelected(); }
void WABTaskLocalController::paste(QObject *) { d->editing.paste(); }

int WABTaskLocalController::insertTodosWithIcsStringRepresentations(const QStringList &texts,
                                                                     const QVariantList &categoryIds, bool)
{
    return insertTodos(texts, categoryIds.isEmpty() ? std::nullopt : std::optional<QVariantList>(categoryIds));
}

int WABTaskLocalController::insertTodos(const QStringList &texts, const std::optional<QVariantList> &categoryIds)
{
    return d->editing.insertTodos(texts, categoryIds);
}

WBRKTodo *WABTaskLocalController::quickEditedTask() const
{
    auto *details = qobject_cast<WABCalendarDetailsViewController *>(detailsViewController());
    if (!details || !details->isQuickEditing())
        return nullptr;
    return qobject_cast<WBRKTodo *>(details->editedOwner());
}

void WABTaskLocalController::setUserIdentityProvider(std::function<WABUserIdentity()> provider)
{
    d->userIdentity = std::move(provider);
}

WABUserIdentity WABTaskLocalController::userIdentity() const
{
    return d->userIdentity ? d->userIdentity() : WABUserIdentity::fromMeCard();
}

QVariantMap WABTaskLocalController::newTaskOptions() const { return d->editing.newTaskOptions(); }

WCLKTaskKeyNoteController *WABTaskLocalController::newTaskWithLinks(const QVariantList &records,
                                                                   const QVariantList &attendees)
{
    return d->editing.newTaskWithLinks(records, attendees);
}

void WABTaskLocalController::addTaskButtonActivated(QObject *)
{
    WABTaskLocalWindowController::sharedInstance()->editTaskWithOptions(nullptr, newTaskOptions());
}

WABTaskDeletion::Outcome WABTaskLocalController::removeTasks(const QList<WBRKTodo *> &tasks,
                                                             WABTaskDeletion::Questions questions)
{
    return d->editing.removeTasks(tasks, questions);
}

void WABTaskLocalController::removeSelectedTasks() { d->editing.removeSelectedTasks(); }
void WABTaskLocalController::removeTaskButtonActivated(QObject *) { removeSelectedTasks(); }
void WABTaskLocalController::delete_(QObject *) { removeSelectedTasks(); }
void WABTaskLocalController::edit(QObject *) { editTasks(selectedTasks()); }
void WABTaskLocalController::editTasks(const QList<WBRKTodo *> &tasks) { d->editing.editTasks(tasks); }
void WABTaskLocalController::openInSeparateWindow(QObject *) { d->editing.openSelected(); }
void WABTaskLocalController::showParentTaskActivated(int row) { d->editing.showParent(row); }
void WABTaskLocalController::tableViewDoubleActivated() { performDoubleAction(defaults().integerForKey(doubleActionKey)); }

void WABTaskLocalController::markTaskWithLabelActivated(QObject *sender)
{
    markTasksWithCategory(d->menus.categoryIdOfItem(sender));
}

void WABTaskLocalController::markTasksWithCategory(const QString &categoryId)
{
    markWithCategory(categoryId, selectedTasks());
}

void WABTaskLocalController::markWithCategory(const QString &categoryId, const QList<WBRKTodo *> &tasks)
{
    d->editing.markWithCategory(categoryId, tasks);
}

bool WABTaskLocalController::addAsProjectResource(WABProjectStep *step, const QList<WBRKTodo *> &tasks)
{
    return d->editing.addAsProjectResource(step, tasks);
}

// --- Status, completion and priority -----------------------------------------------------------

int WABTaskLocalController::oldStatus() const { return d->status.oldStatus(); }
void WABTaskLocalController::setOldStatus(int status) { d->status.setOldStatus(status); }

void WABTaskLocalController::setCompletionFollowUp(std::function<void(WBRKTodo *)> followUp)
{
    d->status.setCompletionFollowUp(std::move(followUp));
}

WABTaskStatusChange::Result WABTaskLocalController::applyStatusOnTask(int status, WBRKTodo *task)
{
    return d->status.applyStatusOnTask(status, task);
}

void WABTaskLocalController::applyStatus(int status, QObject *task)
{
    applyStatusOnTask(status, qobject_cast<WBRKTodo *>(task));
}

void WABTaskLocalController::statusFromCheckActivated(int row, WABTaskStatusRules::CellState state)
{
    d->status.statusFromCheckActivated(row, state);
}

void WABTaskLocalController::statusFromCheck(WBRKTodo *task, WABTaskStatusRules::CellState state)
{
    d->status.statusFromCheck(task, state);
}

void WABTaskLocalController::completedActivated() { completeTasks(selectedTasks()); }
void WABTaskLocalController::completeTasks(const QList<WBRKTodo *> &tasks) { d->status.completeTasks(tasks); }
void WABTaskLocalController::completeTask(QObject *) { completedActivated(); }

bool WABTaskLocalController::returnKeyPressedForTableView(WTKTableView *)
{
    d->status.completeSelectionByKey();
    return true;
}

bool WABTaskLocalController::spaceKeyPressedForTableView(WTKTableView *table)
{
    return returnKeyPressedForTableView(table);
}

bool WABTaskLocalController::validatePriority(WBRKTodo *task, int priority)
{
    return d->status.validatePriority(task, priority);
}

bool WABTaskLocalController::setPriorityOfRow(int row, int priority) { return d->status.setPriorityOfRow(row, priority); }
bool WABTaskLocalController::setPriorityOfTask(WBRKTodo *task, int priority) { return d->status.setPriorityOfTask(task, priority); }

bool WABTaskLocalController::priorityPress(QTableView *table, QObject *watched, const QMouseEvent *press,
                                           const QList<WBRKTodo *> &tasks, const WBRKTodo *quickEdited,
                                           const std::function<void(int row, int priority)> &set)
{
    return WABTaskListTable::priorityPress(table, watched, press, tasks, quickEdited, set);
}

void WABTaskLocalController::changePriority(QObject *sender)
{
    WABTaskBasicController::changePriority(sender);
    // Stored at once, even when nothing was selected.
    if (WBRKTodoManager *store = todoManager())
        store->saveToArchive();
}

WABTaskFollowUp::Result WABTaskLocalController::runCompletionFollowUp(WBRKTodo *task)
{
    return WABTaskCompletionFollowUp::run(todoManager(), task);
}

// --- Drops and drags --------------------------------------------------------------------------

bool WABTaskLocalController::acceptDrop(const QMimeData *data) { return d->drops.accept(data); }

void WABTaskLocalController::setDroppedTaskOpener(
    std::function<void(const QVariantList &records, const QVariantList &attendees)> opener)
{
    d->drops.setOpener(std::move(opener));
}

int WABTaskLocalController::copyDraggedTasksOfClass(const QString &className)
{
    return d->drops.copyDraggedTasksOfClass(className);
}

bool WABTaskLocalController::outlineViewValidateDrop(QMimeData *data, WFKNodePtr node, int childIndex) const
{
    return WABTaskListDrops::validateSourceDrop(data, node, childIndex);
}

bool WABTaskLocalController::outlineViewAcceptDrop(QMimeData *data, WFKNodePtr node, int childIndex)
{
    return d->drops.acceptSourceDrop(data, node, childIndex);
}

std::unique_ptr<QMimeData> WABTaskLocalController::dragData(const QList<WBRKTodo *> &tasks)
{
    return d->drops.dragData(tasks);
}

QVariantList WABTaskLocalController::draggedTasks() const { return d->drops.draggedTasks(); }

// --- Menus ------------------------------------------------------------------------------------

QMenu *WABTaskLocalController::categoryTaskMenu() const { return d->menus.categoryMenu(); }
QMenu *WABTaskLocalController::projectMenu() const { return d->menus.projectMenu(); }
void WABTaskLocalController::categoryMenuNeedsUpdate() { d->menus.categoryMenuNeedsUpdate(); }
void WABTaskLocalController::projectMenuNeedsUpdate() { d->menus.projectMenuNeedsUpdate(); }
WABTaskMenuValidation::ListState WABTaskLocalController::menuState() const { return d->menus.menuState(); }

WABTaskMenuValidation::ItemState WABTaskLocalController::validateMenuItem(
    const WABTaskMenuValidation::MenuItem &item) const
{
    return d->menus.validate(item);
}

bool WABTaskLocalController::validateMenuItem(QAction *item) { return d->menus.validateMenuItem(item); }
bool WABTaskLocalController::validateModuleMenuItem(QAction *item) { return d->menus.validateModuleMenuItem(item); }

// --- Document protocol ------------------------------------------------------------------------

bool WABTaskLocalController::mayEditDocument(QObject *document) { return d->document.mayEditDocument(document); }

bool WABTaskLocalController::mayChangeInCalendar(QObject *record)
{
    return mayEditTask(qobject_cast<WBRKTodo *>(record), nullptr);
}

bool WABTaskLocalController::mayEditTask(WBRKTodo *task, QObject *asker) { return d->document.mayEditTask(task, asker); }
void WABTaskLocalController::saveDocument(QObject *document) { d->document.saveDocument(document); }
void WABTaskLocalController::closeRecurTodoWindows(QObject *document) { d->document.closeRecurTodoWindows(document); }

void WABTaskLocalController::expandTaskAgain(WBRKTodo *task, bool fromShownPeriod)
{
    d->document.expandTaskAgain(task, fromShownPeriod);
}
