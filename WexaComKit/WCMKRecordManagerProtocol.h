#pragma once

#include <QIcon>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QObject;

namespace platform {
class ManagedObject;
class ManagedObjectContext;
class ManagedObjectModel;
class PersistentStore;
class PersistentStoreCoordinator;
}

class WCMKCoreRecord;

using WCMKRecordList = QList<platform::ManagedObject *>;

// What the communication centre asks of the record manager and of every kind
// manager. A person collection that is std::nullopt means "no person filter";
// an empty one selects nothing.
class WCMKRecordManagerProtocol
{
public:
    virtual ~WCMKRecordManagerProtocol() = default;

    virtual QIcon icon() const = 0;
    virtual bool isSearchable() const = 0;
    virtual QString searchTextFieldPlaceHolderString() const = 0;
    virtual WCMKRecordList recordsForLabel(const QString &label, const std::optional<QStringList> &personsUID) = 0;
    virtual QStringList labels() = 0;
    virtual QString nicerLabelForLabel(const QString &label) = 0;
    virtual QIcon imageForLabel(const QString &label) = 0;
    virtual WCMKRecordList personsForLabel(const QString &label) = 0;
    virtual QIcon imageForDirection(int direction) const = 0;
    virtual bool openRecord(WCMKCoreRecord *record) = 0;
    virtual bool createLackingMetadataFiles() = 0;
    virtual bool upgradeCommunicationsToV3Format() = 0;
    virtual std::shared_ptr<const platform::ManagedObjectModel> managedObjectModel() = 0;
    virtual platform::ManagedObjectContext *managedObjectContext() = 0;
    virtual std::shared_ptr<platform::PersistentStoreCoordinator> persistentStoreCoordinator() = 0;
    virtual platform::PersistentStore *primaryStore() = 0;
    virtual QList<QObject *> prefTabViewItems() { return {}; }
    virtual bool storeRecord(WCMKCoreRecord *record) = 0;
    virtual bool storeRecord(WCMKCoreRecord *record, bool saveDatas) = 0;
    virtual bool unstoreRecord(WCMKCoreRecord *record) = 0;
    virtual bool unstoreRecords(const QList<WCMKCoreRecord *> &records) = 0;
    // A new edition controller of the kind (made by the views library), or nullptr.
    virtual QObject *createEditionController() = 0;
    virtual void backupData() = 0;
    virtual void restoreData() = 0;
};
