#include "PHController.h"

#include "PHScheduler.h"

#include "platform/foundation/Log.h"
#include "platform/ipc/HelperProtocol.h"

#include <QDBusServiceWatcher>

namespace helper = platform::helper;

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
    if (isMainProgramRunning() || !m_options.mainProgramInstalled)
        return true; // nothing is loaded until the main program leaves
    scheduleLoad();
    return true;
}

void PHController::mainProgramAppeared()
{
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
    const PHStores stores = m_host.load();
    m_state = State::Loaded;
    Q_EMIT contextsDidLoad(stores);
}

void PHController::unloadDataContexts()
{
    Q_EMIT contextsWillBeReset(m_host.stores());
    m_host.unload();
    m_state = State::NoData;
}
