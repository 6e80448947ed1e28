#include "WABModuleSwitcher.h"

#include "WABMainWindow.h"
#include "WABMenuController.h"
#include "WABModuleTable.h"
#include "WABServices.h"
#include "WFKNode.h"

#include "WABBGButton.h"

#include "platform/ui/ResponderChain.h"

#include <QLayout>
#include <QTimer>

#include <utility>

namespace {

QObject *controllerOf(int tag)
{
    const WABModuleTable::Module *module = WABModuleTable::moduleForTag(tag);
    return module ? WABServices::find(QLatin1String(module->controller)) : nullptr;
}

using WABServices::askObject;

QObject *askObject(const char *className, const char *operation)
{
    return askObject(WABServices::find(QLatin1String(className)), operation);
}

} // namespace

WABModuleSwitcher::WABModuleSwitcher(WABMainWindow *window, QObject *parent)
    : QObject(parent)
    , m_window(window)
    , m_calls(WABDelayedCalls::timers())
{
}

WABModuleSwitcher::~WABModuleSwitcher()
{
    for (WABDelayedCalls::Id call : {m_dndTimer, m_dragSwitch})
        if (call)
            m_calls->cancel(call);
}

void WABModuleSwitcher::setDelayedCalls(WABDelayedCalls *calls)
{
    m_calls = calls ? calls : WABDelayedCalls::timers();
}

bool WABModuleSwitcher::isModulePresent(int tag) const
{
    return controllerOf(tag) != nullptr;
}

void WABModuleSwitcher::installModules()
{
    if (!m_window)
        return;
    WABMainSegmentControl *switcher = m_window->moduleSwitcher();
    switcher->setDelegate(this);
    // No module shown yet: no segment on.
    if (!m_active)
        switcher->selectSegmentWithTag(-1);
    for (const WABModuleTable::Module &module : WABModuleTable::modules()) {
        const int tag = module.tag;
        QObject *controller = controllerOf(tag);
        switcher->setAction([this, tag] { moduleButtonActivated(tag); }, tag);
        // An absent module: its segment stays off even once the switcher is enabled.
        switcher->segment(tag)->setEnabled(controller != nullptr);
        // A tab is filled once: a module registered later fills its tab at
        // the next call, one built later on the first switch to it.
        if (!m_buildLater.contains(tag))
            fillTab(tag, controller);
    }
}

void WABModuleSwitcher::fillTab(int tag, QObject *controller)
{
    const WABModuleTable::Module *module = WABModuleTable::moduleForTag(tag);
    if (!controller || !module || !m_window)
        return;
    m_buildLater.remove(tag);
    QWidget *tab = m_window->moduleTab(tag);
    if (!tab || tab->layout()->count() > 0)
        return;
    QWidget *view = nullptr;
    WABServices::send(controller, module->mainView, Q_RETURN_ARG(QWidget *, view));
    m_window->setModuleView(tag, view);
}

int WABModuleSwitcher::activeTag() const
{
    for (const WABModuleTable::Module &module : WABModuleTable::modules())
        if (m_active && m_active == controllerOf(module.tag))
            return module.tag;
    return -1;
}

void WABModuleSwitcher::setActiveMainController(QObject *controller)
{
    if (m_active)
        WABServices::send(m_active.data(), "willEscapeMainController");
    if (controller)
        WABServices::send(controller, "willBecomeMainController");
    m_active = controller;
    if (controller)
        WABServices::send(controller, "didBecomeMainController");
    WABMenuController::sharedInstance()->setActiveSubController(askObject(m_active.data(), "activeSubController"));
}

void WABModuleSwitcher::moduleButtonActivated(int tag)
{
    const WABModuleTable::Module *module = WABModuleTable::moduleForTag(tag);
    if (!module || !m_window)
        return;
    // An absent module's action does nothing, not even select its segment.
    QObject *controller = controllerOf(tag);
    if (!controller)
        return;
    // A module shown for the first time: its view goes into its tab, and
    // then it lays it out as the user left it.
    fillTab(tag, controller);
    if (m_startViewsPending.remove(tag))
        WABServices::send(controller, "startViews");
    m_window->moduleSwitcher()->selectSegmentWithTag(tag);
    if (controller == m_active)
        return;
    setActiveMainController(controller);
    // The title follows the source the module shows, which a module switch
    // does not change.
    QString shownSource;
    WABServices::send(controller, "shownWindowTitle", Q_RETURN_ARG(QString, shownSource));
    m_window->setWindowTitle(WABModuleTable::windowTitle(QStringLiteral("Pelmora"), tag, shownSource));
    m_window->selectTab(tag);
    moduleSteps(tag);
    // The module's list takes the focus, so its commands answer at once
    // (the list left behind took the focus along when its page hid).
    platform::ResponderChain::focusContentResponder(m_window);
    Q_EMIT moduleShown(tag);
}

void WABModuleSwitcher::windowShown()
{
    for (const QString &name : std::exchange(m_tabViewsAtShow, {}))
        WABServices::send(name, "startTabViews");
}

void WABModuleSwitcher::moduleSteps(int tag)
{
    const auto refresh = [this] {
        if (m_refreshSearchMenu)
            m_refreshSearchMenu();
    };
    // The local list of the module starts its tabs on the next turn of the
    // loop; a module chosen before the window is shown (the start) starts
    // them as soon as it is shown, before its first paint. Starting them
    // twice does nothing.
    const auto startTabViewsLater = [this](const char *className) {
        const QString name = QLatin1String(className);
        if (m_window && !m_window->isVisible() && !m_tabViewsAtShow.contains(name))
            m_tabViewsAtShow << name;
        QTimer::singleShot(0, this, [name] { WABServices::send(name, "startTabViews"); });
    };
    QObject *active = m_active.data();
    switch (tag) {
    case 0:
        WABServices::send(active, "updateContactMainViewForPluginNode",
                          Q_ARG(QObject *, askObject("WABContactPluginController", "selectedNode")));
        refresh();
        startTabViewsLater("WABAddressBookController");
        bringWindowFront();
        break;
    case 1:
        refresh();
        startTabViewsLater("WABTaskLocalController");
        bringWindowFront();
        WABServices::send(active, "reloadTaskView");
        break;
    case 2:
        // The list fetches what it held back while another module showed.
        WABServices::send(QStringLiteral("WABEventLocalController"), "releaseFetches");
        refresh();
        startTabViewsLater("WABEventLocalController");
        bringWindowFront();
        WABServices::send(active, "reloadEventView");
        break;
    case 3:
        bringWindowFront();
        WABServices::send(active, "updateSearchFieldForPluginNode",
                          Q_ARG(WFKNodePtr, WABServices::ask<WFKNodePtr>(
                                                WABServices::find(QStringLiteral("WABComPluginController")),
                                                "selectedNode")));
        refresh();
        break;
    case 4:
        refresh();
        bringWindowFront();
        WABServices::send(active, "reloadProjectView");
        break;
    default:
        break;
    }
}

void WABModuleSwitcher::bringWindowFront()
{
    if (m_window && m_window->isVisible()) {
        m_window->raise();
        m_window->activateWindow();
    }
}

Qt::DropActions WABModuleSwitcher::mainSegmentControlMouseEnteredAtIndex(WABMainSegmentControl *control, int index,
                                                                          const QMimeData *)
{
    if (index == control->selectedSegment())
        return Qt::IgnoreAction;
    if (m_dndTimer)
        m_calls->cancel(m_dndTimer);
    const int tag = control->tagForSegment(index);
    m_dndTimer = m_calls->after(1000, this, [this, tag, index] { changeModule(tag, index); });
    return Qt::LinkAction;
}

void WABModuleSwitcher::mainSegmentControlMouseExitedAtIndex(WABMainSegmentControl *, int)
{
    if (m_dndTimer)
        m_calls->cancel(m_dndTimer);
    m_dndTimer = 0;
}

void WABModuleSwitcher::changeModule(int tag, int index)
{
    // The hover timer has fired: the drag leaving the segment from now on
    // no longer holds the switch back.
    m_dndTimer = 0;
    if (!m_window)
        return;
    // Five flips of the highlight: the segment blinks and ends without it.
    // A flip is skipped where the highlight already shows what it would
    // (the drag left the segment meanwhile, which turned it off), so the
    // blink still ends with the highlight off.
    QPointer<WABBGButton> segment = m_window->moduleSwitcher()->segment(index);
    const struct
    {
        int ms;
        bool highlighted;
    } blink[] = {{100, false}, {300, true}, {500, false}, {700, true}, {900, false}};
    for (const auto &step : blink)
        m_calls->after(step.ms, this, [segment, highlighted = step.highlighted] {
            if (segment && segment->isDragged() != highlighted)
                segment->changeDragged();
        });
    if (m_dragSwitch)
        m_calls->cancel(m_dragSwitch);
    m_dragSwitch = m_calls->after(700, this, [this, tag] { reallyChangeModule(tag); });
}

void WABModuleSwitcher::reallyChangeModule(int tag)
{
    const auto selectLocalSource = [](const char *plugin, const char *model, const char *nodeOperation) {
        const auto node = WABServices::ask<WFKNodePtr>(WABServices::find(QLatin1String(model)), nodeOperation);
        WABServices::send(QLatin1String(plugin), "selectPluginNode", Q_ARG(WFKNodePtr, node));
    };
    // A drag resting on another segment meanwhile keeps its own timer.
    m_dragSwitch = 0;
    switch (tag) {
    case 1:
        moduleButtonActivated(1);
        selectLocalSource("WABTaskPluginController", "WABTaskLocalModel", "pluginTaskNode");
        break;
    case 2:
        moduleButtonActivated(2);
        selectLocalSource("WABEventPluginController", "WABEventLocalModel", "pluginEventNode");
        break;
    case 3:
        moduleButtonActivated(3);
        break;
    case 4:
        moduleButtonActivated(4);
        selectLocalSource("WABProjectPluginController", "WABProjectLocalModel", "pluginProjectNode");
        break;
    default:
        moduleButtonActivated(0);
        break;
    }
}

bool WABModuleSwitcher::sendNavigationCommand(const QByteArray &selector, QObject *sender)
{
    const QByteArray name = selector.endsWith(':') ? selector.left(selector.size() - 1) : selector;
    if (!WABServices::answers(m_active.data(), name.constData()))
        return false;
    return WABServices::send(m_active.data(), name.constData(), Q_ARG(QObject *, sender));
}

QByteArray WABModuleSwitcher::periodOperation(const QByteArray &selector, int tag, QString *argument)
{
    static const struct
    {
        const char *selector;
        const char *tasks;
        const char *events;
        const char *mode;
    } table[] = {{"allPeriodActivated:", "allTasksActivated", "allEventsActivated", "All"},
                 {"monthPeriodActivated:", "monthTasksActivated", "monthEventsActivated", "Month"},
                 {"weekPeriodActivated:", "weekTasksActivated", "weekEventsActivated", "Week"},
                 {"dayPeriodActivated:", "dayTasksActivated", "dayEventsActivated", "Day"}};
    for (const auto &entry : table) {
        if (selector != entry.selector)
            continue;
        switch (tag) {
        case 1:
            return entry.tasks;
        case 2:
            return entry.events;
        case 3:
            if (argument)
                *argument = QLatin1String(entry.mode);
            return "calendarPeriodModeDidChange";
        default:
            return {};
        }
    }
    return {};
}

bool WABModuleSwitcher::sendPeriodCommand(const QByteArray &selector)
{
    QString argument;
    const QByteArray operation = periodOperation(selector, activeTag(), &argument);
    if (operation.isEmpty())
        return false;
    if (!argument.isEmpty())
        return WABServices::send(m_active.data(), operation.constData(), Q_ARG(QString, argument));
    return WABServices::send(m_active.data(), operation.constData());
}
