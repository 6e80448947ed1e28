#pragma once

#include "platform/objectstore/ObjectStoreError.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

class KQPairing;
namespace platform {
class ManagedObjectContext;
class ManagedObjectModel;
class PersistentStoreCoordinator;
}

// The owner of one pairing store: a SQLite file at the caller's path holding
// the pairings and their changes (model "KQDataSyncModelV1"), stamped with
// the metadata key kVersionKey = 1. Used on the thread that opened it.
//
// Failures come back to the caller as values, each with a log line. A store
// that cannot be opened, a failed fetch and a failed save of cleanAllPairings
// are also shown to the user through the error presenter the application
// installs (none: nothing is shown). Nothing saves but open, cleanAllPairings
// and savePairingManager.
class KQPairingManager
{
public:
    static const QString kVersionKey; // "com.norvale.KQPairingManager.version"
    static constexpr quint64 kVersion = 1;

    // How the application shows an error to the user; called on the
    // manager's thread. An empty one shows nothing.
    using ErrorPresenter = std::function<void(const platform::ObjectStoreError &)>;
    static void setErrorPresenter(ErrorPresenter presenter);

    // Opens the store at the path (creating it when absent), stamps the version
    // and saves. Nothing, with *error, when the store cannot be opened or was
    // written by another version of the library.
    static std::unique_ptr<KQPairingManager> initWithContentsOfFile(const QString &path,
                                                                    platform::ObjectStoreError *error = nullptr);
    virtual ~KQPairingManager();
    KQPairingManager(const KQPairingManager &) = delete;
    KQPairingManager &operator=(const KQPairingManager &) = delete;

    std::shared_ptr<const platform::ManagedObjectModel> managedObjectModel() const;
    std::shared_ptr<platform::PersistentStoreCoordinator> persistentStoreCoordinator() const;
    platform::ManagedObjectContext *managedObjectContext() const;
    QString storePath() const;

    bool savePairingManager(platform::ObjectStoreError *error = nullptr);

    // A pairing with its master and slave, each with a fresh unique id; not
    // saved.
    KQPairing *createNewPairing();
    // The one pairing whose slave's device uid, slave's or master's unique id
    // is the argument; nothing for a null argument, no match, several matches
    // (logged) or a failed fetch (*error set).
    KQPairing *findPairingFromSlaveDeviceUID(const QString &deviceUid, platform::ObjectStoreError *error = nullptr);
    KQPairing *findPairingFromSlaveUID(const QString &uniqueId, platform::ObjectStoreError *error = nullptr);
    KQPairing *findPairingFromMasterUID(const QString &uniqueId, platform::ObjectStoreError *error = nullptr);
    // Every pairing, in the store's order; empty with *error when the fetch fails.
    QList<KQPairing *> allPairings(platform::ObjectStoreError *error = nullptr);
    // Deletes the pairing with its master, slave and their changes; not saved.
    void deletePairing(KQPairing *pairing);
    // Deletes every pairing and saves; on a failed save the deletions stay
    // pending and false comes back with *error. When the pairings cannot be
    // listed nothing is deleted, the save still runs and false comes back
    // with the fetch's error.
    bool cleanAllPairings(platform::ObjectStoreError *error = nullptr);

    // Text dumps for diagnostics.
    QString prettyPrintMaster();
    QString prettyPrintSlave();

protected:
    KQPairingManager();

private:
    bool open(const QString &path, platform::ObjectStoreError *error);
    KQPairing *findPairing(const char *method, const char *format, const QString &argument,
                           platform::ObjectStoreError *error);
    QString prettyPrint(bool master, bool spaced);

    struct Private;
    std::unique_ptr<Private> d;
};
