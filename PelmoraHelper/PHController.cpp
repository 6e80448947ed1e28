#include "PHController.h"

#include "PHDebugLog.h"
#include "PHScheduler.h"
#include "PHSunslateEventModel.h"
#include "PHSunslateTaskModel.h"

#include "WBRKEventManager.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKTodoManager.h"

#include "platform/foundation/Log.h"
#include "platform/objectstore/ManagedObject.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/ipc/HelperProtocol.h"

#include <QDBusServiceWatcher>

namespace helper = platform::helper;

namespace {

constexpr double loadDelaySeconds(qint64 ms)
{
    return double(ms) / 1000.0;
}

QList<platform::ManagedObjectContext *> contextsOf(const PHStores &stores)
{
    QList<platform::ManagedObjectContext *> contexts;
    if (stores.todoManager && stores.todoManager->managedObjectContext())
        contexts << stores.todoManager->managedObjectContext();
    if (stores.eventManager && stores.eventManager->managedObjectContext())
        contexts << stores.eventManager->managedObjectContext();
    return contexts;
}

} // namespace

PHController::PHController(PHStoreHost &host, PHScheduler &scheduler, const QDBusConnection &bus,
                           const Options &options, QObject *parent)
    : QObject(parent)
    , m_host(host)
    , m_scheduler(scheduler)
    , m_bus(bus)
    , m_options(options)
{
}

PHController::~PHController()
{
    m_scheduler.cancel(QString::fromLatin1(loadTaskName));
    m_scheduler.cancel(QString::fromLatin1(clearUndoTaskName));
}

bool PHController::isMainProgramRunning() const
{
    return helper::hasOwner(m_bus, QString::fromLatin1(helper::mainServiceName));
}

bool PHController::start()
{
    if (!m_host.storesExist()) {
        platform::log(QStringLiteral("[PHController init] No Data is available from Pelmora!"));
        return false;
    }
    m_watcher = new QDBusServiceWatcher(QString::fromLatin1(helper::mainServiceName), m_bus,
                                        QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(m_watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString &name, const QString &, const QString &newOwner) {
                if (name == QLatin1String(helper::mainServiceName) && !newOwner.isEmpty())
                    mainProgramAppeared();
                else if (newOwner.isEmpty())
                    nameVanished(name);
            });
    PHDebugLog(m_options.mainProgramInstalled
                   ? QStringLiteral("Pelmora Application is installed on the machine.")
                   : QStringLiteral("Pelmora Application is NOT installed on the machine. Data will not be loaded. "
                                    "Minimum memory consumption mode activated."));
    if (!m_options.mainProgramInstalled)
        return true;
    if (isMainProgramRunning()) {
        PHDebugLog(QStringLiteral("Pelmora Application or Helper (%1) is launched. Data will not be loaded until Pelmora quit.")
                       .arg(QString::fromLatin1(helper::mainServiceName)));
        return true; // nothing is loaded until the main program leaves
    }
    PHDebugLog(QStringLiteral("Pelmora Application is not launched. Data will be loaded in %1 seconds.")
                   .arg(loadDelaySeconds(m_options.loadDelayMs), 0, 'f', 6));
    scheduleLoad();
    return true;
}

void PHController::mainProgramAppeared()
{
    PHDebugLog(QStringLiteral("Pelmora Application has just been launched. Data will be unloaded."));
    m_scheduler.cancel(QString::fromLatin1(loadTaskName));
    unloadDataContexts();
}

void PHController::nameVanished(const QString &name)
{
    const bool mainLeft = name == QLatin1String(helper::mainServiceName);
    if (!m_holder.isEmpty() && name == m_holder) {
        m_watcher->removeWatchedService(m_holder);
        m_holder.clear();
    }
    if (mainLeft) {
        PHDebugLog(QStringLiteral("Pelmora Application just quit. Data will be loaded in %1 seconds.")
                       .arg(loadDelaySeconds(m_options.loadDelayMs), 0, 'f', 6));
        m_options.mainProgramInstalled = true; // it has run once
        Q_EMIT mainProgramDidQuit();
    }
    scheduleLoad();
}

void PHController::scheduleLoad()
{
    // Nothing while anybody holds the stores; each departure restarts the wait.
    if (m_state == State::Loaded || isMainProgramRunning() || !m_holder.isEmpty())
        return;
    m_state = State::LoadPending;
    Q_EMIT contextsWillLoad();
    m_scheduler.schedule(QString::fromLatin1(loadTaskName), m_options.loadDelayMs, [this] { loadDataContexts(); });
}

bool PHController::releaseStores(const QString &caller)
{
    m_scheduler.cancel(QString::fromLatin1(loadTaskName));
    if (!caller.isEmpty() && m_watcher && helper::hasOwner(m_bus, caller)) {
        if (!m_holder.isEmpty())
            m_watcher->removeWatchedService(m_holder);
        m_holder = caller;
        m_watcher->addWatchedService(caller);
    }
    unloadDataContexts();
    return true;
}

void PHController::loadDataContexts()
{
    // A program may have come while the wait ran out.
    if (isMainProgramRunning() || !m_holder.isEmpty()) {
        m_state = State::NoData;
        return;
    }
    const PHStores before = m_host.stores();
    const PHStores stores = m_host.load();
    PHDebugLog(!before.taskModel && stores.taskModel ? QStringLiteral("Tasks successfully loaded")
                                                     : QStringLiteral("Tasks loading failed!"));
    PHDebugLog(!before.eventModel && stores.eventModel ? QStringLiteral("Events successfully loaded")
                                                       : QStringLiteral("Events loading failed!"));
    m_state = State::Loaded;
    Q_EMIT contextsDidLoad(stores);
    m_clearUndoCount = 0;
    m_scheduler.schedule(QString::fromLatin1(clearUndoTaskName), 0, [this] { clearUndoStackAndProcessPendingChanges(); });
}

void PHController::clearUndoStackAndProcessPendingChanges()
{
    // Run on the passes right after the load, once the observers of the load
    // have done their first work, so the stores start with no undo history.
    const QList<platform::ManagedObjectContext *> contexts = contextsOf(m_host.stores());
    for (platform::ManagedObjectContext *context : contexts) {
        context->removeAllUndoActions();
        context->processPendingChanges();
    }
    if (m_clearUndoCount++ < clearUndoPasses - 1) {
        m_scheduler.schedule(QString::fromLatin1(clearUndoTaskName), 0, [this] { clearUndoStackAndProcessPendingChanges(); });
        return;
    }
    m_clearUndoCount = 0;
    // Nothing read by the loading stays in memory. An object with changes not
    // saved yet keeps them: turning it into a fault would lose them.
    for (platform::ManagedObjectContext *context : contexts) {
        for (platform::ManagedObject *object : context->registeredObjects()) {
            if (!object->hasChanges())
                context->refreshObject(object, false);
        }
    }
    PHDebugLog(QStringLiteral("Completely cleared undo stack and faulted all objects"));
}

void PHController::unloadDataContexts()
{
    m_scheduler.cancel(QString::fromLatin1(clearUndoTaskName));
    m_clearUndoCount = 0;
    Q_EMIT contextsWillBeReset(m_host.stores());
    m_host.unload();
    m_state = State::NoData;
    PHDebugLog(QStringLiteral("Tasks and Events MOC have been reset."));
}
