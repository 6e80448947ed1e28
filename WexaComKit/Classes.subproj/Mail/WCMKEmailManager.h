#pragma once

#include "WCMKNode.h"
#include "WCMKRecordManagerProtocol.h"

#include "platform/foundation/SortDescriptor.h"

#include <QDateTime>
#include <QObject>
#include <QSet>

#include <chrono>
#include <functional>

namespace platform {
class MaildirWatcher;
struct MessageFile;
}

class WCMKContactSource;
class WCMKEmailPrefController;
class WCMKMessageDeletionDelegateProtocol;
class WCMKNoCacheMboxImporter;
class WEMKMailAppWrapper;

inline const QString kWCMKAllEmailRecordsWillBeDeletedNotification
    = QStringLiteral("kWCMKAllEmailRecordsWillBeDeletedNotification");
inline const QString kWCMKEmailManagerMinimumContentCreationDateKey
    = QStringLiteral("WCMKEmailManager_minimumContentCreationDate");

// The kind manager of e-mails. E-mails are references to the messages of the
// user's Maildir mailboxes, imported into the communication store from the
// mailboxes the user observes. Keeps the label tree ("All", "In", "Out", one
// label per observed mailbox), lists e-mails and persons by label, imports and
// removes whole mailboxes, watches the observed mailboxes for new messages
// (imported in batches on an import thread of its own), and moves the stored
// mailboxes over when an account changes from the Maildir++ layout to the
// nested one.
class WCMKEmailManager : public QObject, public WCMKRecordManagerProtocol
{
    Q_OBJECT
public:
    // The process-wide manager, registered with the record manager as the
    // manager of "WCMKCoreEmail".
    static WCMKEmailManager *sharedInstance();
    // Replaces it (tests, or a new store); nullptr: a new one on next use.
    static void setSharedInstance(std::unique_ptr<WCMKEmailManager> manager);

    // Over the given mail store and preference file (the configured store and
    // the default file when not given).
    WCMKEmailManager();
    explicit WCMKEmailManager(
        std::unique_ptr<WEMKMailAppWrapper> wrapper, const QString &preferencesPath = {});
    ~WCMKEmailManager() override;

    // The contact store whose cards give the addresses of the people the
    // e-mails are listed for; not owned. nullptr: the shared one.
    void configureToUseAddressBook(WCMKContactSource *contacts);
    WCMKEmailPrefController *prefController() const;
    void setPrefController(std::unique_ptr<WCMKEmailPrefController> controller);
    WEMKMailAppWrapper *mailWrapper() const;
    void rebuildStructure();
    WCMKNodePtr core() const;
    // The full paths of the observed mailboxes (the keys of "All").
    QStringList observedMailboxPaths() const;

    // The "Person" rows of the contacts owning an address (compared in lower
    // case); none is made.
    QSet<platform::ManagedObject *> personsForEmailAddress(const QString &address);
    // The rows of an entity for the contacts owning the address. When asked to
    // create and no row at all exists, one is made for each such contact and
    // the store is saved a moment later, so that a burst of lookups saves once.
    QSet<platform::ManagedObject *> personsForEmailAddress(
        const QString &address, const QString &entity, bool createIfNecessary);
    // The same for several addresses; rows made here are saved at once.
    QSet<platform::ManagedObject *> personsForEmailAddresses(
        const QStringList &addresses, const QString &entity, bool createIfNecessary);
    // The delayed save of the rows made for single addresses (1 s by default).
    void setDelayedSaveInterval(std::chrono::milliseconds interval);
    bool hasPendingDelayedSave() const;
    // Runs a pending delayed save now; false when none was pending or it failed.
    bool flushDelayedSave();

    static QString manyRecordMessage();
    static QString emptyRecordMessage();

    // E-mails of a label, optionally of given contacts, optionally within
    // [from, to) by sending or reception date (only when both are given).
    WCMKRecordList recordsForLabel(const QString &label, const std::optional<QStringList> &personsUID,
        const QDateTime &from, const QDateTime &to,
        const QList<platform::SortDescriptor> &sortDescriptors = {});

    // Whole mailboxes.
    bool storeAllObjectsOfMailBoxAtPath(const QString &path);
    bool storeAllObjectsOfMailBoxAtPathes(const QStringList &paths);
    bool unstoreAllObjectsOfMailBoxAtPath(const QString &path);
    void removeAllStoredObjects() { removeAllStoredObjectsAndInformDelegate(nullptr); }
    bool removeAllStoredObjectsAndInformDelegate(WCMKMessageDeletionDelegateProtocol *delegate);

    // Watching the observed mailboxes for new messages. The first call imports
    // the messages that arrived since the threshold date and then follows new
    // ones; later calls do nothing. Always true.
    bool startLookingForNewEmlxFilesAsynchronously();
    bool isLookingForNewEmlxFilesAsynchronously() const;
    // The date after which a message file counts as new to the watch.
    QDateTime minimumCreationDate() const;
    void updateMinimumCreationDate(const QDateTime &date);
    void disableLiveUpdates();
    void enableLiveUpdates();
    platform::MaildirWatcher *liveWatcher() const;
    // Runs the event loop until every batch handed to the import thread is done.
    void waitForPendingImports();
    // Makes the batch importers of the import thread (tests put in their own).
    using BatchImporterFactory = std::function<std::unique_ptr<WCMKNoCacheMboxImporter>()>;
    void setBatchImporterFactory(BatchImporterFactory factory);
    // Imports one batch of message files with the observed mailboxes they lie
    // in, on the calling thread; with a threshold, it becomes the new
    // threshold once the batch was saved. The user's own addresses are read
    // from the contacts unless given (the import thread is given them).
    // false when the batch failed.
    bool importBatch(const QStringList &paths, const QStringList &mailboxPaths,
        const QDateTime &thresholdOnSuccess = {},
        const std::optional<QStringList> &meAddresses = std::nullopt);

    // The layout migration: stored mailboxes of the Maildir++ form whose
    // account now holds them in the nested form.
    QHash<QString, QString> mailboxesToMigrate();
    bool needsLayoutMigration() { return !mailboxesToMigrate().isEmpty(); }
    // Moves the stored e-mails of those mailboxes to their new folders, each
    // found again by message id so that its categories and projects stay;
    // e-mails whose message is gone are removed. The delegate follows it and
    // may stop it, which leaves the store as it was. true when it was saved.
    bool migrateTo107(WCMKMessageDeletionDelegateProtocol *delegate = nullptr);
    // The first import of every observed mailbox.
    bool upgradeCommunicationsToV3Format(WCMKEmailPrefController *controller);

    // Preference hooks of the mail preferences pane, forwarded to the controller.
    void setupPreferences() { }
    void defaultsActivated();
    void savePreferences();
    QString helpURL() const;

    bool loadDatasFromDisk() { return false; }
    bool saveDatasToDisk();
    bool needToSaveDatas() const { return m_needToSaveDatas; }

    // WCMKRecordManagerProtocol
    QIcon icon() const override;
    bool isSearchable() const override { return true; }
    QString searchTextFieldPlaceHolderString() const override;
    WCMKRecordList recordsForLabel(
        const QString &label, const std::optional<QStringList> &personsUID) override;
    QStringList labels() override;
    QString nicerLabelForLabel(const QString &label) override;
    QIcon imageForLabel(const QString &label) override;
    WCMKRecordList personsForLabel(const QString &label) override;
    QIcon imageForDirection(int direction) const override;
    bool openRecord(WCMKCoreRecord *record) override;
    bool createLackingMetadataFiles() override { return false; }
    bool upgradeCommunicationsToV3Format() override;
    std::shared_ptr<const platform::ManagedObjectModel> managedObjectModel() override;
    platform::ManagedObjectContext *managedObjectContext() override;
    std::shared_ptr<platform::PersistentStoreCoordinator> persistentStoreCoordinator() override;
    platform::PersistentStore *primaryStore() override;
    QList<QObject *> prefTabViewItems() override;
    bool storeRecord(WCMKCoreRecord *record) override { return storeRecord(record, true); }
    bool storeRecord(WCMKCoreRecord *record, bool saveDatas) override;
    bool unstoreRecord(WCMKCoreRecord *record) override;
    bool unstoreRecords(const QList<WCMKCoreRecord *> &records) override;
    QObject *createEditionController() override { return nullptr; }
    void backupData() override { }
    void restoreData() override { }

private:
    // The record's message file where it lies now (see MailStore::locateMessage),
    // stored back when the mail client renamed or moved it; empty when gone.
    QString currentMessagePath(WCMKCoreRecord *record);
    void handleRenamedMessages(const QList<platform::MessageFile> &files);
    void handleAddedMessages(const QString &mailboxPath, const QStringList &paths);
    void queueBatch(
        const QStringList &paths, const QStringList &mailboxPaths, const QDateTime &thresholdOnSuccess);
    // Imports the mailboxes; failures are logged under the operation's name.
    bool storeMailboxes(const QStringList &paths, const QString &operation);
    bool deleteEmails(const QList<platform::ManagedObject *> &emails, const QString &mailboxName,
        WCMKMessageDeletionDelegateProtocol *delegate, qsizetype saveEvery, const QString &operation);
    bool delayedSaveContext();

    struct Private;
    std::unique_ptr<Private> d;
    bool m_needToSaveDatas = false;
};
