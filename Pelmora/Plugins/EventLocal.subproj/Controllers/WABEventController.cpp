#include "WABEventController.h"

#include "platform/ui/ResponderChain.h"

#include "WABAppearanceApplier.h"
#include "WABEventLocalController.h"
#include "WABEventLocalModel.h"
#include "WABEventPluginController.h"
#include "WABEventPreferencePane.h"
#include "WABEventTemplates.h"
#include "WABServices.h"

#include "WBRKEvent.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"

#include <QMutex>
#include <QTimer>

namespace {

using platform::defaults;

const QString localPaneClass = QStringLiteral("WABEventLocalController");
const QString sharingClass = QStringLiteral("WABHalvernController");

} // namespace

WABEventController *WABEventController::sharedInstance()
{
    static QMutex lock;
    static WABEventController *instance = nullptr;
    QMutexLocker locker(&lock);
    if (!instance)
        instance = new WABEventController;
    return instance;
}

WABEventController::WABEventController(QObject *parent)
    : WABCalendarModuleController({QStringLiteral("eventMainView"), localPaneClass, sharingClass, calendarWidthKey,
                                   splitterPositionKey,
                                   "*** Event splitter filter position was ugly, value has been reseted ***"},
                                  WABEventPluginController::sharedInstance(), parent)
{
    m_templates = defaults().objectForKey(WABEventTemplates::dictionaryKey).toMap();
    if (m_templates.isEmpty())
        resetTemplateDictionary();
    // A save recounts the local node: its row shows the new count at once.
    WABEventPluginController *outline = WABEventPluginController::sharedInstance();
    WABEventLocalModel *model = WABEventLocalModel::sharedInstance();
    connect(model, &WABEventLocalModel::pluginEventNodeChanged, outline,
            [outline, model] { outline->reloadEventPluginNode(model->pluginEventNode()); });
}

WABEventController::~WABEventController() = default;

void WABEventController::resetTemplateDictionary()
{
    m_templates = WABEventTemplates::defaultDictionary();
    defaults().setObject(m_templates, WABEventTemplates::dictionaryKey);
}

WABEventPreferencePane *WABEventController::preferencePane()
{
    if (!m_pane)
        m_pane = std::make_unique<WABEventPreferencePane>([this] { return m_templates; },
                                                          [this](const QVariantMap &t) { m_templates = t; },
                                                          [this] { resetTemplateDictionary(); });
    return m_pane.get();
}

void WABEventController::setupPreferences() { preferencePane()->iconbarPrefItem(); }
WPKIconbarPrefItem *WABEventController::iconbarPrefItem() { return preferencePane()->iconbarPrefItem(); }
QWidget *WABEventController::preferencesClientView() { return preferencePane()->view(); }
void WABEventController::defaultsActivated(QObject *sender) { preferencePane()->defaultsActivated(sender); }
void WABEventController::savePreferences() { preferencePane()->savePreferences(); }
void WABEventController::loadPreferences() { preferencePane()->loadPreferences(); }
void WABEventController::displayPreferencesTab(int index) { preferencePane()->displayPreferencesTab(index); }

void WABEventController::preferencesWillDisplayPreferencesClient(WPKPreferenceClient *)
{
    preferencePane()->preferencesWillDisplay();
}

void WABEventController::preferencesDidDisplayPreferencesClient(WPKPreferenceClient *)
{
    preferencePane()->preferencesDidDisplay();
}

QWidget *WABEventController::eventMainView() const
{
    return moduleView();
}

WABEventLocalController *WABEventController::listController()
{
    if (m_list)
        return m_list;
    m_list = WABEventLocalController::sharedInstance();
    if (m_servicesStarted) {
        startList();
        WABAppearanceApplier::applyStoredTo(m_list, localPaneClass, defaults());
    }
    return m_list;
}

void WABEventController::startList()
{
    if (m_list && !std::exchange(m_listStarted, true))
        m_list->applicationIsStarting();
}

void WABEventController::applicationIsStarting()
{
    startServices();
    startViews();
}

void WABEventController::startServices()
{
    if (std::exchange(m_servicesStarted, true))
        return;
    // Opened now, whether the list is made or not. A list made already (the
    // views of a start on this module) starts with the views.
    WABEventLocalModel::sharedInstance()->eventManager();
    later(10, [] {
        for (const QString &name : {sharingClass, QStringLiteral("WABBirthdaySubscribeController"),
                                    QStringLiteral("WABEventSubscribeController"),
                                    QStringLiteral("WABTrashEventController")})
            WABServices::send(name, "applicationIsStarting");
    });
}

void WABEventController::startViews()
{
    if (m_viewsStarted || !m_servicesStarted)
        return;
    m_viewsStarted = true;
    // Building the views selects the local source, which makes the list.
    eventMainView();
    startList();
    if (WABEventLocalController *list = listController())
        list->restoreTaskPanel();
    restoreLayout(nodeChangedNotification);
}

void WABEventController::applicationIsTerminating()
{
    WBRKEvent::cleanFileCache();
    // A list never made has nothing of its own to keep: the store is saved
    // all the same.
    if (m_list)
        m_list->applicationIsTerminating();
    else if (WBRKEventManager *store = WABEventLocalModel::sharedInstance()->eventManager())
        store->saveToArchive();
    for (const QString &name : {QStringLiteral("WABEventForContactController"),
                                QStringLiteral("WABEventSubscribeController"),
                                QStringLiteral("WABBirthdaySubscribeController"),
                                QStringLiteral("WABTrashEventController"), sharingClass})
        WABServices::send(name, "applicationIsTerminating");
    storeLayout();
}

void WABEventController::reloadEventView()
{
    reloadShownView();
}

void WABEventController::allEventsActivated()
{
    WABServices::send(activeSubController(), "allEventsActivated");
}

void WABEventController::monthEventsActivated()
{
    WABServices::send(activeSubController(), "monthEventsActivated");
}

void WABEventController::weekEventsActivated()
{
    WABServices::send(activeSubController(), "weekEventsActivated");
}

void WABEventController::dayEventsActivated()
{
    WABServices::send(activeSubController(), "dayEventsActivated");
}

void WABEventController::switchShowAsMode()
{
    WABServices::send(activeSubController(), "switchShowAsMode");
}

bool WABEventController::validateMenuItem(QAction *item)
{
    if (item && !activeSourceServes(item))
        return false;
    if (!item || platform::ResponderChain::selectorOfAction(item) != "showEventsAsMenuItemActivated:")
        return true;
    bool enabled = true;
    WABServices::send(activeSubController(), "validateShowEventsAsItem", Q_RETURN_ARG(bool, enabled),
                      Q_ARG(QAction *, item));
    return enabled;
}

void WABEventController::nextYear(QObject *sender)
{
    sendToActive("nextYear", sender);
}

void WABEventController::previousYear(QObject *sender)
{
    sendToActive("previousYear", sender);
}

void WABEventController::nextMonth(QObject *sender)
{
    sendToActive("nextMonth", sender);
}

void WABEventController::previousMonth(QObject *sender)
{
    sendToActive("previousMonth", sender);
}

void WABEventController::todayActivated(QObject *sender)
{
    sendToActive("todayActivated", sender);
}

void WABEventController::searchActivated(QObject *sender)
{
    sendToShown("searchActivated", sender);
}

void WABEventController::export_(QObject *sender)
{
    sendToShown("export_", sender);
}

void WABEventController::exportAll(QObject *sender)
{
    sendToShown("exportAll", sender);
}
