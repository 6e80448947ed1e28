#pragma once

#include "WCMKNode.h"
#include "WCMKRecordManagerProtocol.h"

#include <QMutex>
#include <QObject>
#include <QVariantMap>

// What differs between the kind managers.
struct WCMKKindInfo
{
    QString managerClass;      // "WCMKCallManager"
    QString archivingError;    // told when the label tree cannot be written; empty: the class's own name
    QString kindFolder;        // "Calls"
    QString previousFile;      // "Calls.plist" in the kind folder; empty: none
    QString entity;            // "Call"
    QString personSet;         // "Calls": counters inCallsCount / outCallsCount, sets inCalls / outCalls
    QString placeholder;       // "Search Phone Calls"
    QString manyText;
    QString emptyText;
    QString editionController; // "WCMKCallEditionController"
    bool storeAlwaysSucceeds = true;   // calls and SMS answer YES whatever the save did
    bool clearsDataFlagOnSave = false; // documents, faxes, chats
    QString openProperty;              // property naming the file opened; empty: never opens
    QString durationProperty;          // negative durations become 0 during the upgrade
    QString filesInverse;              // "documents" / "faxes": old file paths become File rows
    bool chatLogFile = false;          // the old transcript path becomes the chat's File row
    bool documentRecipients = false;   // old recipient addresses become Address rows
};

// The shared behaviour of the managers of calls, documents, faxes, chats and
// SMS: the label tree file, the lists of persons and records of a label, the
// storage of rows with their metadata files, and the upgrade of the records
// of the previous generation.
class WCMKKindManager : public WCMKRecordManagerProtocol
{
public:
    ~WCMKKindManager() override;

    // Drops every kind manager (the next use makes new ones over the current store).
    static void resetSharedInstances();

    const WCMKKindInfo &info() const { return m_info; }
    QString kindFolderPath() const;
    QString treeFilePath() const;
    QString previousGenerationFilePath() const;
    QString metadataFolderPath() const;
    WCMKNodePtr core();
    bool needToSaveCore() const { return m_needToSaveCore; }
    bool needToSaveDatas() const { return m_needToSaveDatas; }

    bool loadCoreFromDisk();
    bool saveCoreToDisk();
    bool loadDatasFromDisk();
    bool saveDatasToDisk();
    void applicationWillTerminate();
    const std::optional<QVariantMap> &datas() const { return m_datas; }

    // Whether a file may be handed to the desktop to open: an existing regular
    // file that is neither executable nor a desktop entry.
    static bool isSafeToOpen(const QString &path);

    QString manyRecordMessage() const;
    QString emptyRecordMessage() const;

    // WCMKRecordManagerProtocol
    QIcon icon() const override;
    bool isSearchable() const override { return true; }
    QString searchTextFieldPlaceHolderString() const override;
    WCMKRecordList recordsForLabel(const QString &label, const std::optional<QStringList> &personsUID) override;
    QStringList labels() override;
    QString nicerLabelForLabel(const QString &label) override;
    QIcon imageForLabel(const QString &label) override;
    WCMKRecordList personsForLabel(const QString &label) override;
    QIcon imageForDirection(int direction) const override;
    bool openRecord(WCMKCoreRecord *record) override;
    bool createLackingMetadataFiles() override;
    bool upgradeCommunicationsToV3Format() override;
    std::shared_ptr<const platform::ManagedObjectModel> managedObjectModel() override;
    platform::ManagedObjectContext *managedObjectContext() override;
    std::shared_ptr<platform::PersistentStoreCoordinator> persistentStoreCoordinator() override;
    platform::PersistentStore *primaryStore() override;
    bool storeRecord(WCMKCoreRecord *record) override;
    bool storeRecord(WCMKCoreRecord *record, bool saveDatas) override;
    bool unstoreRecord(WCMKCoreRecord *record) override;
    bool unstoreRecords(const QList<WCMKCoreRecord *> &records) override;
    QObject *createEditionController() override;
    void backupData() override;
    void restoreData() override;

protected:
    explicit WCMKKindManager(WCMKKindInfo info);
    // Creates the folders and, when missing, the label tree and the empty store.
    void initialise();
    template<class T>
    static T *sharedInstanceOf(const QString &name);

private:
    // Saves the shared context; a failure is logged with the caller's name
    // and shown to the user, and the changes stay in the context.
    bool saveContext(const QString &caller);
    // The record class of the kind ("WCMKCoreCall"), which names its pictures.
    QString recordClass() const;
    // "Error in archiving <manager> core node!", the kind's report of a tree file not written.
    QString archivingReport() const;

    static QRecursiveMutex &creationLock();
    static WCMKKindManager *findShared(const QString &name);
    static void keepShared(const QString &name, std::unique_ptr<WCMKKindManager> manager);

    WCMKKindInfo m_info;
    WCMKNodePtr m_core;
    std::optional<QVariantMap> m_datas;
    bool m_needToSaveCore = false;
    bool m_needToSaveDatas = false;
    // Runs applicationWillTerminate when the application quits; goes with the manager.
    std::unique_ptr<QObject> m_quitObserver;
};

template<class T>
T *WCMKKindManager::sharedInstanceOf(const QString &name)
{
    // One creation at a time: two threads asking at once get the same
    // manager. Recursive, as a manager's start may ask for a manager again.
    QMutexLocker<QRecursiveMutex> creating(&creationLock());
    if (auto *manager = findShared(name))
        return static_cast<T *>(manager);
    auto made = std::unique_ptr<T>(new T());
    T *raw = made.get();
    keepShared(name, std::move(made));
    raw->initialise();
    return raw;
}
