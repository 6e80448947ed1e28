#include "WABTaskController.h"
#include "WABTaskMaintenance.h"

#include "WABServices.h"
#include "WABTaskLocalController.h"
#include "WABTaskLocalModel.h"
#include "WABTaskLocalServices.h"
#include "WABTaskArtwork.h"
#include "WABTaskPreferenceView.h"
#include "WABTaskPluginController.h"

#include "WBRKTodo.h"
#include "WPKIconbarPrefItem.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"

#include <QCoreApplication>
#include <QTimer>

namespace {

using platform::defaults;

const QString localListClass = QStringLiteral("WABTaskLocalController");
const QString sharingClass = QStringLiteral("WABMosswickController");

} // namespace

WABTaskController::WABTaskController(QObject *parent)
    : WABCalendarModuleOf({QStringLiteral("taskMainView"), localListClass, sharingClass, calendarWidthKey,
                           splitterPositionKey,
                           "*** Task splitter filter position was ugly, value has been reseted ***",
                           [] { return WABTaskLocalController::sharedInstance(); }},
                          WABTaskPluginController::sharedInstance(), parent)
{
}

WABTaskController::~WABTaskController() = default;

QWidget *WABTaskController::taskMainView() const
{
    return moduleView();
}

void WABTaskController::startServices()
{
    if (!beginServices())
        return;
    if (!defaults().stringForKey(WABTaskPreferences::deletePeriodKey).isEmpty())
        loadPreferences();
    else
        defaultsActivated(nullptr);
    WABTaskLocalServices::sharedInstance()->start(qEnvironmentVariableIsSet("PELMORA_DEBUG") ? 40000 : 10000);
    later(10, [] {
        for (const QString &name : {sharingClass, QStringLiteral("WABTrashTaskController"),
                                    QStringLiteral("WABTaskSubscribeController")})
            WABServices::send(name, "applicationIsStarting");
    });
    WABServices::send(QStringLiteral("WABCalendarSyncManager"), "applicationIsStarting");
    servicesStarted();
}

void WABTaskController::startViews()
{
    if (laidOut())
        return;
    startServices();
    // Building the views selects the local source, which makes the list.
    moduleView();
    // The details pane starts as it was left: hidden a moment later unless
    // it was left shown.
    if (WABTaskLocalController *list = listController())
        list->restoreDetailsPane();
    restoreLayout(nodeChangedNotification);
}

void WABTaskController::applicationIsTerminating()
{
    // The tidying operations still queued or running leave the store as it
    // is: no question, no save, no merge on the way out.
    WABTaskMaintenance::cancelQueuedOperations();
    // The task files written for drags and mails go with the session.
    WBRKTodo::cleanFileCache();
    // A list never made has nothing to keep; the store is saved all the same.
    if (WABTaskLocalController *list = madeListController())
        list->applicationIsTerminating();
    else if (WBRKTodoManager *store = WABTaskLocalModel::sharedInstance()->todoManager())
        store->saveToArchive();
    for (const QString &name : {QStringLiteral("WABTaskForContactController"),
                                QStringLiteral("WABTrashTaskController"), sharingClass,
                                QStringLiteral("WABTaskSubscribeController")})
        WABServices::send(name, "applicationIsTerminating");
    WABTaskLocalServices::sharedInstance()->stop();
    storeLayout();
}

void WABTaskController::reloadTaskView()
{
    reloadShownView();
}

void WABTaskController::setupPreferences()
{
    if (m_prefView)
        return;
    const QString title = QCoreApplication::translate("TasksStrings", "Tasks");
    m_prefItem = std::make_unique<WPKIconbarPrefItem>(QStringLiteral("TasksId"));
    m_prefItem->setTitle(title);
    m_prefItem->setCategoryName(QCoreApplication::translate("NV4Strings", "Tasks & Events"));
    m_prefItem->setImage(WABTaskArtwork::image(WABTaskArtwork::TaskPlugin, 32));
    m_prefView = std::make_unique<WABTaskPreferenceView>();
    m_prefView->setValues(m_preferences);
    connect(m_prefView.get(), &WABTaskPreferenceView::deleteChanged, this,
            &WABTaskController::storeImmediatePreferences);
    connect(m_prefView.get(), &WABTaskPreferenceView::markingChanged, this,
            &WABTaskController::storeImmediatePreferences);
    connect(m_prefView.get(), &WABTaskPreferenceView::filesChanged, this,
            &WABTaskController::storeImmediatePreferences);
}

WPKIconbarPrefItem *WABTaskController::iconbarPrefItem()
{
    setupPreferences();
    return m_prefItem.get();
}

QWidget *WABTaskController::preferencesClientView()
{
    setupPreferences();
    return m_prefView.get();
}

// The deletion, marking and file controls store their values as they change.
void WABTaskController::storeImmediatePreferences()
{
    if (!m_prefView)
        return;
    const WABTaskPreferences shown = m_prefView->values();
    m_preferences.deleteActivate = shown.deleteActivate;
    m_preferences.deletePeriod = shown.deletePeriod;
    m_preferences.completedMarking = shown.completedMarking;
    m_preferences.cancelledMarking = shown.cancelledMarking;
    m_preferences.singleFile = shown.singleFile;
    defaults().setInteger(shown.singleFile, WABTaskPreferences::singleFileKey);
    defaults().setInteger(shown.deleteActivate ? 1 : 0, WABTaskPreferences::deleteActivateKey);
    defaults().setObject(shown.deletePeriod, WABTaskPreferences::deletePeriodKey);
    shown.saveMarkings(defaults());
}

void WABTaskController::loadPreferences()
{
    m_preferences = WABTaskPreferences::load(defaults(), m_preferences);
    // The deletion values go back as the pane holds them ("1" for a period
    // stored empty or without digits).
    defaults().setInteger(m_preferences.deleteActivate ? 1 : 0, WABTaskPreferences::deleteActivateKey);
    defaults().setObject(m_preferences.deletePeriod, WABTaskPreferences::deletePeriodKey);
    if (m_prefView)
        m_prefView->setValues(m_preferences);
}

void WABTaskController::savePreferences()
{
    if (m_prefView)
        m_preferences = m_prefView->values();
    bool warningChanged = false;
    const bool changed = m_preferences.save(defaults(), &warningChanged);
    if (m_prefView)
        m_prefView->setValues(m_preferences);
    if (warningChanged)
        platform::NotificationCenter::defaultCenter().postNotification(QStringLiteral("WABWarningRefDateChanged"),
                                                                       this);
    WABTaskLocalServices::sharedInstance()->buildBadge();
    WABServices::send(WABServices::findMade(localListClass), "shouldApplyTasksPreferences", Q_ARG(bool, changed));
    WABServices::send(sharingClass, "shouldApplyTasksPreferences", Q_ARG(bool, changed));
}

void WABTaskController::defaultsActivated(QObject *)
{
    m_preferences = WABTaskPreferences::reset(m_prefView ? m_prefView->values() : m_preferences);
    if (m_prefView)
        m_prefView->setValues(m_preferences);
    // The reset chooses both markings as the pop-ups would.
    m_preferences.saveMarkings(defaults());
    savePreferences();
}
