#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>

// What the tasks and the events made from a communication share: the new
// record in the store's own file, saved, then linked to the communication's
// records.
namespace WABRecordFromCommunication {

// Links `made` to the records through the link manager (found by its class
// name); nothing without it or without records.
void linkToRecords(const QVariantList &records, QObject *made);

// A new record of `entity` filled by `fill`, saved and linked to the
// records; none without a store, or when the save fails (the record is not
// left behind half made).
template <class Record, class Manager, class Fill>
Record *make(Manager *store, const QString &entity, const QVariantList &records, Fill fill)
{
    if (!store || !store->managedObjectContext() || !store->primaryStore())
        return nullptr;
    auto *context = store->managedObjectContext();
    auto *record = context->template insertNewObject<Record>(entity);
    context->assignObjectToPersistentStore(record, store->primaryStore());
    fill(record);
    if (!store->saveToArchive()) {
        context->deleteObject(record);
        return nullptr;
    }
    linkToRecords(records, record);
    return record;
}

} // namespace WABRecordFromCommunication
