#include "WABCategoryRecordUpgrade.h"

#include "WABCategoryController.h"
#include "WABLabelController.h"

#include "WCKAddressBook.h"
#include "WCMKRecordManager.h"
#include "WCMKCoreRecord.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/objectstore/ManagedObjectContext.h"

#include <QMetaObject>
#include <QSet>

namespace {

// The category id a record gets for its label key ("0" when the label made
// no category, which clears the record's categories).
QString categoryIdForLabel(WABCategoryController &store, const QString &labelKey)
{
    WABCategory *category = store.categoryForUniqueId(labelKey);
    return category ? category->uniqueId() : WABCategory::noneUniqueId;
}

void reloadContactList()
{
    QObject *list = platform::ClassRegistry::sharedInstance(QStringLiteral("WABAddressBookController"));
    if (!list)
        return;
    if (list->metaObject()->indexOfMethod("reloadContactTableViewKeepingSelection(bool)") >= 0)
        QMetaObject::invokeMethod(list, "reloadContactTableViewKeepingSelection", Qt::DirectConnection,
                                  Q_ARG(bool, false));
}

template<class Records, class Apply>
void upgradeAddressBookRecords(WABCategoryController &store, const WABLabelController &labels,
                               const Records &records, Apply apply)
{
    WCKAddressBook *book = WCKAddressBook::sharedAddressBook();
    for (auto it = records.crbegin(); it != records.crend(); ++it) {
        const QString key = labels.linkForKey((*it)->uniqueId());
        if (!key.isEmpty())
            apply(*it, categoryIdForLabel(store, key));
    }
    reloadContactList();
    if (book)
        book->save();
}

} // namespace

void WABCategoryRecordUpgrade::upgradeContactCategoriesToV3Format(WABCategoryController &store,
                                                                  const WABLabelController &labels)
{
    WCKAddressBook *book = WCKAddressBook::sharedAddressBook();
    if (!book)
        return;
    upgradeAddressBookRecords(store, labels, book->people(),
                              [](const WCKPersonPtr &person, const QString &id) { person->setPrimaryCategoryId(id); });
}

void WABCategoryRecordUpgrade::upgradeGroupCategoriesToV3Format(WABCategoryController &store,
                                                                const WABLabelController &labels)
{
    WCKAddressBook *book = WCKAddressBook::sharedAddressBook();
    if (!book)
        return;
    upgradeAddressBookRecords(store, labels, book->groups(), [](const WCKRecordPtr &record, const QString &id) {
        if (auto group = std::dynamic_pointer_cast<WCKGroup>(record))
            group->setPrimaryCategoryId(id);
    });
}

void WABCategoryRecordUpgrade::upgradeCommunicationCategoriesToV3Format(WABCategoryController &store,
                                                                        const WABLabelController &labels)
{
    WCMKRecordManager *manager = WCMKRecordManager::sharedInstance();
    if (!manager)
        return;
    const WCMKRecordList records
        = manager->recordsForClass(QStringLiteral("WCMKRecord"), std::nullopt, std::nullopt)
              .value(QStringLiteral("WCMKRecord"));
    QSet<WCMKRecordManagerProtocol *> touched;
    for (auto it = records.crbegin(); it != records.crend(); ++it) {
        auto *record = qobject_cast<WCMKCoreRecord *>(*it);
        if (!record)
            continue;
        const QString key = labels.linkForKey(record->uniqueId());
        if (key.isEmpty())
            continue;
        WCMKRecordManagerProtocol *owner = record->kindManager();
        record->setPrimaryCategoryId(categoryIdForLabel(store, key));
        if (owner) {
            owner->storeRecord(record, false);
            touched.insert(owner);
        }
    }
    for (WCMKRecordManagerProtocol *owner : std::as_const(touched)) {
        if (platform::ManagedObjectContext *context = owner->managedObjectContext())
            context->save();
    }
}

void WABCategoryRecordUpgrade::upgradeRecords(WABCategoryController &store, const WABLabelController &labels)
{
    upgradeContactCategoriesToV3Format(store, labels);
    upgradeGroupCategoriesToV3Format(store, labels);
    upgradeCommunicationCategoriesToV3Format(store, labels);
}
