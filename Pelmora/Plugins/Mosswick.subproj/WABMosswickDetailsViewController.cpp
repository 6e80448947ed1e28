#include "WABMosswickDetailsViewController.h"

#include "WABSHCategoryPopUp.h"

#include "WABDetailsRules.h"
#include "WABMetalOnOffButton.h"
#include "WABTypeMenuController.h"

#include "WBRKCalendarConstants.h"
#include "WBRKCalendarElement.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKTodo.h"
#include "WBRKTodoManager.h"
#include "WCLKDetailsView.h"
#include "WCLKPrioritySlider.h"
#include "WCLKElementSetRowView.h"
#include "WTKDetailsPopUpButton.h"
#include "WTKDetailsView.h"
#include "WTKRowView.h"
#include "WABMosswickDetailsRow.h"

#include "platform/foundation/KeyValueCoding.h"
#include "platform/ui/Alert.h"

#include <QApplication>
#include <QCoreApplication>

namespace {

QString tasksString(const char *text)
{
    return QCoreApplication::translate("TasksStrings", text);
}

} // namespace

WABMosswickDetailsViewController::WABMosswickDetailsViewController(QObject *parent)
    : WABTaskDetailsViewController(parent)
{
    // After the base emptied it (it knows only our own categories).
    if (WTKDetailsPopUpButton *category = categoryPopUp())
        connect(category->menu(), &QMenu::aboutToShow, this, &WABMosswickDetailsViewController::peerCategoryMenuNeedsUpdate);
}

WABMosswickDetailsViewController::~WABMosswickDetailsViewController() = default;

bool WABMosswickDetailsViewController::mayEdit(WBRKTodo *task) const
{
    return task && (!m_editable || m_editable(task));
}

void WABMosswickDetailsViewController::peerCategoryMenuNeedsUpdate()
{
    WABSHCategoryPopUp::fillForPane(this, m_categories ? m_categories() : nullptr);
}

void WABMosswickDetailsViewController::applyRowStates(const WABDetailsRowStates &states)
{
    WABTaskDetailsViewController::applyRowStates(states);
    auto *task = qobject_cast<WBRKTodo *>(owner());
    if (!task)
        return;
    WCLKDetailsView *details = taskDetailsView();
    const bool editable = mayEdit(task);
    // The peer's categories; a peer's subscriptions are not shown here.
    if (WTKRowView *row = rowView(details, QStringLiteral("SourceSubscribe")))
        row->setMustBeHidden(true);
    if (WTKRowView *row = rowView(details, kWBRKCategoryProperty)) {
        const bool categoryInPlace = editable && !task->isRecurrence();
        row->setMustBeHidden(false);
        row->setAlwaysEdited(categoryInPlace);
        if (WTKDetailsPopUpButton *category = categoryPopUp())
            category->setReallyEnabled(categoryInPlace);
        peerCategoryMenuNeedsUpdate();
    }
    // The attendees are their organizer's.
    if (auto *attendees = qobject_cast<WCLKAttendeesSetRowView *>(details->viewForKey(kWBRKAttendeesProperty)))
        attendees->setReadOnly(true);
    // A peer that allows no editing: nothing changes in place, no quick
    // edit. An occurrence still generated from its source takes its priority
    // and status only through a quick edit, which detaches it.
    const bool inPlace = editable && !(task->isRecurrence() && !task->isIcsDetached()) && states.statusEnabled;
    if (inPlace)
        return;
    if (!editable)
        editButton()->setEnabled(false);
    if (WTKDetailsPopUpButton *status = statusPopUp())
        status->setReallyEnabled(false);
    for (const QString &key : {kWBRKStatusProperty, kWBRKPriorityProperty})
        if (WTKRowView *row = rowView(details, key))
            row->setAlwaysEdited(false);
}

QString WABMosswickDetailsViewController::titlePictureName(const WBRKCalendarElement &object) const
{
    if (object.isInvitation())
        return QStringLiteral("InvitFlag");
    return object.isRecurrence() ? QStringLiteral("RecurFlag") : QString();
}

bool WABMosswickDetailsViewController::saveInPlaceEdit(WBRKCalendarElement *record)
{
    auto *task = qobject_cast<WBRKTodo *>(record);
    if (!task || !m_publish)
        return false;
    // A read-only peer's task keeps the change here only until its owner's
    // next broadcast; nothing is sent.
    if (!mayEdit(task))
        return false;
    return m_publish(task);
}

bool WABMosswickDetailsViewController::refuseEdit()
{
    if (editButton())
        editButton()->setState(false);
    return false;
}

bool WABMosswickDetailsViewController::shouldEditDetailsView(WTKDetailsView *)
{
    auto *task = qobject_cast<WBRKTodo *>(owner());
    if (!task || !mayEdit(task) || (m_editedInCard && m_editedInCard(task)))
        return refuseEdit();
    if (task->isInvitation() && !task->isRecurrence()) {
        platform::AlertRequest request;
        request.messageText = tasksString("This todo is an invitation");
        request.informativeText = tasksString("Only the organizer person can modify this task.");
        request.buttons = {tasksString("OK")};
        platform::Alert::run(request);
        return refuseEdit();
    }
    if (task->isRecurrence()) {
        if (task->isIcsDetached())
            return true;
        platform::AlertRequest question;
        question.messageText = tasksString("Editing a recurring task");
        question.informativeText = tasksString("Do you want to edit the task occurrence or the source of this task "
                                               "occurence?\nSource changes will be applied to all occurences.");
        question.buttons = {tasksString("Edit this occurence"), tasksString("Cancel"), tasksString("Edit the source")};
        switch (platform::Alert::run(question).button) {
        case 0:
            // Detached when the edit ends.
            return true;
        case 2:
            if (task->todo() && m_sourceEditor)
                m_sourceEditor(task->todo());
            return refuseEdit();
        default:
            return refuseEdit();
        }
    }
    if (!WBRKCalendarElement::isRuleSet(task->recurrence()))
        return true;
    platform::AlertRequest question;
    question.messageText = tasksString("Changing a task \"source\" of occurrences");
    question.informativeText = tasksString("You are going to edit a task which is a source of occurrences. Every "
                                           "changes you made will be applied to occurences.");
    question.buttons = {tasksString("OK"), tasksString("Cancel")};
    return platform::Alert::run(question).button == 0 ? true : refuseEdit();
}

void WABMosswickDetailsViewController::detailsViewWillStartEditing(WTKDetailsView *)
{
    auto *task = qobject_cast<WBRKTodo *>(owner());
    if (!task)
        return;
    m_editedStore = todoManager();
    m_editedEditable = mayEdit(task);
    // The copy, or the task itself when no private store could be made.
    WBRKTodo *copy = m_copy.makeCopy(task);
    setEditedOwner(copy);
    unbindDetailsView();
    taskDetailsView()->disableDialogViews();
    showTypeRow(true);
    bindDetailsViewToObject(copy);
    peerCategoryMenuNeedsUpdate();
    // Whatever the kind allowed in place, the edit changes the status.
    if (WTKDetailsPopUpButton *status = statusPopUp())
        status->setReallyEnabled(true);
    if (WTKRowView *row = rowView(taskDetailsView(), kWBRKStatusProperty))
        row->setAlwaysEdited(true);
    setQuickEditTitle(true);
    if (editButton())
        editButton()->setState(true);
}

void WABMosswickDetailsViewController::detailsViewDidStartEditing(WTKDetailsView *)
{
    // The type pop-up shows the types with the edited task's selected.
    if (WABTypeMenuController *types = typeMenuController())
        types->menuNeedsUpdate();
}

void WABMosswickDetailsViewController::detailsViewWillEndEditing(WTKDetailsView *view)
{
    setQuickEditTitle(false);
    if (view)
        view->mustHaveFocusWidget(nullptr);
}

void WABMosswickDetailsViewController::detailsViewDidEndEditing(WTKDetailsView *)
{
    auto *task = qobject_cast<WBRKTodo *>(owner());
    // The task's own store, not the one of the node shown now.
    WBRKTodoManager *store = m_editedStore;
    const bool editable = m_editedEditable;
    m_editedStore = nullptr;
    m_editedEditable = false;
    Q_ASSERT_X(!task || editedOwner(), "WABMosswickDetailsViewController", "editedOwner is nil!");
    if (!task || !store) {
        setEditedOwner(nullptr);
        m_copy.reset();
        return;
    }
    WBRKTodo *source = nullptr;
    if (task->isRecurrence() && !task->isIcsDetached()) {
        // The occurrence becomes a task of its own (an excluded date of its
        // series), which is what the owner receives with the series.
        source = task->todo();
        if (WBRKTodo *detached = store->detachFromSource(task)) {
            store->managedObjectContext()->deleteObject(task);
            store->managedObjectContext()->processPendingChanges();
            setOwner(detached);
            task = detached;
        }
    }
    // An edited text that does not read back leaves the task as it was; it
    // is still sent.
    m_copy.loadBack(task, store);
    setEditedOwner(task);
    if (m_publish && editable) {
        m_publish(task);
        if (source)
            m_publish(source);
    }
    showTypeRow(false);
    unbindDetailsView();
    setEditedOwner(nullptr);
    if (owner())
        bindDetailsViewToObject(owner());
    m_copy.reset();
    peerCategoryMenuNeedsUpdate();
    setQuickEditTitle(false);
    if (editButton())
        editButton()->setState(false);
}

void WABMosswickDetailsViewController::abortEditing()
{
    if (!isQuickEditing())
        return;
    WABTaskDetailsViewController::abortEditing();
    // Nothing is bound any more: the next selection shows its task anew.
    setOwner(nullptr);
    m_copy.reset();
    m_editedStore = nullptr;
    m_editedEditable = false;
}

void WABMosswickDetailsViewController::inspectorMade()
{
    WABTaskDetailsViewController::inspectorMade();
    // Invitations and replies of a shared task are its owner's to send.
    taskDetailsView()->disableDialogViews();
    if (auto *slider = qobject_cast<WCLKPrioritySlider *>(taskDetailsView()->viewForKey(kWBRKPriorityProperty)))
        slider->setDelegate(this);
}

bool WABMosswickDetailsViewController::control(QWidget *, const QVariant &value)
{
    if (isQuickEditing() || editedOwner())
        return true;
    auto *task = qobject_cast<WBRKTodo *>(owner());
    return !task || !m_priorityValidation || m_priorityValidation(task, value.toInt());
}

void WABMosswickDetailsViewController::openSourceActivated()
{
    auto *task = qobject_cast<WBRKTodo *>(owner());
    if (WBRKTodo *source = task && task->isRecurrence() ? task->todo() : nullptr; source && m_sourceViewer)
        m_sourceViewer(source);
}
