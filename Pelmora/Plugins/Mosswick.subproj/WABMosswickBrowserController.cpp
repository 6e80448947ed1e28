#include "WABMosswickBrowserController.h"

#include "WABSourceButtons.h"

#include "WABBrowserGroupView.h"
#include "WABRecordPasteboard.h"
#include "WABSHActionsMenu.h"

#include "platform/foundation/LiveObjects.h"

#include "WABMosswickColumns.h"
#include "WABTableColumnMenu.h"
#include "WABHeaderPictures.h"
#include "WABMosswickDetailsViewController.h"
#include "WABMosswickCommands.h"
#include "WABMosswickDefaults.h"
#include "WABMosswickFilterController.h"
#include "WABMosswickModel.h"
#include "WABMosswickRowDelegate.h"

#include "WABCategoryPanelController.h"
#include "WABMosswickTableModel.h"
#include "WABMosswickWindowController.h"
#include "WABSHCategoryController.h"
#include "WABSHIcs.h"

#include "WABApproximativeDateSortDescriptor.h"
#include "WABArrayController.h"
#include "WABColumnIdentifiers.h"
#include "WABEventListFilters.h"
#include "WABFilterPeriod.h"
#include "WABListSearch.h"
#include "WABMetalButton.h"
#include "WTKPopUpButton.h"
#include "WABMosswickTransfer.h"

#include "platform/foundation/Paths.h"
#include "WBRKAlarmCarrying.h"
#include "WBRKDate.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKRemoteTodoManager.h"
#include "WBRKTodo.h"
#include "WBRKTodoGroup.h"
#include "WTKEnhancedCalendarView.h"
#include "WTKFilterSegmentedControl.h"
#include "WTKMetalTextField.h"
#include "WABMosswickStrings.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/SortDescriptor.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ResponderChain.h"
#include "platform/ui/Alert.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QMenu>
#include <QIcon>
#include <QPixmap>
#include <QCoreApplication>
#include <QHeaderView>
#include <QTableView>

namespace {

using platform::defaults;

QList<WBRKTodo *> tasksOf(const QVariantList &values)
{
    QList<WBRKTodo *> tasks;
    for (const QVariant &value : values)
        if (auto *task = qobject_cast<WBRKTodo *>(value.value<QObject *>()))
            tasks << task;
    return tasks;
}

// Copying or importing occurrences takes only them, not their series:
// the user says so first. False when cancelled.
bool mayCopyOccurrences(const QList<WBRKTodo *> &tasks, QWidget *parent)
{
    if (std::none_of(tasks.begin(), tasks.end(), [](WBRKTodo *task) { return task->isRecurrence(); }))
        return true;
    platform::AlertRequest request;
    request.messageText = mosswickText("Copy tasks");
    request.informativeText = mosswickText("Some of the selected tasks are occurrences of repeating tasks.  Pelmora will "
                                           "copy only these occurrences.");
    request.buttons = {mosswickText("Copy these tasks"), mosswickText("Cancel")};
    return platform::Alert::run(request, parent).button == 0;
}

const QString kSearchSyntaxTag = QStringLiteral("WABTaskControllerSearchFieldSyntaxTag");
const QString kSearchIsCaseSensitive = QStringLiteral("WABTaskControllerSearchFieldIsCaseSensitive");

} // namespace

WABMosswickBrowserController::WABMosswickBrowserController(QObject *parent)
    : WABTaskBasicController(parent)
{
    auto filter = std::make_unique<WABMosswickFilterController>();
    filter->setFetchedTasksProvider([this] {
        QList<WBRKTodo *> tasks;
        for (QObject *object : recordsMatchingFetchPredicate())
            if (auto *task = qobject_cast<WBRKTodo *>(object))
                tasks << task;
        std::sort(tasks.begin(), tasks.end(), [](WBRKTodo *a, WBRKTodo *b) { return a->uniqueId() < b->uniqueId(); });
        return tasks;
    });
    filter->setRefController(this);
    setFilterController(std::move(filter));
    setupInterface();
    if (QTableView *table = tableView(); table && arrayController()) {
        // Every column is in the model; the header hides those not shown.
        m_tableModel = new WABMosswickTableModel(arrayController(), WABMosswickColumns::identifiers(), table);
        m_tableModel->setLabelColor([this](const WBRKTodo *task) { return labelColor(task); });
        m_tableModel->setTaskState([this](const WBRKTodo *task) { return taskState(task); });
        m_tableModel->setEditHandler([this](WBRKTodo *task, const QString &column, const QVariant &value) {
            return column == TASK_STATUS ? setStatusOfTask(task, value.toInt()) : setPriorityOfTask(task, value.toInt());
        });
        m_tableModel->setLook(WABMosswickTableModel::Look::fromUserDefaults());
        // Rows dragged out become iCalendar files of our cache folder.
        m_tableModel->setDragData([this](const QList<WBRKTodo *> &tasks) -> QMimeData * {
            const QString base = platform::paths::privateTemporaryFolder();
            if (!todoManager() || base.isEmpty())
                return nullptr;
            m_draggedTasks = platform::guardedObjects(tasks);
            return WABMosswickTransfer::dragMimeData(tasks, base + QStringLiteral("/Pelmora/icsCache"),
                                                     defaults().integerForKey(QStringLiteral("DesktopSingleVCalFile")) != 0);
        });
        table->setModel(m_tableModel);
        table->setItemDelegate(new WABMosswickRowDelegate(m_tableModel->columns(), table));
        // The button of an occurrence's title shows its source in a card.
        WABSourceButtons::watch(
            table, [model = m_tableModel](int column) { return model->columns().value(column); },
            [model = m_tableModel](int row) -> WBRKCalendarElement * { return model->taskAt(row); },
            [this](WBRKCalendarElement *source) { showParentTask(qobject_cast<WBRKTodo *>(source)); }, TASK_TITLE);
        table->setDragEnabled(true);
        table->setDragDropMode(QAbstractItemView::DragOnly);
        m_tableModel->followSelection(table->selectionModel());
        // The browser base draws the lines between the columns and shows
        // the vertical scroller; no horizontal grid lines.
        table->setShowGrid(false);
        table->verticalHeader()->hide();
        table->setSelectionBehavior(QAbstractItemView::SelectRows);
        table->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
        // A double click on a cell edited in place edits the cell only.
        connect(table, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
            if (!index.isValid() || (m_tableModel->flags(index) & Qt::ItemIsEditable))
                return;
            tableViewDoubleActivated(m_tableModel->taskAt(index.row()));
        });
        arrangeColumns();
        // The header's corner menu shows and hides columns; "Reset To
        // Default" leaves out the columns not shown at first use.
        WABTableColumnMenu::install(table, m_tableModel->columns(), {}, WABMosswickColumns::resetToDefaults,
                                    [this] { storeColumns(); });
        // The flag columns' headers show their pictures, as the own tasks'.
        WABHeaderPictures::apply(table, m_tableModel->columns(), WABHeaderPictures::taskColumnPicture);
    }
    if (statusSegmentControl()) {
        const QVariant stored = defaults().objectForKey(WABMosswickDefaults::statusFilterIndex);
        const int segment = stored.isValid() ? int(defaults().integerForKey(WABMosswickDefaults::statusFilterIndex)) : 0;
        statusSegmentControl()->setSelectedSegment(segment >= 0 && segment <= 4 ? segment : 0);
    }
    m_details = std::make_unique<WABMosswickDetailsViewController>();
    m_details->setEditable([this](WBRKTodo *task) { return !taskState(task).readOnly(); });
    m_details->setPublishing([this](WBRKTodo *task) {
        // A card editing the task keeps it: the card comes forward and its
        // save sends the task, the pane's change is not sent on its own.
        if (bringEditingCardForward(task))
            return false;
        publish({task});
        return m_publishing.changed != nullptr;
    });
    m_details->setPeerCategories([this]() -> WABSHCategoryController * { return m_model ? m_model->categoryController() : nullptr; });
    m_details->setSourceEditor([this](WBRKTodo *source) {
        if (WABMosswickWindowController *windows = m_publishing.windows ? m_publishing.windows() : nullptr)
            windows->editTask(source);
    });
    m_details->setPriorityValidation([this](WBRKTodo *task, int priority) {
        return !bringEditingCardForward(task) && givePriorityToOccurrences(task, priority);
    });
    m_details->setEditedInCard([this](WBRKTodo *task) { return bringEditingCardForward(task); });
    m_details->setSourceViewer([this](WBRKTodo *source) {
        if (WABMosswickWindowController *windows = m_publishing.windows ? m_publishing.windows() : nullptr)
            windows->openTask(source);
    });
    setDetailsViewController(m_details.get(), m_details->taskView());
    connect(mosswickFilterController(), &WABMosswickFilterController::groupPredicateChanged, this,
            &WABMosswickBrowserController::applySelectedGroup);
    if (arrayController()) {
        // Due dates a minute apart on one day sort as equal, as in the own tasks list.
        arrayController()->setKeyOrder(
            QStringLiteral("due"), WABApproximativeDateSortDescriptor::keyOrder(
                                       QStringLiteral("due"), WABApproximativeDateSortDescriptor::dueDateThreshold));
        const QList<platform::SortDescriptor> stored
            = WABMosswickColumns::sortDescriptors(defaults().objectForKey(WABMosswickDefaults::tableViewDescriptors));
        arrayController()->setSortDescriptors(stored.isEmpty() ? WABMosswickColumns::defaultSortDescriptors() : stored);
        connect(arrayController(), &platform::ArrayController::selectionChanged, this,
                &WABMosswickBrowserController::showSelectionInDetails);
        // Fast moves through the rows update the buttons once, after the
        // last of them.
        m_selectionTimer.setSingleShot(true);
        m_selectionTimer.setInterval(selectionDelayMs);
        connect(&m_selectionTimer, &QTimer::timeout, this, &WABMosswickBrowserController::updateButtons);
        connect(arrayController(), &platform::ArrayController::selectionChanged, &m_selectionTimer,
                qOverload<>(&QTimer::start));
        connect(arrayController(), &platform::ArrayController::selectionChanged, this,
                &WABMosswickBrowserController::updateStatusLine);
        connect(arrayController(), &platform::ArrayController::arrangedObjectsChanged, this,
                &WABMosswickBrowserController::updateStatusLine);
    }
    updateButtons();
    updateStatusLine();
}

WABMosswickBrowserController::~WABMosswickBrowserController()
{
    m_details.reset();
    destroyInterface();
}

WABMosswickFilterController *WABMosswickBrowserController::mosswickFilterController() const
{
    return static_cast<WABMosswickFilterController *>(filterController());
}

QList<std::pair<QString, int>> WABMosswickBrowserController::statusSegments() const
{
    // The base's six without "Not Started": a peer's tasks filter on the
    // statuses a change set can carry.
    const auto text = [](const char *key) { return QCoreApplication::translate("TasksStrings", key); };
    return {{text("All"), 40}, {text("Uncompleted"), 90}, {text("In Process"), 70}, {text("Completed"), 70},
            {text("Cancelled"), 70}};
}

void WABMosswickBrowserController::arrangeColumns()
{
    const QList<WABMosswickColumns::Shown> shown = WABMosswickColumns::arrange(
        defaults().objectForKey(WABMosswickDefaults::tableViewColumns),
        defaults().objectForKey(WABMosswickDefaults::tableViewColumnsSize));
    WABTableColumns::applyShown(tableView()->horizontalHeader(), WABMosswickColumns::all(), m_tableModel->columns(), shown);
}

QStringList WABMosswickBrowserController::shownColumns() const
{
    QStringList shown;
    if (m_tableModel)
        for (const QVariant &identifier : WABTableColumns::storedShownLayout(tableView()->horizontalHeader(), m_tableModel->columns()).first)
            shown << identifier.toString();
    return shown;
}

void WABMosswickBrowserController::storeColumns()
{
    if (!m_tableModel)
        return;
    const auto [identifiers, widths] = WABTableColumns::storedShownLayout(tableView()->horizontalHeader(), m_tableModel->columns());
    defaults().setObject(identifiers, WABMosswickDefaults::tableViewColumns);
    defaults().setObject(widths, WABMosswickDefaults::tableViewColumnsSize);
}

void WABMosswickBrowserController::applicationIsTerminating()
{
    if (!m_tableModel)
        return;
    storeColumns();
    if (arrayController() && !arrayController()->sortDescriptors().isEmpty())
        defaults().setObject(WABMosswickColumns::storedSortDescriptors(arrayController()->sortDescriptors()),
                             WABMosswickDefaults::tableViewDescriptors);
}

void WABMosswickBrowserController::applicationIsStarting()
{
    WABTaskBasicController::applicationIsStarting();
    mosswickFilterController()->applicationIsStarting();
}

void WABMosswickBrowserController::showPeer(WABMosswickModel *model, bool tasksArrived, bool editable)
{
    m_model = model;
    m_tasksArrived = tasksArrived && model;
    m_editable = m_tasksArrived && editable;
    WBRKRemoteTodoManager *store = m_tasksArrived ? model->todoManager() : nullptr;
    setTodoManager(store);
    m_details->setTodoManager(store);
    setSelectedObjects({});
    // The tasks of a store no longer shown are let go at once: that store
    // may be about to go.
    if (store)
        arrayController()->setManagedObjectContext(store->managedObjectContext());
    else
        arrayController()->forgetContent();
    m_filterApplied = false;
    mosswickFilterController()->setupTaskFilterNodesWithModel(m_tasksArrived ? model : nullptr);
    if (m_tasksArrived) {
        mosswickFilterController()->calendarPeriodModeDidChange(navigationCalendar()->activateMode());
        applyStatusFilter(statusSegmentControl() ? int(statusSegmentControl()->selectedSegment()) : 0);
        fullReload();
    } else {
        arrayController()->setFetchPredicate(platform::Predicate::falsePredicate());
        fetch();
    }
    m_tableModel->refreshRows();
    updateButtons();
    updateStatusLine();
}

QList<WBRKTodo *> WABMosswickBrowserController::arrangedTasks() const
{
    return tasksOf(arrangedObjects().value_or(QVariantList()));
}

QList<WBRKTodo *> WABMosswickBrowserController::selectedTasks() const
{
    return tasksOf(selectedObjects().value_or(QVariantList()));
}

QColor WABMosswickBrowserController::labelColor(const WBRKTodo *task) const
{
    if (!task || !m_model)
        return {};
    const QString id = task->primaryCategoryId();
    if (id.isEmpty() || id == QLatin1String("0"))
        return {};
    for (const WABSHCategoryController::Category &category : m_model->categoryController()->categories())
        if (category.uniqueId() == id)
            return category.color();
    return {};
}

QString WABMosswickBrowserController::quickEditedTaskId() const
{
    if (!m_details || !m_details->isQuickEditing())
        return {};
    const auto *edited = qobject_cast<const WBRKCalendarElement *>(m_details->editedOwner());
    return edited ? edited->uniqueId() : QString();
}

WABMosswickRows::TaskState WABMosswickBrowserController::taskState(const WBRKTodo *task) const
{
    WABMosswickRows::TaskState state;
    if (!task)
        return state;
    // Only the tasks of the shown peer's store are that peer's.
    const bool ours = m_model && m_model->hasTodoManager() && task->managedObjectContext()
        && task->managedObjectContext() == m_model->todoManager()->managedObjectContext();
    state.hasContext = task->managedObjectContext() != nullptr;
    state.peerLoaded = ours && m_tasksArrived;
    state.peerEditable = state.peerLoaded && m_editable;
    const QString quick = quickEditedTaskId();
    state.quickEdited = !quick.isEmpty() && quick == task->uniqueId();
    state.invitation = task->isInvitation();
    state.occurrence = task->isRecurrence();
    state.detached = task->isIcsDetached();
    return state;
}

QString WABMosswickBrowserController::statusLine() const
{
    return searchFoundTextField() ? searchFoundTextField()->stringValue() : QString();
}

void WABMosswickBrowserController::updateStatusLine()
{
    if (!searchFoundTextField() || !arrayController())
        return;
    WBRKTodoGroup *group = mosswickFilterController()->selectedGroup();
    const bool searching = group && !group->search().isEmpty();
    searchFoundTextField()->setStringValue(WABMosswickCommands::statusLineText(
        int(selectedTasks().size()), int(arrangedTasks().size()), searching));
}

QString WABMosswickBrowserController::boxTitle() const
{
    const QString title = mosswickText("Shared Tasks");
    auto *filter = mosswickFilterController();
    const std::optional<WABDateBounds> bounds = filter->filteredDatesBounds();
    if (!bounds || !bounds->first.isValid() || !bounds->second.isValid())
        return title;
    return WABPeriodTitle(title, filter->calendarView()->activateMode(), bounds);
}

void WABMosswickBrowserController::updateButtons()
{
    if (addButton())
        addButton()->setEnabled(m_editable);
    // The remove and import buttons follow the add button while tasks are
    // selected: a peer that allows no editing has its tasks imported
    // through the actions menu only.
    const bool selectionActs = m_editable && !selectedTasks().isEmpty();
    if (removeButton())
        removeButton()->setEnabled(selectionActs);
    if (m_insertInLocalTasksButton)
        m_insertInLocalTasksButton->setEnabled(selectionActs);
}

void WABMosswickBrowserController::addCustomButtons()
{
    QWidget *bar = addButton() ? addButton()->parentWidget() : nullptr;
    if (!bar)
        return;
    // The bar's buttons speak as the tasks module's.
    const auto tasksText = [](const char *text) { return QCoreApplication::translate("TasksStrings", text); };
    addButton()->setToolTip(tasksText("Add Task"));
    if (removeButton())
        removeButton()->setToolTip(tasksText("Remove Task"));
    if (actionsButton())
        actionsButton()->setToolTip(tasksText("Actions on Tasks"));
    m_insertInLocalTasksButton = WABMetalButton::importMetalButton().release();
    m_insertInLocalTasksButton->setObjectName(QStringLiteral("insertInLocalTasksButton"));
    m_insertInLocalTasksButton->setParent(bar);
    m_insertInLocalTasksButton->move(m_insertInLocalTasksButton->x(), 2);
    m_insertInLocalTasksButton->setEnabled(false);
    m_insertInLocalTasksButton->setToolTip(mosswickText("Import Selected Tasks in your Local Tasks"));
    connect(m_insertInLocalTasksButton, &QAbstractButton::clicked, this, [this] { insertSelectedTasksInLocalTasks(); });
    installActionsMenu();
}

QString WABMosswickBrowserController::searchTextFieldPlaceHolderString() const
{
    return mosswickText("Search Shared Tasks");
}

QString WABMosswickBrowserController::lastResearch() const
{
    WBRKTodoGroup *group = mosswickFilterController()->selectedGroup();
    return group ? group->search() : QString();
}

void WABMosswickBrowserController::arrayControllerContentDidChange(WABArrayController *controller,
                                                                   const QVariantList &content)
{
    WABTaskBasicController::arrayControllerContentDidChange(controller, content);
    mosswickFilterController()->scheduleRefresh();
    // A fetch follows each change of the period shown, which the title names.
    viewModeDidChange();
}

void WABMosswickBrowserController::viewModeDidChange()
{
    if (WABBrowserGroupView *box = groupView())
        box->setTitle(boxTitle());
}

void WABMosswickBrowserController::applySelectedGroup()
{
    WBRKTodoGroup *group = mosswickFilterController()->selectedGroup();
    const platform::Predicate predicate = group ? group->predicate() : platform::Predicate();
    // Every rebuild of the groups reports the selection again: the tasks
    // are filtered again only for a new predicate.
    const QString format = predicate.predicateFormat();
    if (format != m_appliedFilter || !m_filterApplied) {
        m_appliedFilter = format;
        m_filterApplied = true;
        arrayController()->setFilterPredicate(predicate);
    }
    updateStatusLine();
}

void WABMosswickBrowserController::searchActivated(QObject *sender)
{
    search(WABListSearch::textOfSender(sender));
}

void WABMosswickBrowserController::search(const QString &text)
{
    WBRKTodoGroup *group = mosswickFilterController()->selectedGroup();
    if (!group)
        return;
    const QString normalized = WABListSearch::applyToSource(group, text, int(defaults().integerForKey(kSearchSyntaxTag)),
                                                            defaults().boolForKey(kSearchIsCaseSensitive));
    if (m_model)
        m_model->setLastSearch(normalized);
    mosswickFilterController()->filterTableView()->viewport()->update();
    applySelectedGroup();
}

void WABMosswickBrowserController::statusSegmentControlActivated(QObject *)
{
    applyStatusFilter(statusSegmentControl() ? int(statusSegmentControl()->selectedSegment()) : 0);
}

void WABMosswickBrowserController::applyStatusFilter(int segment)
{
    defaults().setInteger(segment, WABMosswickDefaults::statusFilterIndex);
    const platform::Predicate predicate = WABMosswickRows::statusPredicate(segment);
    for (WBRKTodoGroup *group : mosswickFilterController()->groups())
        group->setStatusPredicate(predicate);
    m_filterApplied = false;
    applySelectedGroup();
}

void WABMosswickBrowserController::showSelectionInDetails()
{
    QList<QObject *> selected;
    for (WBRKTodo *task : selectedTasks())
        selected << task;
    m_details->selectionChanged(selected);
}

void WABMosswickBrowserController::publish(const QList<WBRKTodo *> &tasks)
{
    if (m_publishing.changed && !tasks.isEmpty())
        m_publishing.changed(tasks);
}

bool WABMosswickBrowserController::setStatusOfTask(WBRKTodo *task, int status)
{
    const WABMosswickRows::TaskState state = taskState(task);
    if (!task || state.quickEdited || state.readOnly() || !WABMosswickRows::checkBoxEnabled(state))
        return false;
    task->setStatus(status);
    task->setCompletedDate(status == WABMosswickCommands::Completed ? QDateTime::currentDateTime() : QDateTime());
    // A detached occurrence is a task of its own and goes to the owner like
    // any other; only a generated one (whose box never takes a click) would
    // be remade from its source.
    if (!state.occurrence || state.detached)
        publish({task});
    return true;
}

bool WABMosswickBrowserController::setPriorityOfTask(WBRKTodo *task, int priority)
{
    if (!task || !WABMosswickRows::shouldEditColumn(taskState(task), TASK_PRIORITY))
        return false;
    // A card editing the task keeps it: the card comes forward instead.
    if (bringEditingCardForward(task))
        return false;
    const int value = qBound(0, priority, 5);
    if (task->isRecurrence() && !task->isIcsDetached())
        return changeOccurrence(task, [value](WBRKTodo *target) {
            for (WBRKTodo *other : target->occurences() + target->recurtodos())
                other->setPriority(value);
            target->setPriority(value);
        });
    if (!givePriorityToOccurrences(task, value))
        return false;
    task->setPriority(value);
    publish({task});
    return true;
}

bool WABMosswickBrowserController::setTypeOfTask(WBRKTodo *task, const QString &type)
{
    const WABMosswickRows::TaskState state = taskState(task);
    if (!task || state.quickEdited || state.readOnly() || (state.occurrence && !state.detached))
        return false;
    task->setType(type);
    publish({task});
    return true;
}

bool WABMosswickBrowserController::bringEditingCardForward(WBRKTodo *task)
{
    WABMosswickWindowController *windows = m_publishing.windows ? m_publishing.windows() : nullptr;
    if (!task || !windows || !windows->isEdited(task))
        return false;
    windows->editTask(task);
    return true;
}

bool WABMosswickBrowserController::givePriorityToOccurrences(WBRKTodo *task, int priority)
{
    // A repeating task: its occurrences change with it, after asking.
    const bool repeats = task && !task->isRecurrence() && !task->recurrence().isEmpty()
        && task->recurrence() != QLatin1String("FREQ=NONE");
    if (!repeats)
        return true;
    platform::AlertRequest question;
    question.messageText = mosswickText("Changing a task \"source\" of occurrences");
    question.informativeText = mosswickText("You are going to modify a task which is a source of occurrences. "
                                            "Every changes you made will be applied to occurences.");
    question.buttons = {mosswickText("OK"), mosswickText("Cancel")};
    if (platform::Alert::run(question, tableView()).button != 0)
        return false;
    const int value = qBound(0, priority, 5);
    for (WBRKTodo *occurrence : task->occurences() + task->recurtodos())
        occurrence->setPriority(value);
    return true;
}

void WABMosswickBrowserController::completeFromKeys()
{
    // Nothing while the details pane edits one of them.
    const QString quick = quickEditedTaskId();
    for (WBRKTodo *task : selectedTasks())
        if (!quick.isEmpty() && task->uniqueId() == quick)
            return;
    completeSelectedTasks();
}

int WABMosswickBrowserController::completeSelectedTasks()
{
    const bool threeState = defaults().integerForKey(WABMosswickDefaults::taskStatusMode) != 0;
    QList<WBRKTodo *> changed;
    for (WBRKTodo *task : selectedTasks()) {
        const WABMosswickRows::TaskState state = taskState(task);
        // A peer that allows no editing keeps its tasks as they are.
        if (state.invitation || (state.occurrence && !state.detached) || !state.editableHere()) {
            QApplication::beep();
            continue;
        }
        WABMosswickCommands::applyNextCompletion(task, threeState);
        changed << task;
    }
    publish(changed);
    if (m_tableModel)
        m_tableModel->refreshRows();
    return int(changed.size());
}

bool WABMosswickBrowserController::removeSelectedTasks()
{
    const QList<WBRKTodo *> tasks = selectedTasks();
    if (!m_editable || !todoManager() || !m_publishing.send || tasks.isEmpty())
        return false;
    // A task being edited is not deleted under the details pane's hands; a
    // card editing one only earns a beep: its task still goes.
    const QString quick = quickEditedTaskId();
    WABMosswickWindowController *windows = m_publishing.windows ? m_publishing.windows() : nullptr;
    for (WBRKTodo *task : tasks) {
        if (windows && windows->isEdited(task))
            QApplication::beep();
        if (!quick.isEmpty() && task->uniqueId() == quick) {
            platform::AlertRequest refused;
            refused.messageText = mosswickText("The task is being edited.");
            refused.informativeText = mosswickText("Finish editing it in the details view before deleting it.");
            platform::Alert::run(refused, tableView());
            return false;
        }
    }
    platform::AlertRequest question;
    question.messageText = tasks.size() == 1
        ? mosswickText("Do you really want to delete the selected task?")
        : mosswickText("Do you really want to delete the selected tasks?");
    question.informativeText = mosswickText("They are deleted from the tasks of their owner.");
    question.buttons = {mosswickText("Delete"), mosswickText("Cancel")};
    if (platform::Alert::run(question, tableView()).button != 0)
        return false;
    QStringList deleted;
    QStringList modified;
    WBRKManagedObjectContext *context = todoManager()->managedObjectContext();
    for (WBRKTodo *task : tasks) {
        WBRKTodo *series = task->isRecurrence() && !task->isIcsDetached() ? task->todo() : nullptr;
        if (!series) {
            deleted << task->uniqueId();
            continue;
        }
        // An occurrence goes as an excluded date of its series.
        auto *excluded = context->insertNewObject<WBRKDate>(QStringLiteral("ExDate"));
        context->assignObjectToPersistentStore(excluded, todoManager()->primaryStore());
        excluded->setDate(task->recurrenceId());
        series->addExdatesObject(excluded);
        const QString text = WABSHIcs::alarmsMadeDisplay(series->icsStringRepresentation());
        if (text.isEmpty())
            platform::log(QStringLiteral("WABMosswickController,removeSelectedTasks updated todo:%1 icsStringRepresentation is nil!")
                              .arg(series->uniqueId()));
        else if (!modified.contains(text))
            modified << text;
    }
    if (!m_publishing.send({}, modified, deleted)) {
        platform::log(QStringLiteral("WABMosswickController, removeSelectedTasks the selected tasks can not be deleted from any peer because their attached peer is unknown!"));
        return false;
    }
    return true;
}

void WABMosswickBrowserController::addTaskButtonActivated(QObject *)
{
    // A card for the new task; its save sends it to the owner. The status
    // segment shown gives its status.
    if (!m_editable || !m_publishing.newTaskWindow)
        return;
    const int segment = statusSegmentControl() ? int(statusSegmentControl()->selectedSegment()) : 0;
    m_publishing.newTaskWindow(WABMosswickRows::newTaskStatus(segment));
}

void WABMosswickBrowserController::showParentTask(WBRKTodo *source)
{
    WABMosswickWindowController *windows = m_publishing.windows ? m_publishing.windows() : nullptr;
    if (source && windows)
        windows->openTask(source);
}

void WABMosswickBrowserController::openSelectedTasks()
{
    if (WABMosswickWindowController *windows = m_publishing.windows ? m_publishing.windows() : nullptr)
        windows->openTasks(selectedTasks());
}

int WABMosswickBrowserController::editSelectedTasks()
{
    WABMosswickWindowController *windows = m_publishing.windows ? m_publishing.windows() : nullptr;
    if (!windows)
        return 0;
    if (!m_editable) {
        openSelectedTasks();
        return 0;
    }
    int opened = 0;
    const QString quick = quickEditedTaskId();
    for (WBRKTodo *task : selectedTasks()) {
        if (task->isInvitation()) {
            platform::AlertRequest refused;
            refused.messageText = mosswickText("You were invited to this task");
            refused.informativeText = mosswickText("Only the organizer person can modify this task.");
            refused.buttons = {mosswickText("OK")};
            platform::Alert::run(refused, tableView());
            continue;
        }
        if (task->isRecurrence() && !task->isIcsDetached()) {
            if (!quick.isEmpty() && quick == task->uniqueId()) {
                // The details pane edits it: the command ends here.
                QApplication::beep();
                platform::AlertRequest busy;
                busy.messageText = mosswickText("Occurence being quickEdited!");
                busy.informativeText = mosswickText("The occurence you are going to open/edit is already edited in the Details View.\n"
                                                    "Please edit in the details view or finish the editing before opening the task in a separate window.");
                platform::Alert::run(busy, tableView());
                return opened;
            }
            platform::AlertRequest question;
            question.messageText = mosswickText("Editing a recurring task");
            question.informativeText = mosswickText("Do you want to edit the task occurrence or the source of this task "
                                                    "occurence?\nSource changes will be applied to all occurences.");
            question.buttons = {mosswickText("Edit this occurence"), mosswickText("Cancel"), mosswickText("Edit the source")};
            const int answer = platform::Alert::run(question, tableView()).button;
            if (answer == 2) {
                if (task->todo() && windows->editTask(task->todo()))
                    ++opened;
                continue;
            }
            if (answer != 0)
                continue;
            // The occurrence becomes a task of its own before it is edited.
            windows->forceClosingWindowFor(task);
            WBRKTodo *detached = todoManager() ? todoManager()->detachFromSource(task) : nullptr;
            if (!detached)
                continue;
            todoManager()->managedObjectContext()->deleteObject(task);
            todoManager()->managedObjectContext()->processPendingChanges();
            task = detached;
        }
        if (windows->editTask(task))
            ++opened;
    }
    return opened;
}

void WABMosswickBrowserController::tableViewDoubleActivated(WBRKTodo *clicked)
{
    if (!clicked || !taskState(clicked).peerEditable)
        return;
    switch (defaults().integerForKey(QStringLiteral("TaskDoubleActionIndex"))) {
    case 0:
        editSelectedTasks();
        break;
    case 1:
        openSelectedTasks();
        break;
    case 2:
        quickEdit(nullptr);
        break;
    default:
        break;
    }
}

bool WABMosswickBrowserController::copySelectedTasks()
{
    const QList<WBRKTodo *> tasks = selectedTasks();
    if (tasks.isEmpty() || !mayCopyOccurrences(tasks, tableView()))
        return false;
    QApplication::clipboard()->setMimeData(WABRecordPasteboard::mimeDataFor(tasks, icsPasteboardType));
    return true;
}

bool WABMosswickBrowserController::clipboardHoldsTasks()
{
    const QMimeData *data = QApplication::clipboard()->mimeData();
    return data && data->hasFormat(icsPasteboardType);
}

bool WABMosswickBrowserController::pasteTasks()
{
    if (!m_editable || !m_publishing.paste) {
        QApplication::beep();
        return false;
    }
    if (!clipboardHoldsTasks())
        return false;
    // Read as the local tasks read it: a list not of the form copied tasks
    // travel in, or past the pasteboard's limits, pastes nothing.
    const std::optional<WABRecordPasteboard::Lists> lists =
        WABRecordPasteboard::read(QApplication::clipboard()->mimeData(), icsPasteboardType);
    const QStringList texts = lists ? lists->icsTexts : QStringList();
    if (texts.isEmpty() || !m_publishing.paste(texts))
        return false;
    fullReload();
    return true;
}

int WABMosswickBrowserController::insertSelectedTasksInLocalTasks()
{
    const QList<WBRKTodo *> tasks = selectedTasks();
    QObject *localTasks = platform::ClassRegistry::sharedInstance(QStringLiteral("WABTaskLocalController"));
    if (tasks.isEmpty() || !localTasks || !mayCopyOccurrences(tasks, tableView()))
        return 0;
    QStringList texts;
    for (WBRKTodo *task : tasks) {
        const QString ics = task->icsStringRepresentation();
        if (!ics.isEmpty())
            texts << ics;
    }
    if (texts.isEmpty())
        return 0;
    // Each text becomes a new local task with a unique id of its own.
    int inserted = 0;
    QMetaObject::invokeMethod(localTasks, "insertTodosWithIcsStringRepresentations", Qt::DirectConnection,
                              Q_RETURN_ARG(int, inserted), Q_ARG(QStringList, texts), Q_ARG(QVariantList, QVariantList()),
                              Q_ARG(bool, true));
    return int(texts.size());
}

bool WABMosswickBrowserController::changeTask(WBRKTodo *task, const std::function<void(WBRKTodo *)> &apply)
{
    if (!m_editable || !task || !todoManager())
        return false;
    // Absolute alarms go with the dates, as the local tasks' do.
    const auto carrying = [&apply](WBRKTodo *target) { WBRKAlarmCarrying::changeDates(target, [&] { apply(target); }); };
    if (task->isRecurrence() && !task->isIcsDetached())
        return changeOccurrence(task, carrying);
    carrying(task);
    publish({task});
    return true;
}

bool WABMosswickBrowserController::changeOccurrence(WBRKTodo *occurrence, const std::function<void(WBRKTodo *)> &apply)
{
    WBRKTodo *source = occurrence->todo();
    if (!source || !todoManager())
        return false;
    platform::AlertRequest question;
    question.messageText = mosswickText("Changing a recurring task");
    question.informativeText = mosswickText("You are changing a recurring task. Do you want to change only this "
                                            "occurrence of the task, or all occurrences?");
    question.buttons = {mosswickText("Only this task"), mosswickText("Cancel"), mosswickText("All tasks")};
    const int answer = platform::Alert::run(question, tableView()).button;
    if (answer == 2) {
        apply(source);
        publish({source});
        return true;
    }
    if (answer != 0)
        return false;
    // Only this one: it becomes a task of its own, an exception of its
    // series, and leaves for the owner with the series.
    WBRKTodo *detached = todoManager()->detachFromSource(occurrence);
    if (!detached)
        return false;
    apply(detached);
    if (WABMosswickWindowController *windows = m_publishing.windows ? m_publishing.windows() : nullptr)
        windows->reloadWindowFrom(detached);
    todoManager()->managedObjectContext()->deleteObject(occurrence);
    todoManager()->managedObjectContext()->processPendingChanges();
    publish({detached, source});
    if (arrangedTasks().contains(detached))
        setSelectedObjects({QVariant::fromValue<QObject *>(detached)});
    return true;
}

void WABMosswickBrowserController::didEndEditing(QObject *item, const QString &newTitle)
{
    retitleTask(qobject_cast<WBRKTodo *>(item), newTitle);
}

bool WABMosswickBrowserController::retitleTask(WBRKTodo *task, const QString &title)
{
    if (!task || task->summary() == title)
        return false;
    return changeTask(task, [&title](WBRKTodo *target) { target->setSummary(title); });
}

void WABMosswickBrowserController::moveItem(QObject *item, int tag)
{
    moveTaskToDay(qobject_cast<WBRKTodo *>(item), dateOfCell(tag));
}

bool WABMosswickBrowserController::moveTaskToDay(WBRKTodo *task, const QDate &day)
{
    const QDate first = task ? firstDayOf(task) : QDate();
    if (!first.isValid() || !day.isValid() || first == day)
        return false;
    const qint64 days = first.daysTo(day);
    return changeTask(task, [days](WBRKTodo *target) { shiftTaskByDays(target, days); });
}

void WABMosswickBrowserController::applyDetailsWidth()
{
    WTKSplitView *split = mainView();
    if (!split || split->count() < 2)
        return;
    const int details = WABMosswickColumns::detailsWidth(defaults().objectForKey(WABMosswickDefaults::taskDetailSizeIndex));
    const int total = std::max(split->width(), details + 200);
    split->setSizes({total - details, details});
    split->lockSplitter();
}

int WABMosswickBrowserController::detailsPaneWidth() const
{
    WTKSplitView *split = mainView();
    return split && split->count() >= 2 ? split->sizes().value(1) : 0;
}

WABSHMenuRules::BrowserState WABMosswickBrowserController::menuState() const
{
    WTKEnhancedCalendarView *calendar = mosswickFilterController()->calendarView();
    const QList<WBRKTodo *> selection = selectedTasks();
    return WABSHMenuRules::browserState({.listedCount = int(arrangedTasks().size()),
        .calendarMode = calendar ? calendar->activateMode() : kWTKEnhancedCalendarAllMode,
        .selection = {selection.cbegin(), selection.cend()},
        .quickEditedId = quickEditedTaskId(),
        .detailsPaneDisplayed = detailsViewIsDisplayed(),
        .peer = m_model,
        .peerIsEditable = m_editable,
        .clipboardHoldsRecords = clipboardHoldsTasks()});
}

bool WABMosswickBrowserController::validateMenuItem(QAction *item)
{
    return WABSHMenuRules::validateMenuItem(item, WABMosswickCommands::actions(), menuState());
}

void WABMosswickBrowserController::fillLabelMenu(QMenu *menu) const
{
    for (QAction *item : WABSHActionsMenu::fillCategories(menu, m_model ? m_model->categoryController() : nullptr))
        platform::ResponderChain::bindAction(item, "markTaskWithLabelActivated:");
}

void WABMosswickBrowserController::installActionsMenu()
{
    const auto tasksText = [](const char *text) { return QCoreApplication::translate("TasksStrings", text); };
    using Command = WABSHActionsMenu::Command;
    WABSHActionsMenu::Setup setup;
    setup.commands = {Command{QStringLiteral("edit:"), tasksText("Edit"), [this](QAction *) { editSelectedTasks(); }},
                      Command{QStringLiteral("openInSeparateWindow:"), tasksText("Open in Separate Window"),
                              [this](QAction *) { openSelectedTasks(); }},
                      Command{QStringLiteral("delete:"), tasksText("Delete"), [this](QAction *) { removeSelectedTasks(); }}};
    setup.categoryMenuName = QStringLiteral("categoryTaskMenu");
    setup.categoryTitle = tasksText("Category");
    setup.markSelector = QStringLiteral("markTaskWithLabelActivated:");
    setup.mark = [this](QAction *item) { markTaskWithLabelActivated(item); };
    setup.categories = [this]() -> const WABSHCategoryController * { return m_model ? m_model->categoryController() : nullptr; };
    setup.tail = {Command{QStringLiteral("insertInLocalTasks:"), mosswickText("Import Selected Tasks in your Local Tasks"),
                          [this](QAction *) { insertSelectedTasksInLocalTasks(); }}};
    setup.validate = [this](QAction *item) {
        return WABSHMenuRules::validateMenuItem(item, item->objectName(), WABMosswickCommands::actions(), menuState());
    };
    // The same menu is the list's context menu.
    setPopTaskMenu(WABSHActionsMenu::install(actionsButton(), this, std::move(setup)));
}

void WABMosswickBrowserController::markTaskWithLabelActivated(QObject *sender)
{
    auto *item = qobject_cast<QAction *>(sender);
    const QString categoryId = item ? WABSHMenuRules::categoryIdOfItem(item) : (sender ? sender->property("categoryId").toString() : QString());
    // A peer that allows no editing would ignore the label: the copy here
    // keeps its own (the menus disable the items too).
    if (categoryId.isEmpty() || !m_editable)
        return;
    QList<WBRKTodo *> changed;
    for (WBRKTodo *task : selectedTasks()) {
        WBRKTodo *target = task->isRecurrence() && !task->isIcsDetached() && task->todo() ? task->todo() : task;
        target->setPrimaryCategoryId(categoryId);
        if (!changed.contains(target))
            changed << target;
    }
    publish(changed);
    if (m_tableModel)
        m_tableModel->refreshRows();
    // The categories window shows the selection's categories.
    if (WABCategoryPanelController *panel = WABCategoryPanelController::sharedInstance())
        panel->reloadWithSelectedObjectsFromResponder(tableView());
}

void WABMosswickBrowserController::changePriority(QObject *sender)
{
    if (!m_editable)
        return;
    WABTaskBasicController::changePriority(sender);
    QList<WBRKTodo *> changed;
    for (WBRKTodo *task : selectedTasks()) {
        WBRKTodo *target = task->isRecurrence() && task->todo() ? task->todo() : task;
        if (!changed.contains(target))
            changed << target;
    }
    publish(changed);
    if (m_tableModel)
        m_tableModel->refreshRows();
}

QVariantList WABMosswickBrowserController::draggedTasks() const
{
    return platform::liveObjects(m_draggedTasks);
}

bool WABMosswickBrowserController::responderIsCompatibleWithCategoryPanelProtocol(QObject *responder) const
{
    return responder != static_cast<QObject *>(tableView());
}
