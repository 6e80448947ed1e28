#include "WABEventController.h"

#include "platform/ui/ResponderChain.h"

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

#include <QTimer>

#include <memory>

namespace {

using platform::defaults;

const QString localPaneClass = QStringLiteral("WABEventLocalController");
const QString sharingClass = QStringLiteral("WABHalvernController");
const QString windowPaintedNotification = QStringLiteral("WABMainWindowDidPaintNotification");
// Seconds between the main window's first paint and the store's opening:
// enough for the paint to reach the screen and the first input to be taken.
constexpr double storeOpenDelay = 0.25;

} // namespace

WABEventController::WABEventController(QObject *parent)
    : WABCalendarModuleOf({QStringLiteral("eventMainView"), localPaneClass, sharingClass, calendarWidthKey,
                           splitterPositionKey,
                           "*** Event splitter filter position was ugly, value has been reseted ***",
                           [] { return WABEventLocalController::sharedInstance(); }},
                          WABEventPluginController::sharedInstance(), parent)
{
    // Nothing here opens the store: the module is made before the window.
    m_templates = defaults().objectForKey(WABEventTemplates::dictionaryKey).toMap();
    if (m_templates.isEmpty())
        resetTemplateDictionary();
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

void WABEventController::startServices()
{
    if (!beginServices())
        return;
    openStoreAfterFirstPaint();
    later(10, [] {
        for (const QString &name : {sharingClass, QStringLiteral("WABBirthdaySubscribeController"),
                                    QStringLiteral("WABEventSubscribeController"),
                                    QStringLiteral("WABTrashEventController")})
            WABServices::send(name, "applicationIsStarting");
    });
    servicesStarted();
}

void WABEventController::openStore()
{
    // The model opens its store as it is made.
    WABEventLocalModel::sharedInstance();
}

void WABEventController::openStoreAfterFirstPaint()
{
    QObject *shell = platform::ClassRegistry::sharedInstance(QStringLiteral("WABController"));
    // Without a main window to wait for, the store opens now.
    if (!shell) {
        openStore();
        return;
    }
    QPointer<WABEventController> self(this);
    const auto openSoon = [self] {
        if (self)
            self->later(storeOpenDelay, [self] {
                if (self)
                    self->openStore();
            });
    };
    if (WABServices::ask<bool>(shell, "mainWindowPainted")) {
        openSoon();
        return;
    }
    platform::NotificationCenter &center = platform::NotificationCenter::defaultCenter();
    auto token = std::make_shared<platform::ObserverToken>();
    *token = center.addObserver(this, windowPaintedNotification, nullptr,
                                [token, openSoon](const platform::Notification &) {
                                    platform::NotificationCenter::defaultCenter().removeObserver(*token);
                                    openSoon();
                                });
}

void WABEventController::startViews()
{
    if (m_viewsStarted || !areServicesStarted())
        return;
    m_viewsStarted = true;
    // Building the views selects the local source, which makes the list.
    eventMainView();
    if (WABEventLocalController *list = listController()) {
        list->restoreTaskPanel();
        list->restoreLowerTabs();
        list->restoreDetailsPane();
    }
    restoreLayout(nodeChangedNotification);
}

void WABEventController::applicationIsTerminating()
{
    WBRKEvent::cleanFileCache();
    // A list never made has nothing of its own to keep: the store is saved
    // all the same, when it was opened.
    if (WABEventLocalController *list = madeListController())
        list->applicationIsTerminating();
    else if (WABEventLocalModel *model = WABEventLocalModel::madeInstance(); model && model->eventManager())
        model->eventManager()->saveToArchive();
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

void WABEventController::willEscapeMainController()
{
    sendToLocalAndSharing("willEscapeMainController");
}

void WABEventController::willBecomeMainController()
{
    sendToLocalAndSharing("willBecomeMainController");
}

void WABEventController::didBecomeMainController()
{
    sendToLocalAndSharing("didBecomeMainController");
}

void WABEventController::switchShowAsMode()
{
    sendToSelected("switchShowAsMode");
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
