#include "WABMosswickKeyNoteController.h"

#include "WABMosswickBrowserController.h"
#include "WABMosswickCardRules.h"
#include "WABSHCategoryPopUp.h"
#include "WABMosswickController.h"
#include "WABMosswickModel.h"
#include "WABMosswickWindowController.h"

#include "WABSHCategoryController.h"

#include "WABCardMetalButtons.h"
#include "WABMetalOnOffButton.h"

#include "WBRKCalendarConstants.h"
#include "WBRKTodo.h"
#include "WCLKDetailsView.h"
#include "WCLKDocumentProtocol.h"
#include "WCLKPrioritySlider.h"
#include "WTKDetailsPopUpButton.h"
#include "WTKRowView.h"
#include "WABMosswickDetailsRow.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/KeyValueCoding.h"
#include "platform/foundation/LocalizedString.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {

QString calendarString(const char *key)
{
    return platform::localizedString(key, QStringLiteral("WCLKStrings"));
}

} // namespace

WABMosswickKeyNoteController::WABMosswickKeyNoteController(WBRKTodoManager *manager, WABMosswickController *controller,
                                                           QObject *parent)
    : WCLKTaskKeyNoteController(manager, Deferred{}, parent)
    , m_controller(controller)
{
    // Made here, so that the buttons are this card's own.
    awakeFromNib();
    cardOriginTextField()->setText(calendarString("Shared Task"));
    WCLKDetailsView *details = detailsView();
    // The user's own names of task types, as on the local cards.
    details->setTypeDataSource(platform::ClassRegistry::sharedInstance(QStringLiteral("WABCalendarCustomTypeModel")));
    if (auto *category = qobject_cast<WTKDetailsPopUpButton *>(details->viewForKey(kWBRKCategoryProperty))) {
        connect(category, &WTKDetailsPopUpButton::itemChosen, this, [this, category](int index) {
            const QList<QAction *> actions = category->menu()->actions();
            if (index >= 0 && index < actions.size())
                categoryChosen(actions.at(index)->data().toString());
        });
        connect(category->menu(), &QMenu::aboutToShow, this, &WABMosswickKeyNoteController::categoryMenuNeedsUpdate);
    }
    // The category row shows once a task is shown.
    if (WTKRowView *row = rowView(details, kWBRKCategoryProperty))
        row->setMustBeHidden(true);
    if (auto *slider = qobject_cast<WCLKPrioritySlider *>(details->viewForKey(kWBRKPriorityProperty)))
        connect(slider, &WCLKPrioritySlider::priorityChanged, this, [this, slider] { priorityActivated(slider->value()); });
}

void WABMosswickKeyNoteController::setupEditButton()
{
    WABCardMetalButtons::Placed placed = WABCardMetalButtons::editButton(*keynoteWindow(), calendarString("Edit Task"));
    setEditionButton(placed.button.release(), placed.origin);
}

void WABMosswickKeyNoteController::setupActionsButton()
{
    WABCardMetalButtons::Placed placed = WABCardMetalButtons::actionsButton(*keynoteWindow());
    setActionButton(placed.button.release(), placed.menu, placed.origin);
}

void WABMosswickKeyNoteController::editionButtonSetState(bool editing)
{
    // The on/off button draws its own look for the state.
    if (auto *button = qobject_cast<WABMetalOnOffButton *>(editionButton()))
        button->setState(editing);
}

WBRKTodo *WABMosswickKeyNoteController::shownTask() const
{
    return qobject_cast<WBRKTodo *>(displayedTask());
}

WABSHCategoryController *WABMosswickKeyNoteController::peerCategories() const
{
    const WABMosswickPeerMetadataPtr peer = m_controller ? m_controller->peerMetadataForTask(shownTask()) : nullptr;
    return peer ? peer->taskModel()->categoryController() : nullptr;
}

void WABMosswickKeyNoteController::showTask(QObject *task)
{
    setDisplayedTask(task);
    applyTaskKind();
}

void WABMosswickKeyNoteController::applyTaskKind()
{
    WBRKTodo *task = shownTask();
    if (!task)
        return;
    WCLKDetailsView *details = detailsView();
    const WABMosswickCardRules::Rows rows = WABMosswickCardRules::rowsFor(task->isRecurrence(), task->isIcsDetached());
    if (WTKRowView *row = rowView(details, QStringLiteral("SourceSubscribe")))
        row->setMustBeHidden(true);
    if (auto *category = qobject_cast<WTKDetailsPopUpButton *>(details->viewForKey(kWBRKCategoryProperty))) {
        category->setReallyEnabled(rows.categoryEnabled);
        if (WTKRowView *row = rowView(details, kWBRKCategoryProperty)) {
            row->setAlwaysEdited(rows.categoryEnabled);
            row->setMustBeHidden(false);
        }
        categoryMenuNeedsUpdate();
    }
    if (WTKRowView *row = rowView(details, kWBRKPriorityProperty))
        row->setAlwaysEdited(rows.priorityAndStatusInPlace);
    if (auto *slider = details->viewForKey(kWBRKPriorityProperty))
        slider->setEnabled(rows.priorityAndStatusInPlace);
    if (auto *status = qobject_cast<WTKDetailsPopUpButton *>(details->viewForKey(kWBRKStatusProperty))) {
        status->setReallyEnabled(rows.priorityAndStatusInPlace);
        if (WTKRowView *row = rowView(details, kWBRKStatusProperty))
            row->setAlwaysEdited(rows.priorityAndStatusInPlace);
    }
    details->setEdited(false);
}

void WABMosswickKeyNoteController::categoryMenuNeedsUpdate()
{
    WBRKTodo *task = shownTask();
    auto *popUp = qobject_cast<WTKDetailsPopUpButton *>(detailsView()->viewForKey(kWBRKCategoryProperty));
    if (!task) {
        WABSHCategoryPopUp::fill(popUp, nullptr, {}, QString());
        return;
    }
    // While editing, the edited copy's category.
    QString primary = task->primaryCategoryId();
    if (QObject *edited = editedTask())
        primary = platform::valueForKey(QVariant::fromValue(edited), kWBRKPrimaryCategoryProperty).toString();
    WABSHCategoryPopUp::fill(popUp, peerCategories(), task->categoryIds(), primary);
    // A category is offered only where the peer lets its tasks be changed.
    const bool editable = mayChangeCategory();
    if (popUp)
        for (QAction *item : popUp->menu()->actions())
            item->setEnabled(editable);
}

bool WABMosswickKeyNoteController::mayChangeCategory() const
{
    WCLKDocumentProtocol *delegate = document();
    return peerCategories() && delegate && delegate->shouldEditDocument(const_cast<WABMosswickKeyNoteController *>(this));
}

void WABMosswickKeyNoteController::publishLater(WBRKTodo *task)
{
    QTimer::singleShot(0, this, [this, guarded = QPointer<WBRKTodo>(task)] {
        if (guarded && m_controller)
            m_controller->sharedTodosDidChange({guarded.data()});
    });
}

void WABMosswickKeyNoteController::categoryChosen(const QString &categoryId)
{
    WBRKTodo *task = shownTask();
    if (!task || !mayChangeCategory())
        return;
    markTaskWithLabelActivated(categoryId);
    // While editing, the category leaves with the saved edit.
    if (!isEdited())
        publishLater(task);
    categoryMenuNeedsUpdate();
}

void WABMosswickKeyNoteController::priorityActivated(int stars)
{
    WBRKTodo *task = shownTask();
    if (!task || isEdited() || (task->isRecurrence() && !task->isIcsDetached()))
        return;
    if (task->priority().toInt() == stars)
        return;
    task->setPriority(stars);
    if (m_controller)
        m_controller->sharedTodosDidChange({task});
}

void WABMosswickKeyNoteController::openSourceActivated()
{
    WBRKTodo *task = shownTask();
    WBRKTodo *source = task ? task->todo() : nullptr;
    if (source && m_controller)
        m_controller->showTask(source);
}

void WABMosswickKeyNoteController::editSource(QObject *source)
{
    auto *task = qobject_cast<WBRKTodo *>(source);
    if (!task || !m_controller)
        return;
    if (WABMosswickWindowController *windows = m_controller->windowControllerForTask(task))
        windows->editTask(task);
}

bool WABMosswickKeyNoteController::isQuickEdited(QObject *element) const
{
    auto *task = qobject_cast<WBRKTodo *>(element);
    WABMosswickBrowserController *browser = m_controller ? m_controller->existingBrowser() : nullptr;
    const QString quick = browser ? browser->quickEditedTaskId() : QString();
    return task && !quick.isEmpty() && quick == task->uniqueId();
}
