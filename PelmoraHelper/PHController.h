#pragma once

#include "PHStoreHost.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>

class PHScheduler;
class QDBusServiceWatcher;

// Arbitrates the task and event stores between the helper and the main
// program, which must never hold them at the same time. The main program is
// present while it owns its bus name; the stores open 15 seconds after the
// helper starts or after the main program leaves, and close when it arrives
// or when it asks (ReleaseStores, before it opens them). A program that asked
// keeps them until its connection is gone.
class PHController : public QObject
{
    Q_OBJECT

public:
    struct Options
    {
        // The main program is installed beside the helper: without it the
        // helper opens nothing until it has run once.
        bool mainProgramInstalled = true;
        qint64 loadDelayMs = 15000;
    };

    enum class State { NoData, LoadPending, Loaded };

    PHController(PHStoreHost &host, PHScheduler &scheduler, const QDBusConnection &bus, const Options &options,
                 QObject *parent = nullptr);
    ~PHController() override;

    // False when neither store file exists: then nothing else works.
    bool start();

    State state() const { return m_state; }
    PHStores stores() const { return m_host.stores(); }
    bool isMainProgramRunning() const;

    // The main program (caller, a unique bus name) asks for the stores:
    // they are saved and closed before this returns.
    bool releaseStores(const QString &caller);

    static constexpr const char *loadTaskName = "PHController.load";
    // The passes after a load that empty the stores' undo histories; the
    // last one also turns their unchanged objects back into faults.
    static constexpr const char *clearUndoTaskName = "PHController.clearUndo";
    static constexpr unsigned clearUndoPasses = 6;
    unsigned clearUndoStackAndProcessPendingChangesCount() const { return m_clearUndoCount; }

Q_SIGNALS:
    void contextsWillLoad();
    void contextsDidLoad(const PHStores &stores);
    void contextsWillBeReset(const PHStores &stores);
    // The main program left: keys it had switched off come back.
    void mainProgramDidQuit();

private:
    void mainProgramAppeared();
    void nameVanished(const QString &name);
    void scheduleLoad();
    void loadDataContexts();
    void unloadDataContexts();
    void clearUndoStackAndProcessPendingChanges();

    PHStoreHost &m_host;
    PHScheduler &m_scheduler;
    QDBusConnection m_bus;
    Options m_options;
    State m_state = State::NoData;
    QDBusServiceWatcher *m_watcher = nullptr;
    QString m_holder; // the caller that asked for the stores, while it lives
    unsigned m_clearUndoCount = 0;
};
