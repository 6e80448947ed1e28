#include "WCMKEditionSaving.h"

#include "WCMKCoreRecord.h"
#include "WCMKEntityName_p.h"
#include "WCMKStoreSupport.h"

#include "platform/objectstore/EntityDescription.h"
#include "platform/objectstore/ManagedObjectContext.h"

namespace WCMKEditionSaving {

namespace {

using platform::ManagedObject;

// Rows of an entity indexed by a text key among the wanted values.
QHash<QString, ManagedObject *> indexed(platform::ManagedObjectContext *context, const QString &entity,
                                        const QString &key, const QStringList &values, const QString &caller)
{
    QHash<QString, ManagedObject *> index;
    if (values.isEmpty())
        return index;
    bool ok = false;
    const QList<ManagedObject *> rows = WCMKStore::fetch(context, entity, key + QStringLiteral(" IN %@"),
                                                         {QVariant(values)}, &ok, caller);
    // A failed fetch was logged; the work goes on with new rows.
    for (ManagedObject *row : rows)
        index.insert(row->primitiveValueForKey(key).toString(), row);
    return index;
}

ManagedObject *findOrInsert(platform::ManagedObjectContext *context, QHash<QString, ManagedObject *> &index,
                            const QString &entity, const QString &key, const QString &value)
{
    if (ManagedObject *found = index.value(value))
        return found;
    ManagedObject *made = context->insertNewObjectForEntityForName(entity);
    made->setValueForKey(value, key);
    index.insert(value, made);
    return made;
}

bool isUnused(const ManagedObject *file)
{
    for (const char *key : {"documents", "faxes", "emails"}) {
        if (!file->objectsForKey(QString::fromLatin1(key)).isEmpty())
            return false;
    }
    return file->objectForKey(QStringLiteral("chat")) == nullptr;
}

} // namespace

void writePeople(WCMKCoreRecord *record, const QStringList &concerned, const QString &sender,
                 const QHash<QString, QString> &addresses)
{
    platform::ManagedObjectContext *context = record ? record->managedObjectContext() : nullptr;
    if (!context)
        return;
    const QString caller = QStringLiteral("WCMKRecordEditionController, modifyRecordFromEditionViewValues:");
    QHash<QString, ManagedObject *> persons
        = indexed(context, QStringLiteral("Person"), QStringLiteral("uniqueId"), concerned, caller);

    record->setSender(nullptr);
    record->setObjects({}, QStringLiteral("recipients"));
    const bool incoming = record->direction() == 0;
    for (const QString &id : concerned) {
        ManagedObject *person = findOrInsert(context, persons, QStringLiteral("Person"), QStringLiteral("uniqueId"), id);
        if (incoming && id == sender)
            record->setSender(person);
        else
            record->addObject(person, QStringLiteral("recipients"));
    }

    if (WCMKEntityName(record) != QLatin1String("Document"))
        return;
    QStringList texts;
    for (const QString &id : concerned) {
        if (!addresses.value(id).isEmpty())
            texts << addresses.value(id);
    }
    QHash<QString, ManagedObject *> known
        = indexed(context, QStringLiteral("Address"), QStringLiteral("address"), texts, caller);
    QList<ManagedObject *> rebuilt;
    for (const QString &id : concerned) {
        const QString text = addresses.value(id);
        if (text.isEmpty())
            continue;
        ManagedObject *address = findOrInsert(context, known, QStringLiteral("Address"), QStringLiteral("address"), text);
        ManagedObject *person = persons.value(id);
        if (!address->objectsForKey(QStringLiteral("persons")).contains(person))
            address->addObject(person, QStringLiteral("persons"));
        if (!rebuilt.contains(address))
            rebuilt << address;
    }
    record->setObjects(rebuilt, QStringLiteral("recipientAddresses"));
}

void writeAttachedFiles(WCMKCoreRecord *record, const QStringList &paths)
{
    platform::ManagedObjectContext *context = record ? record->managedObjectContext() : nullptr;
    if (!context)
        return;
    QList<ManagedObject *> previous = record->objectsForKey(QStringLiteral("files"));
    QHash<QString, ManagedObject *> files = indexed(context, QStringLiteral("File"), QStringLiteral("path"), paths,
                                                    QStringLiteral("WCMKDocumentEditionController,saveFiles"));
    QList<ManagedObject *> kept;
    for (const QString &path : paths) {
        ManagedObject *file = findOrInsert(context, files, QStringLiteral("File"), QStringLiteral("path"), path);
        if (!kept.contains(file))
            kept << file;
        previous.removeAll(file);
    }
    record->setObjects(kept, QStringLiteral("files"));
    for (ManagedObject *file : previous) {
        if (isUnused(file))
            context->deleteObject(file);
    }
}

void writeTranscript(WCMKCoreRecord *chat, const QString &path)
{
    platform::ManagedObjectContext *context = chat ? chat->managedObjectContext() : nullptr;
    if (!context)
        return;
    if (path.isEmpty()) {
        chat->setObjectForKey(nullptr, QStringLiteral("logFile"));
        return;
    }
    bool ok = false;
    const QList<ManagedObject *> found = WCMKStore::fetch(context, QStringLiteral("File"), QStringLiteral("path == %@"),
                                                          {path}, &ok, QStringLiteral("WCMKChatEditionController,save"));
    if (!ok)
        return; // reported by the fetch; the link is not set
    ManagedObject *file = found.isEmpty() ? context->insertNewObjectForEntityForName(QStringLiteral("File")) : found.last();
    file->setValueForKey(path, QStringLiteral("path"));
    chat->setObjectForKey(file, QStringLiteral("logFile"));
}

} // namespace WCMKEditionSaving
