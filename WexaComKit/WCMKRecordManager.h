#pragma once

#include "WCMKNode.h"
#include "WCMKRecordManagerProtocol.h"

#include <QHash>
#include <QUrl>
#include <QVariantMap>

#include <functional>

// The owner of the communication store: opens "Communications.coredata",
// keeps the sources tree "SourcesV4.nv4tree" that lists the kinds of
// communication, and answers cross-kind questions by asking the kind
// manager of each source.
class WCMKRecordManager : public WCMKRecordManagerProtocol
{
public:
    // The process-wide manager over the user's communications folder.
    static WCMKRecordManager *sharedInstance();
    // Replaces the shared manager (and lets the kind managers start again);
    // nullptr: a new one over the user's folder on next use.
    static void setSharedInstance(std::unique_ptr<WCMKRecordManager> manager);

    // A manager over the given folder; an empty one means the user's folder.
    explicit WCMKRecordManager(const QString &communicationsFolder = {});
    ~WCMKRecordManager() override;

    static QString defaultCommunicationsFolder();
    QString communicationsFolder() const;
    QString treeFilePath() const;

    // A source is a record class name; its manager is found here. Libraries
    // add theirs (the e-mail manager under "WCMKCoreEmail").
    static void registerManagerForSource(const QString &source, std::function<WCMKRecordManagerProtocol *()> manager);
    static WCMKRecordManagerProtocol *managerForSource(const QString &source);

    // The sources tree (loaded from its file on first use; nullptr without one).
    WCMKNodePtr core();
    QStringList sources();
    QStringList labelsForSource(const QString &source);
    QString nicerLabelForSource(const QString &source, const QString &label);
    QIcon imageForSource(const QString &source, const QString &label);
    QIcon iconForSource(const QString &source);
    WCMKRecordList personsForSource(const QString &source, const QStringList &labels);
    WCMKRecordList personsForUniqueIds(const QStringList &uniqueIds, bool createIfNecessary);
    // {source: records} over the labels ("All" when none), each record once.
    QHash<QString, WCMKRecordList> recordsForClass(const QString &source, const std::optional<QStringList> &labels,
                                                   const std::optional<QStringList> &personsUID);
    QUrl recordURLForRecord(WCMKCoreRecord *) const { return {}; }
    void removeURLForRecord(WCMKCoreRecord *) {}

    static QString manyRecordMessage();
    static QString emptyRecordMessage();
    // The display cache: a private folder of the user (mode 0700, owner checked).
    static QString htmlCacheFolder();
    static bool createHtmlCache();
    static void cleanHtmlCache();
    static QUrl manyRecordURL();
    static QUrl emptyRecordURL();

    // WCMKRecordManagerProtocol
    QIcon icon() const override { return {}; }
    bool isSearchable() const override { return true; }
    QString searchTextFieldPlaceHolderString() const override;
    WCMKRecordList recordsForLabel(const QString &label, const std::optional<QStringList> &personsUID) override;
    QStringList labels() override;
    QString nicerLabelForLabel(const QString &label) override;
    QIcon imageForLabel(const QString &label) override;
    WCMKRecordList personsForLabel(const QString &label) override;
    QIcon imageForDirection(int) const override { return {}; }
    bool openRecord(WCMKCoreRecord *) override { return false; }
    bool createLackingMetadataFiles() override { return false; }
    bool upgradeCommunicationsToV3Format() override { return false; }
    std::shared_ptr<const platform::ManagedObjectModel> managedObjectModel() override;
    platform::ManagedObjectContext *managedObjectContext() override;
    std::shared_ptr<platform::PersistentStoreCoordinator> persistentStoreCoordinator() override;
    platform::PersistentStore *primaryStore() override;
    bool storeRecord(WCMKCoreRecord *) override { return false; }
    bool storeRecord(WCMKCoreRecord *, bool) override { return false; }
    bool unstoreRecord(WCMKCoreRecord *) override { return false; }
    bool unstoreRecords(const QList<WCMKCoreRecord *> &) override { return false; }
    QObject *createEditionController() override;
    void backupData() override {}
    void restoreData() override {}

private:
    struct Private;
    std::unique_ptr<Private> d;
};
