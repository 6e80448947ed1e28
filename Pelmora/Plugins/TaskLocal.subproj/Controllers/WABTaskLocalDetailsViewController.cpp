#include "WABTaskLocalDetailsViewController.h"
#include "WABTaskLocalController.h"
#include "WABLocalInvitations.h"
#include "WABTaskLocalKeyNoteController.h"
#include "WABTaskLocalWindowController.h"
#include "WABTaskQuestions.h"
#include "WABTaskRecords.h"
#include "WABTaskStatusRules.h"
#include "WABTasksString.h"

#include "WABCategory.h"
#include "WABCategoryController.h"
#include "WABMetalOnOffButton.h"
#include "WABPopUpSelection.h"
#include "WABProjectLocalManager.h"
#include "WABProjectLocalModel.h"
#include "WABProjectResource.h"
#include "WABProjectSelectorController.h"
#include "WABCalendarRecordStepSelector.h"
#include "WABTypeMenuController.h"

#include "WBRKAlarm.h"
#include "WBRKCalendarConstants.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKTodo.h"
#include "WBRKTodoManager.h"
#include "WCLKDetailsView.h"
#include "WCLKPrioritySlider.h"
#include "WCLKStrings.h"
#include "WTKLabelDateRowView.h"
#include "WTKDetailsPopUpButton.h"
#include "WTKRowView.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Binder.h"
#include "platform/ui/ResponderChain.h"

#include <QAction>
#include <QMenu>

#include <algorithm>

namespace {

// Where the projects of a task are kept: with the source of an occurrence.
WBRKTodo *projectsHolder(WBRKTodo *task)
{
    return qobject_cast<WBRKTodo *>(WABCalendarRecordStepSelector::stepsHolder(task));
}

// An alarm of the task set as a delay from its dates that has still to
// fire: what clearing both dates would silence.
bool hasDelayedAlarmToCome(const WBRKTodo *task)
{
    if (!task)
        return false;
    const QList<WBRKAlarm *> alarms = task->alarms();
    return std::any_of(alarms.begin(), alarms.end(), [](const WBRKAlarm *alarm) {
        return !alarm->isDeleted() && !alarm->fired() && !alarm->triggerDuration().isEmpty();
    });
}

WABProjectLocalModel *projectStore()
{
    auto *model = qobject_cast<WABProjectLocalModel *>(
        platform::ClassRegistry::sharedInstance(QStringLiteral("WABProjectLocalModel")));
    return model && model->isOpen() ? model : nullptr;
}

} // namespace

WABTaskLocalDetailsViewController::WABTaskLocalDetailsViewController(WABTaskLocalController *list, QObject *parent)
    : WABTaskDetailsViewController(parent)
    , m_list(list)
{
    if (list)
        setTodoManager(list->todoManager());
    // The category pop-up lists the store's task categories, in the user's order.
    setCategoryChoices([] { return WABCategoryController::menuChoices(WABCategory::taskCategoryType); });
    // The banners send for the list's last selected task.
    setInvitations([this]() -> WCLKInvitationProtocol * { return m_list ? m_list->invitations() : nullptr; });
}

void WABTaskLocalDetailsViewController::inspectorMade()
{
    WABTaskDetailsViewController::inspectorMade();
    if (auto *slider = qobject_cast<WCLKPrioritySlider *>(taskDetailsView()->viewForKey(kWBRKPriorityProperty))) {
        slider->setDelegate(this);
        connect(slider, &WCLKPrioritySlider::priorityChanged, this, [this](int stars) {
            if (!editedOwner())
                priorityActivated(stars);
        });
    }
}

WABTaskLocalDetailsViewController::~WABTaskLocalDetailsViewController() = default;

QObject *WABTaskLocalDetailsViewController::displayedTask() const
{
    return owner();
}

void WABTaskLocalDetailsViewController::bindDetailsViewToObject(WBRKCalendarElement *object)
{
    WABTaskDetailsViewController::bindDetailsViewToObject(object);
    auto *task = qobject_cast<WBRKTodo *>(object);
    if (!task)
        return;
    bindProjectSteps(task);
}

void WABTaskLocalDetailsViewController::bindInPlaceExtras(WBRKCalendarElement *target)
{
    QWidget *slider = taskDetailsView()->viewForKey(kWBRKPriorityProperty);
    if (!slider || !target)
        return;
    // The edited copy takes the priority as typed; outside editing the
    // slider only shows it, and a change goes through priorityActivated.
    if (editedOwner() && target == editedOwner()) {
        WABTaskDetailsViewController::bindInPlaceExtras(target);
        return;
    }
    platform::Binder::Options options;
    options.readOnly = true;
    platform::Binder::bind(slider, "priority", QVariant::fromValue<QObject *>(target), QStringLiteral("priority"),
                           options);
}

bool WABTaskLocalDetailsViewController::control(QWidget *, const QVariant &value)
{
    if (isQuickEditing() || editedOwner())
        return true;
    auto *task = qobject_cast<WBRKTodo *>(owner());
    return !task || !m_list || m_list->validatePriority(task, value.toInt());
}

void WABTaskLocalDetailsViewController::priorityActivated(int stars)
{
    auto *task = qobject_cast<WBRKTodo *>(owner());
    if (!task || isQuickEditing() || editedOwner())
        return;
    if (!task->isDeleted())
        task->setPriority(stars);
    if (WBRKTodoManager *store = todoManager())
        store->saveToArchive();
}

void WABTaskLocalDetailsViewController::statusChosen(int status)
{
    auto *task = qobject_cast<WBRKTodo *>(owner());
    if (!task || !m_list || isQuickEditing() || editedOwner())
        return;
    WABTaskLocalWindowController *windows = WABTaskLocalWindowController::sharedInstance();
    if (windows->isEdited(task)) {
        // Its window holds the changes being made: it comes forward instead.
        windows->openTask(task);
        refreshShownStatus();
        return;
    }
    if (task->status().toInt() == status)
        return;
    m_list->setOldStatus(task->status().toInt());
    task->setStatus(status);
    m_list->applyStatusOnTask(status, task);
}

void WABTaskLocalDetailsViewController::statusChosenInPlace(WBRKCalendarElement *, int status)
{
    statusChosen(status);
}

void WABTaskLocalDetailsViewController::statusChosenWhileEditing(QObject *edited, int status)
{
    // The copy is loaded back into the task when the edit ends: a task
    // completed there carries the moment it was completed.
    auto *copy = qobject_cast<WBRKTodo *>(edited);
    if (!copy || status != WABTaskStatusRules::completed)
        return;
    copy->setCompletedDate(m_list ? m_list->now() : QDateTime::currentDateTimeUtc());
    taskDetailsView()->detailsView()->adjustSubviews();
}

void WABTaskLocalDetailsViewController::dateBoxActivated(const QString &key, const QString &)
{
    auto *row = qobject_cast<WTKLabelDateRowView *>(taskDetailsView()->viewForKey(key));
    QObject *shown = editedOwner() ? editedOwner() : static_cast<QObject *>(owner());
    if (!row || !row->checkBoxButton() || !shown || !m_list)
        return;
    // During a quick edit the dates go to the copy; the save of the edit
    // expands the task again with them.
    auto *task = qobject_cast<WBRKTodo *>(owner());
    if (editedOwner() && editedOwner() != owner())
        task = nullptr;
    if (row->checkBoxButton()->isChecked()) {
        if (task && key == kWBRKDTStartProperty)
            m_list->expandTaskAgain(task, false);
        return;
    }
    const QVariant record = QVariant::fromValue(shown);
    const QDateTime due = platform::valueForKey(record, kWBRKDueProperty).toDateTime();
    if (due.isValid())
        return;
    // A task with neither a rule nor a delayed alarm loses nothing.
    const bool rule = WBRKCalendarElement::isRuleSet(platform::valueForKey(record, QStringLiteral("recurrence")).toString());
    // The alarms are those of the list's last selected task as stored.
    const QList<WBRKTodo *> selection = m_list->selectedTasks();
    const bool delayedAlarm =
        hasDelayedAlarmToCome(selection.isEmpty() ? qobject_cast<WBRKTodo *>(owner()) : selection.last());
    if (!rule && !delayedAlarm)
        return;
    platform::AlertRequest request;
    request.messageText = WCLKLocalized("Problem with start and due dates");
    request.informativeText = WCLKLocalized("You did not provide any start or due date for this task.\n")
        + WCLKLocalized("The recurrence rule will not be applied.\n")
        + (delayedAlarm ? WCLKLocalized("The alarms with delay will not be fired.\n") : QString());
    request.buttons = {WCLKLocalized("Continue"), WCLKLocalized("Back")};
    if (platform::Alert::run(request, view()).button == 0 && task)
        m_list->expandTaskAgain(task, true);
}

void WABTaskLocalDetailsViewController::categoryChosenInPlace(WBRKCalendarElement *target, const QString &uniqueId)
{
    if (!m_list) {
        WABTaskDetailsViewController::categoryChosenInPlace(target, uniqueId);
        return;
    }
    // The list marks its selected tasks, as its own category menu does.
    QList<WBRKTodo *> tasks = m_list->selectedTasks();
    if (tasks.isEmpty())
        if (auto *task = qobject_cast<WBRKTodo *>(owner()))
            tasks << task;
    m_list->markWithCategory(uniqueId, tasks);
}

void WABTaskLocalDetailsViewController::openSourceActivated()
{
    auto *task = qobject_cast<WBRKTodo *>(owner());
    if (WBRKTodo *source = task ? task->todo() : nullptr)
        WABTaskLocalWindowController::sharedInstance()->openTask(source);
}

void WABTaskLocalDetailsViewController::abortEditing()
{
    if (!isQuickEditing())
        return;
    WABTaskDetailsViewController::abortEditing();
    showQuickEditRows(false);
    if (WCLKTaskKeyNoteController *card = WABTaskLocalWindowController::sharedInstance()->windowControllerForTask(
            qobject_cast<WBRKTodo *>(owner())))
        card->editButtonSetEnabled(true);
    m_copy.reset();
    // The pane shows the task as it was.
    if (owner()) {
        taskDetailsView()->enableDialogViews();
        bindDetailsViewToObject(owner());
    }
}

void WABTaskLocalDetailsViewController::showQuickEditRows(bool shown)
{
    if (auto *row = qobject_cast<WTKRowView *>(taskDetailsView()->rowForKey(QStringLiteral("ProjectEdited"))))
        row->setMustBeHidden(!shown || !m_projectSelector);
    showTypeRow(shown);
}

void WABTaskLocalDetailsViewController::loadProjectSteps(WBRKTodo *task)
{
    WABProjectLocalModel *model = projectStore();
    auto *popUp = qobject_cast<WTKDetailsPopUpButton *>(taskDetailsView()->viewForKey(QStringLiteral("ProjectEdited")));
    if (!model || !popUp)
        return;
    if (!m_projectSelector) {
        m_projectSelector = new WABProjectSelectorController(model, this);
        m_projectSelector->setPopUpButton(popUp);
    }
    // The steps the task belongs to are the ones chosen.
    const QList<WABProjectStep *> steps = WABCalendarRecordStepSelector::stepsHolding(model, task);
    m_projectSelector->reloadRows();
    m_projectSelector->setSelectedSteps(steps);
}

bool WABTaskLocalDetailsViewController::shouldEditDetailsView(WTKDetailsView *)
{
    auto *task = qobject_cast<WBRKTodo *>(owner());
    if (!task || !m_list)
        return false;
    WABTaskLocalWindowController *windows = WABTaskLocalWindowController::sharedInstance();
    auto refuse = [this] {
        if (editButton())
            editButton()->setState(false);
        return false;
    };
    if (WABTaskRecords::isSubscribed(task)) {
        platform::AlertRequest request;
        request.messageText = WABTasksString("Read-only Task");
        request.informativeText = WABTasksString("You cannot modify this todo.");
        request.buttons = {WABTasksString("OK")};
        platform::Alert::run(request);
        return refuse();
    }
    if (!m_list->mayEditDocument(this)) {
        windows->openTask(task);
        return refuse();
    }
    if (!task->isRecurrence() && !task->isInvitation()) {
        if (WBRKCalendarElement::isRuleSet(task->recurrence())) {
            const bool accepted = WABTaskQuestions::askChangeSource(true);
            // The question took the keys: the main window gets them back.
            QWidget *window = platform::ResponderChain::mainWindow();
            if (!window && view())
                window = view()->window();
            if (window)
                window->activateWindow();
            if (!accepted)
                return refuse();
        }
    } else if (task->isRecurrence()) {
        if (!task->isIcsDetached()) {
            const WABTaskQuestions::OccurrenceEdit choice = WABTaskQuestions::askEditOccurrence();
            if (choice == WABTaskQuestions::OccurrenceEdit::ThisOccurrence)
                return true;
            if (choice == WABTaskQuestions::OccurrenceEdit::Source && task->todo())
                windows->editTask(task->todo(), false, todoManager());
            return refuse();
        }
    } else {
        WABTaskQuestions::tellOrganizerOnly(false);
        return refuse();
    }
    if (windows->isEdited(task)) {
        windows->openTask(task);
        return refuse();
    }
    return true;
}

void WABTaskLocalDetailsViewController::detailsViewWillStartEditing(WTKDetailsView *)
{
    auto *task = qobject_cast<WBRKTodo *>(owner());
    if (!task)
        return;
    WABTaskLocalWindowController *windows = WABTaskLocalWindowController::sharedInstance();
    if (WCLKTaskKeyNoteController *card = windows->windowControllerForTask(task))
        card->editButtonSetEnabled(false);
    WBRKTodo *copy = m_copy.makeCopy(task);
    setEditedOwner(copy);
    loadProjectSteps(task);
    showQuickEditRows(true);
    unbindDetailsView();
    taskDetailsView()->disableDialogViews();
    bindDetailsViewToObject(copy);
    taskDetailsView()->resetKeyViews();
    setQuickEditTitle(true);
    if (editButton())
        editButton()->setState(true);
}

void WABTaskLocalDetailsViewController::detailsViewDidStartEditing(WTKDetailsView *)
{
    // The type pop-up shows the types with the edited task's selected.
    if (WABTypeMenuController *types = typeMenuController())
        types->menuNeedsUpdate();
}

void WABTaskLocalDetailsViewController::detailsViewWillEndEditing(WTKDetailsView *view)
{
    if (view)
        view->mustHaveFocusWidget(nullptr);
}

void WABTaskLocalDetailsViewController::detailsViewDidEndEditing(WTKDetailsView *)
{
    auto *task = qobject_cast<WBRKTodo *>(owner());
    WBRKTodoManager *store = todoManager();
    if (!task || !store)
        return;
    auto *copy = qobject_cast<WBRKTodo *>(editedOwner());
    WABTaskLocalWindowController *windows = WABTaskLocalWindowController::sharedInstance();
    task->stopAlarms();
    if (task->isRecurrence() && !task->isIcsDetached()) {
        if (WBRKTodo *detached = store->detachFromSource(task)) {
            windows->reloadWindowFrom(detached);
            store->managedObjectContext()->deleteObject(task);
            store->managedObjectContext()->processPendingChanges();
            setOwner(detached);
            task = detached;
        }
    }
    if (WCLKTaskKeyNoteController *card = windows->windowControllerForTask(task))
        card->editButtonSetEnabled(true);
    if (copy && copy != task)
        m_copy.loadBack(task, store);
    task->startAlarms();
    setEditedOwner(owner());
    if (m_list)
        m_list->saveDocument(this);
    if (m_projectSelector)
        m_projectSelector->saveStepsToObject(QVariant::fromValue<QObject *>(projectsHolder(task)));
    showQuickEditRows(false);
    unbindDetailsView();
    setEditedOwner(nullptr);
    if (owner()) {
        taskDetailsView()->enableDialogViews();
        bindDetailsViewToObject(owner());
    }
    m_copy.reset();
    setQuickEditTitle(false);
    if (editButton())
        editButton()->setState(false);
}
