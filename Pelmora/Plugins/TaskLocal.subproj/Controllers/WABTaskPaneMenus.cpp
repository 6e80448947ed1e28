#include "WABTaskPaneMenus.h"

#include "WABTaskLocalController.h"
#include "WABTaskRecords.h"
#include "WABTasksString.h"

#include "WABCategory.h"
#include "WABCategoryController.h"
#include "WABRecordMenus.h"
#include "WBRKTodo.h"
#include "WTKEnhancedCalendarView.h"
#include "WTKPopUpButton.h"

#include "platform/ui/ResponderChain.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>

#include <functional>

namespace {

QString taskMenusText(const char *key)
{
    return WABTasksString(key);
}

} // namespace

WABTaskPaneMenus::WABTaskPaneMenus(WABTaskLocalController &pane)
    : m_pane(pane)
{
}

void WABTaskPaneMenus::makeActionsMenu()
{
    WABRecordMenus::ActionsSubmenus submenus;
    QMenu *menu = WABRecordMenus::setUpPaneActionsPullDown(
        &m_pane, taskMenusText,
        {WABRecordMenus::paneCommand(&m_pane, "completeTask:", "Mark as Completed",
                                     &WABTaskLocalController::completeTask)},
        QStringLiteral("categoryTaskMenu"), submenus,
        [this](QMenu *shown) {
            for (QAction *item : shown->actions())
                if (!item->objectName().isEmpty() && !item->menu())
                    item->setEnabled(validate({item->objectName(), 0, {}, false}).enabled);
        },
        [this] { categoryMenuNeedsUpdate(); }, [this] { projectMenuNeedsUpdate(); });
    if (!menu)
        return;
    m_categoryMenu = submenus.categories;
    m_projectMenu = submenus.projects;
    // The same menu is the list's context menu.
    m_pane.setPopTaskMenu(menu);
}

void WABTaskPaneMenus::categoryMenuNeedsUpdate()
{
    WABTaskLocalController *pane = &m_pane;
    WABRecordMenus::fillCategoryMenu(m_categoryMenu, WABCategory::taskCategoryType, taskMenusText, pane,
                                     [pane](const QString &id) { pane->markTasksWithCategory(id); });
    const WABTaskMenuValidation::ListState state = menuState();
    for (QAction *item : m_categoryMenu->actions()) {
        if (item->data().typeId() != QMetaType::QString)
            continue;
        const WABTaskMenuValidation::ItemState answer = WABTaskMenuValidation::validateMenuItem(
            {QStringLiteral("markTaskWithLabelActivated:"), 0, item->data().toString(), false}, state);
        item->setCheckable(true);
        item->setChecked(answer.checked);
        item->setEnabled(answer.enabled);
    }
}

void WABTaskPaneMenus::projectMenuNeedsUpdate()
{
    WABTaskLocalController *pane = &m_pane;
    WABRecordMenus::fillProjectMenu(m_projectMenu, taskMenusText, pane, WABRecordMenus::Boxes::NotArchived,
                                    [pane](WABProjectStep *step) { pane->addAsProjectResource(step, pane->selectedTasks()); });
    const WABTaskMenuValidation::ListState state = menuState();
    const std::function<void(QMenu *)> validate = [&](QMenu *menu) {
        for (QAction *item : menu->actions()) {
            if (item->isSeparator())
                continue;
            item->setEnabled(WABTaskMenuValidation::validateMenuItem(
                                 {QStringLiteral("addAsProjectResourceActivated:"), 0, {}, true}, state)
                                 .enabled);
            if (item->menu())
                validate(item->menu());
        }
    };
    validate(m_projectMenu);
}

WABTaskMenuValidation::ListState WABTaskPaneMenus::menuState() const
{
    using namespace WABTaskMenuValidation;
    ListState state;
    const QString mode = m_pane.state().mode();
    state.calendarMode = mode == QLatin1String("Day")     ? CalendarMode::Day
                         : mode == QLatin1String("Week")  ? CalendarMode::Week
                         : mode == QLatin1String("Month") ? CalendarMode::Month
                                                          : CalendarMode::All;
    for (WBRKTodo *task : m_pane.selectedTasks()) {
        const WBRKTodo *owner = task->isRecurrence() && !task->isIcsDetached() && task->todo() ? task->todo() : task;
        state.selection << SelectedTask{task->uniqueId(), WABTaskRecords::isSubscribed(task),
                                        task->isInvitation(), task->priority().toInt(), owner->categoryIds()};
    }
    if (const WBRKTodo *edited = m_pane.quickEditedTask())
        state.quickEditedTaskId = edited->uniqueId();
    state.detailsPaneDisplayed = m_pane.detailsViewIsDisplayed();
    return state;
}

WABTaskMenuValidation::ItemState WABTaskPaneMenus::validate(const WABTaskMenuValidation::MenuItem &item) const
{
    return WABTaskMenuValidation::validateMenuItem(item, menuState());
}

bool WABTaskPaneMenus::validateMenuItem(QAction *item) const
{
    const QByteArray selector = platform::ResponderChain::selectorOfAction(item);
    if (selector == "paste:") {
        const QMimeData *data = QApplication::clipboard()->mimeData();
        return data && data->hasFormat(WABTaskLocalController::icsPasteboardType);
    }
    const QString action = QString::fromLatin1(selector);
    for (const char *navigation : {"nextMonth:", "previousMonth:", "nextYear:", "previousYear:"})
        if (action == QLatin1String(navigation))
            return validateModuleMenuItem(item);
    // The menus' task commands by the list's rules: a priority item ticks
    // the selected task's priority, a category item its categories.
    WABTaskMenuValidation::MenuItem asked{action, 0, {}, false};
    const bool priority = action == QLatin1String("changePriority:");
    const bool category = action == QLatin1String("markTaskWithLabelActivated:");
    if (priority)
        asked.tag = item->data().toInt();
    if (category)
        asked.categoryId = WABCategoryController::categoryIdOfItem(item);
    for (QObject *menu = item->parent(); menu && !asked.inProjectMenu; menu = menu->parent())
        asked.inProjectMenu = m_projectMenu && menu == m_projectMenu.data();
    const WABTaskMenuValidation::ItemState answer = validate(asked);
    if (priority || category) {
        item->setCheckable(true);
        item->setChecked(answer.checked);
    }
    return answer.enabled && (!WABTaskMenuValidation::needsSelection(action) || !m_pane.selectedTasks().isEmpty());
}

bool WABTaskPaneMenus::validateModuleMenuItem(QAction *item) const
{
    const QString action = QString::fromLatin1(platform::ResponderChain::selectorOfAction(item));
    for (const char *navigation : {"nextMonth:", "previousMonth:", "nextYear:", "previousYear:"}) {
        if (action != QLatin1String(navigation))
            continue;
        // The mode the navigation calendar shows (the browser's own mode may
        // follow it only once the list has taken the period).
        WABTaskMenuValidation::ListState state = menuState();
        if (const WTKEnhancedCalendarView *calendar = m_pane.navigationCalendar()) {
            const QString mode = calendar->activateMode();
            state.calendarMode = mode == kWTKEnhancedCalendarDayMode     ? WABTaskMenuValidation::CalendarMode::Day
                                 : mode == kWTKEnhancedCalendarWeekMode  ? WABTaskMenuValidation::CalendarMode::Week
                                 : mode == kWTKEnhancedCalendarMonthMode ? WABTaskMenuValidation::CalendarMode::Month
                                                                         : WABTaskMenuValidation::CalendarMode::All;
        }
        const WABTaskMenuValidation::ItemState answer = WABTaskMenuValidation::validateMenuItem({.action = action}, state);
        if (item && !answer.title.isEmpty())
            item->setText(answer.title);
        return answer.enabled;
    }
    return true;
}

QString WABTaskPaneMenus::categoryIdOfItem(QObject *item)
{
    return WABCategoryController::categoryIdOfItem(item);
}
