#include "WABTaskLocalKeyNoteController.h"
#include "WABTaskLocalController.h"
#include "WABTaskLocalWindowController.h"

#include "WABCategory.h"
#include "WABCategoryController.h"
#include "WABCategoryPanelController.h"
#include "WABLocalKeyNoteRules.h"

#include "WBRKCalendarConstants.h"
#include "WBRKTodo.h"
#include "WBRKTodoManager.h"
#include "WCLKDetailsView.h"
#include "WCLKPrioritySlider.h"
#include "WCLKTaskPrintController.h"
#include "WTKDetailsPopUpButton.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/KeyValueCoding.h"
#include "platform/foundation/LocalizedString.h"
#include "platform/objectstore/ManagedObjectContext.h"

#include <QAction>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QSet>

namespace {

QString calendarString(const char *key)
{
    return platform::localizedString(QString::fromLatin1(key), QStringLiteral("WCLKStrings"));
}

} // namespace

WABTaskLocalKeyNoteController::WABTaskLocalKeyNoteController(WBRKTodoManager *manager, QObject *parent)
    : WCLKTaskKeyNoteController(manager, parent)
{
    cardOriginTextField()->setText(calendarString("Local Task"));
    editionButton()->setToolTip(calendarString("Edit Task"));
    WCLKDetailsView *details = detailsView();
    if (auto *category = qobject_cast<WTKDetailsPopUpButton *>(details->viewForKey(kWBRKCategoryProperty))) {
        connect(category, &WTKDetailsPopUpButton::itemChosen, this, [this, category](int index) {
            const QList<QAction *> actions = category->menu()->actions();
            if (index >= 0 && index < actions.size())
                categoryChosen(actions.at(index)->data().toString());
        });
        connect(category->menu(), &QMenu::aboutToShow, this, &WABTaskLocalKeyNoteController::categoryMenuNeedsUpdate);
    }
    if (auto *slider = qobject_cast<WCLKPrioritySlider *>(details->viewForKey(kWBRKPriorityProperty)))
        connect(slider, &WCLKPrioritySlider::priorityChanged, this, &WABTaskLocalKeyNoteController::priorityActivated);
}

void WABTaskLocalKeyNoteController::showTask(QObject *task)
{
    setDisplayedTask(task);
    applyTaskKind();
}

void WABTaskLocalKeyNoteController::applyTaskKind()
{
    WABLocalKeyNoteRules::applyRecordKind(this, calendarString("Local Task"), calendarString("Subscribed Task"));
    categoryMenuNeedsUpdate();
}

void WABTaskLocalKeyNoteController::categoryMenuNeedsUpdate()
{
    auto *popUp = qobject_cast<WTKDetailsPopUpButton *>(detailsView()->viewForKey(kWBRKCategoryProperty));
    auto *task = qobject_cast<WBRKTodo *>(displayedTask());
    if (!popUp)
        return;
    QMenu *menu = popUp->menu();
    menu->clear();
    WABCategoryController *store = WABCategoryController::sharedInstance();
    if (!task || !store)
        return;
    const QList<WABCategory *> categories = store->categoriesContainingType(WABCategory::taskCategoryType, true);
    // The task's categories as the store resolves them (an unknown one is
    // "No Category"); with none of them listed, the first item is ticked.
    QSet<const WABCategory *> held;
    for (const QString &id : task->categoryIds())
        held.insert(store->categoryForUniqueId(id));
    QList<bool> marks;
    for (const WABCategory *category : categories)
        marks << held.contains(category);
    if (!marks.isEmpty() && !marks.contains(true))
        marks.first() = true;
    // The selected item is the primary category, of the edited copy while editing.
    QString primary = task->primaryCategoryId();
    if (QObject *edited = editedTask())
        primary = platform::valueForKey(QVariant::fromValue(edited), kWBRKPrimaryCategoryProperty).toString();
    int selected = -1;
    for (int i = 0; i < categories.size(); ++i) {
        WABCategory *category = categories.at(i);
        QAction *item = menu->addAction(QIcon(QPixmap::fromImage(category->image())), category->name());
        item->setData(category->uniqueId());
        item->setCheckable(true);
        item->setChecked(marks.value(i));
        if (category->uniqueId() == primary)
            selected = i;
    }
    if (selected < 0)
        selected = int(marks.indexOf(true));
    popUp->selectItemAtIndex(selected);
}

void WABTaskLocalKeyNoteController::categoryChosen(const QString &categoryId)
{
    if (!displayedTask() || categoryId.isEmpty())
        return;
    markTaskWithLabelActivated(categoryId);
    if (WBRKTodoManager *store = todoManager())
        store->saveToArchive();
    if (WABCategoryPanelController *panel = WABCategoryPanelController::sharedInstance())
        panel->reloadWithSelectedObjectsFromResponder(keynoteWindow());
    categoryMenuNeedsUpdate();
}

void WABTaskLocalKeyNoteController::printActivated()
{
    auto *task = qobject_cast<WBRKTodo *>(displayedTask());
    if (!task)
        return;
    auto *controller = new WCLKTaskPrintController({task}, this);
    // The program's task print templates, when it has them.
    controller->setDataSource(WCLKPrintWindowController::templateContextOf(
        platform::ClassRegistry::sharedInstance(QStringLiteral("WABTaskPrintModel"))));
    showPrintController(controller);
}

void WABTaskLocalKeyNoteController::priorityActivated(int stars)
{
    auto *task = qobject_cast<WBRKTodo *>(displayedTask());
    if (!task || isEdited() || task->priority().toInt() == stars)
        return;
    task->setPriority(stars);
    if (WBRKTodoManager *store = todoManager())
        store->saveToArchive();
}

void WABTaskLocalKeyNoteController::openSourceActivated()
{
    auto *task = qobject_cast<WBRKTodo *>(displayedTask());
    if (WBRKTodo *source = task ? task->todo() : nullptr)
        WABTaskLocalWindowController::sharedInstance()->openTask(source);
}

void WABTaskLocalKeyNoteController::editSource(QObject *source)
{
    if (auto *task = qobject_cast<WBRKTodo *>(source))
        WABTaskLocalWindowController::sharedInstance()->editTask(task);
}

bool WABTaskLocalKeyNoteController::isQuickEdited(QObject *element) const
{
    auto *task = qobject_cast<WBRKTodo *>(element);
    WABTaskLocalController *list = WABTaskLocalWindowController::sharedInstance()->localList();
    const WBRKTodo *edited = list ? list->quickEditedTask() : nullptr;
    return task && edited && edited->uniqueId() == task->uniqueId();
}
