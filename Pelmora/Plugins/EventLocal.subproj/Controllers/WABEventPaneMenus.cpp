#include "WABEventPaneMenus.h"

#include "WABEventCalendarGestures.h"
#include "WABEventDetailsViewController.h"
#include "WABEventInsertion.h"
#include "WABEventListMenus.h"
#include "WABEventLocalController.h"
#include "WABEventLocalModel.h"
#include "WABEventsString.h"
#include "WABTaskMenuValidation.h"

#include "WABCategory.h"
#include "WABCategoryController.h"
#include "WABCategoryPanelController.h"
#include "WABRecordMenus.h"
#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WTKEnhancedCalendarView.h"
#include "WTKPopUpButton.h"

#include "platform/foundation/LocalizedString.h"
#include "platform/ui/ResponderChain.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QTableView>

#include <functional>

namespace {

QString eventMenusText(const char *key)
{
    return WABEventsString(key);
}

QList<WABEventListMenus::Selected> describeEventMenuSelection(const QList<WBRKEvent *> &events,
                                                              const WABEventDetailsViewController *details)
{
    QString quickEdited;
    if (details && details->isQuickEditing())
        if (const auto *edited = qobject_cast<const WBRKCalendarElement *>(details->editedOwner()))
            quickEdited = edited->uniqueId();
    QList<WABEventListMenus::Selected> selection;
    for (const WBRKEvent *event : events)
        selection << WABEventListMenus::describe(event, quickEdited);
    return selection;
}

} // namespace

WABEventPaneMenus::WABEventPaneMenus(WABEventLocalController &pane)
    : m_pane(pane)
{
}

void WABEventPaneMenus::makeActionsMenu()
{
    WABRecordMenus::ActionsSubmenus submenus;
    QMenu *menu = WABRecordMenus::setUpPaneActionsPullDown(
        &m_pane, eventMenusText, {}, QStringLiteral("categoryEventMenu"), submenus,
        [this](QMenu *shown) { validateActionsMenu(shown); }, [this] { categoryMenuNeedsUpdate(); },
        [this] { projectMenuNeedsUpdate(); });
    if (!menu)
        return;
    m_categoryMenu = submenus.categories;
    m_projectMenu = submenus.projects;
    // The same menu is the list's context menu.
    m_pane.setPopEventMenu(menu);
}

void WABEventPaneMenus::validateActionsMenu(QMenu *menu) const
{
    const bool selected = !m_pane.selectedEvents().isEmpty();
    for (QAction *item : menu->actions()) {
        const QString selector = item->objectName();
        if (selector == QLatin1String("edit:") || selector == QLatin1String("openInSeparateWindow:")
            || selector == QLatin1String("delete:") || selector == QLatin1String("export:")
            || selector == QLatin1String("categoryEventMenu"))
            item->setEnabled(selected);
        else if (selector == QLatin1String("print:"))
            item->setEnabled(!m_pane.arrangedEvents().isEmpty());
    }
}

QMenu *WABEventPaneMenus::actionsMenu() const
{
    return m_pane.actionsButton() ? m_pane.actionsButton()->menu() : nullptr;
}

void WABEventPaneMenus::categoryMenuNeedsUpdate()
{
    WABRecordMenus::fillCategoryMenu(m_categoryMenu, WABCategory::eventCategoryType, eventMenusText, &m_pane,
                                     [this](const QString &id) { markWithLabel(id); });
    const QList<WABEventListMenus::Selected> selection =
        describeEventMenuSelection(m_pane.selectedEvents(), m_pane.detailsController());
    for (QAction *item : m_categoryMenu->actions()) {
        if (item->data().typeId() != QMetaType::QString)
            continue;
        const WABEventListMenus::ItemState state = WABEventListMenus::labelItem(selection, item->data().toString());
        item->setCheckable(true);
        item->setChecked(state.checked);
        item->setEnabled(state.enabled);
    }
}

void WABEventPaneMenus::projectMenuNeedsUpdate()
{
    WABRecordMenus::fillProjectMenu(m_projectMenu, eventMenusText, &m_pane, WABRecordMenus::Boxes::ActiveOnly,
                                    [this](WABProjectStep *step) { addAsProjectResource(step); });
    const bool enabled = WABEventListMenus::projectItemsEnabled(
        describeEventMenuSelection(m_pane.selectedEvents(), m_pane.detailsController()));
    const std::function<void(QMenu *)> validate = [&](QMenu *menu) {
        for (QAction *item : menu->actions()) {
            if (item->isSeparator())
                continue;
            item->setEnabled(enabled);
            if (item->menu())
                validate(item->menu());
        }
    };
    validate(m_projectMenu);
}

void WABEventPaneMenus::markWithLabel(const QString &categoryId)
{
    const QList<WBRKEvent *> changed = WABEventListMenus::markWithCategory(m_pane.selectedEvents(), categoryId);
    if (changed.isEmpty())
        return;
    if (m_pane.eventModel())
        m_pane.eventModel()->saveDataSource();
    else if (m_pane.eventManager())
        m_pane.eventManager()->saveToArchive();
    if (WABCategoryPanelController *panel = WABCategoryPanelController::sharedInstance())
        panel->reloadWithSelectedObjectsFromResponder(m_pane.tableView());
}

void WABEventPaneMenus::markWithLabelOfItem(QObject *item)
{
    markWithLabel(WABCategoryController::categoryIdOfItem(item));
}

void WABEventPaneMenus::showCategoriesOfSelection(QObject *view)
{
    if (WABCategoryPanelController *panel = WABCategoryPanelController::sharedInstance())
        panel->reloadWithSelectedObjectsFromResponder(view);
}

bool WABEventPaneMenus::addAsProjectResource(WABProjectStep *step)
{
    return WABEventListMenus::addToProject(m_pane.selectedEvents(), step, m_pane.sheetWindow());
}

QMenu *WABEventPaneMenus::calendarEventMenu()
{
    if (m_calendarMenu)
        return m_calendarMenu;
    auto *menu = new QMenu(m_pane.tableView());
    const std::pair<const char *, const char *> items[] = {{"Cut", "cut"},           {"Copy", "copy"},
                                                           {"Paste", "paste"},       {"Duplicate", "duplicate"},
                                                           {nullptr, nullptr},       {"Mail Event", "mailEvent"}};
    for (const auto &[title, action] : items) {
        if (!title) {
            menu->addSeparator();
            continue;
        }
        const QString name = QString::fromLatin1(action);
        QAction *item = menu->addAction(platform::localizedString(QString::fromLatin1(title), QStringLiteral("WCLKStrings")));
        item->setData(name);
        QObject::connect(item, &QAction::triggered, &m_pane, [this, name] { performAction(name); });
    }
    // Then what the list's actions menu offers for the selection.
    if (QMenu *actions = actionsMenu()) {
        menu->addSeparator();
        for (QAction *item : actions->actions())
            if (item->isSeparator() || !item->text().isEmpty() || item->menu())
                menu->addAction(item);
    }
    QObject::connect(menu, &QMenu::aboutToShow, &m_pane, [this, menu] {
        for (QAction *item : menu->actions())
            if (item->data().typeId() == QMetaType::QString && answersAction(item->data().toString()))
                item->setEnabled(validateAction(item->data().toString()));
        validateActionsMenu(menu);
    });
    m_calendarMenu = menu;
    return menu;
}

bool WABEventPaneMenus::answersAction(const QString &action) const
{
    return WABEventCalendarGestures::answersAction(action);
}

bool WABEventPaneMenus::validateAction(const QString &action) const
{
    const WABEventCalendarGestures::Situation situation{
        int(m_pane.selectedEvents().size()), int(m_pane.arrangedEvents().size()),
        action == QLatin1String("paste")
            && WABEventInsertion::readPasteboard(QApplication::clipboard()->mimeData()).has_value()};
    return WABEventCalendarGestures::actionEnabled(action, situation);
}

void WABEventPaneMenus::performAction(const QString &action)
{
    if (!validateAction(action))
        return;
    if (action == QLatin1String("cut"))
        m_pane.cut(nullptr);
    else if (action == QLatin1String("copy"))
        m_pane.copy(nullptr);
    else if (action == QLatin1String("paste"))
        m_pane.paste(nullptr);
    else if (action == QLatin1String("delete"))
        m_pane.delete_(nullptr);
    else if (action == QLatin1String("duplicate"))
        m_pane.duplicate(nullptr);
    else if (action == QLatin1String("selectAll"))
        m_pane.setSelectedObjects(m_pane.arrangedObjects().value_or(QVariantList()));
    else if (action == QLatin1String("deselectAll"))
        m_pane.setSelectedObjects({});
    else if (action == QLatin1String("mailEvent"))
        m_pane.mailEvent(nullptr);
}

bool WABEventPaneMenus::validateMenuItem(QAction *item) const
{
    const QByteArray selector = platform::ResponderChain::selectorOfAction(item);
    // Paste waits for events on the clipboard.
    if (selector == "paste:")
        return WABEventInsertion::readPasteboard(QApplication::clipboard()->mimeData()).has_value();
    return validateModuleMenuItem(item);
}

bool WABEventPaneMenus::validateModuleMenuItem(QAction *item) const
{
    const QByteArray selector = platform::ResponderChain::selectorOfAction(item);
    if (selector == "print:")
        return !m_pane.arrangedEvents().isEmpty();
    // The period's navigation follows the rules the task list shares.
    WABTaskMenuValidation::ListState period;
    const WTKEnhancedCalendarView *calendar = m_pane.navigationCalendar();
    const QString mode = calendar ? calendar->activateMode() : m_pane.state().mode();
    period.calendarMode = mode == kWTKEnhancedCalendarDayMode     ? WABTaskMenuValidation::CalendarMode::Day
                          : mode == kWTKEnhancedCalendarWeekMode  ? WABTaskMenuValidation::CalendarMode::Week
                          : mode == kWTKEnhancedCalendarMonthMode ? WABTaskMenuValidation::CalendarMode::Month
                                                                  : WABTaskMenuValidation::CalendarMode::All;
    for (const char *navigation : {"nextMonth:", "previousMonth:", "nextYear:", "previousYear:"}) {
        if (selector != navigation)
            continue;
        const WABTaskMenuValidation::ItemState answer =
            WABTaskMenuValidation::validateMenuItem({.action = QString::fromLatin1(selector)}, period);
        if (item && !answer.title.isEmpty())
            item->setText(answer.title);
        return answer.enabled;
    }
    if (selector == "quickEdit:")
        return m_pane.selectedEvents().size() == 1 && m_pane.detailsViewIsDisplayed();
    // "Show Events As" names the other display; there is none in the All mode.
    if (selector == "showEventsAsMenuItemActivated:") {
        if (item)
            item->setText(eventMenusText(m_pane.state().page() == WABBrowserState::TablePage ? "Show as Calendar View"
                                                                                             : "Show as List"));
        return period.calendarMode != WABTaskMenuValidation::CalendarMode::All;
    }
    // A category item of the menu bar ticks the categories of the one
    // selected event, as the list's label menu does.
    if (selector == "markEventWithLabelActivated:") {
        const WABEventListMenus::ItemState state = WABEventListMenus::labelItem(
            describeEventMenuSelection(m_pane.selectedEvents(), m_pane.detailsController()),
            WABCategoryController::categoryIdOfItem(item));
        if (item) {
            item->setCheckable(true);
            item->setChecked(state.checked);
        }
        return state.enabled;
    }
    return !WABEventListMenus::needsSelection(selector) || !m_pane.selectedEvents().isEmpty();
}
