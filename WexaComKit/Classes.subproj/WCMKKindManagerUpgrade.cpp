// The one-time move of the records of the previous storage generation into
// rows of the communication store.
#include "WCMKKindManager.h"

#include "WCMKCoreChat.h"
#include "WCMKCorePerson.h"
#include "WCMKCoreRecord.h"
#include "WCMKRecordManager.h"
#include "WCMKStoreSupport.h"
#include "WFKManagedObjectContextAdditions.h"

#include "platform/objectstore/EntityDescription.h"
#include "platform/objectstore/ManagedObjectContext.h"

namespace {

using Table = QHash<QString, platform::ManagedObject *>;

Table tableOf(platform::ManagedObjectContext *context, const QString &entity, const QString &key, const QString &caller)
{
    Table table;
    for (platform::ManagedObject *row : WCMKStore::fetch(context, entity, {}, {}, nullptr, caller))
        table.insert(row->valueForKey(key).toString(), row);
    return table;
}

platform::ManagedObject *rowFor(platform::ManagedObjectContext *context, Table &table, const QString &entity,
                                const QString &key, const QString &value)
{
    if (platform::ManagedObject *row = table.value(value))
        return row;
    platform::ManagedObject *row = context->insertNewObjectForEntityForName(entity);
    if (!row)
        return nullptr;
    row->setValueForKey(value, key);
    // Rows made during the run join the table, so a value met again reuses its row.
    table.insert(value, row);
    return row;
}

QStringList stringsOf(const QVariant &value)
{
    QStringList strings;
    for (const QVariant &element : value.toList()) {
        if (element.metaType() == QMetaType::fromType<QString>())
            strings << element.toString();
    }
    return strings;
}

bool isPlainValue(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::QString:
    case QMetaType::QDateTime:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Int:
    case QMetaType::Double:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

} // namespace

bool WCMKKindManager::upgradeCommunicationsToV3Format()
{
    if (m_info.previousFile.isEmpty())
        return true;
    platform::ManagedObjectContext *context = managedObjectContext();
    if (!context)
        return false;
    const QString caller = QStringLiteral("%1, upgradeCommunicationsToV3Format").arg(m_info.managerClass);

    Table persons = tableOf(context, QStringLiteral("Person"), QStringLiteral("uniqueId"), caller);
    if (WCMKCorePerson *others = WCMKCorePerson::otherPerson(context))
        persons.insert(others->uniqueId(), others);
    // Rows that cannot be read are told to the user; the run goes on as if
    // there were none.
    QSet<QString> moved;
    bool fetched = false;
    platform::ObjectStoreError fetchFailure;
    const WCMKRecordList existing =
        WCMKStore::fetch(context, m_info.entity, {}, {}, &fetched, caller, nullptr, &fetchFailure);
    if (!fetched && fetchFailure.isError())
        WFKManagedObjectContextAdditions::presentError(fetchFailure);
    for (platform::ManagedObject *row : existing)
        moved.insert(row->valueForKey(QStringLiteral("uniqueId")).toString());
    Table files;
    if (!m_info.filesInverse.isEmpty() || m_info.chatLogFile)
        files = tableOf(context, QStringLiteral("File"), QStringLiteral("path"), caller);
    Table addresses;
    if (m_info.documentRecipients)
        addresses = tableOf(context, QStringLiteral("Address"), QStringLiteral("address"), caller);

    if (!m_datas)
        loadDatasFromDisk();
    const QVariantMap records = m_datas.value_or(QVariantMap());

    for (const QVariant &value : records) {
        const QVariantMap record = value.toMap();
        const QString uid = record.value(kWCMKUIDProperty).toString();
        if (uid.isEmpty() || moved.contains(uid))
            continue;
        auto *row = qobject_cast<WCMKCoreRecord *>(context->insertNewObjectForEntityForName(m_info.entity));
        if (!row)
            continue;
        moved.insert(uid);
        row->beginTransaction();
        const int direction = record.value(kWCMKDirectionProperty).toInt();
        row->setDirection(direction);
        for (auto it = record.cbegin(); it != record.cend(); ++it) {
            const QString &key = it.key();
            if (key == kWCMKCategoryProperty || key == kWCMKFileExtensionProperty || key == kWCMKSummaryProperty)
                continue;
            if (key == kWCMKRelatedPeopleProperty) {
                const QStringList ids = stringsOf(it.value());
                for (qsizetype i = ids.size() - 1; i >= 0; --i) {
                    platform::ManagedObject *person = rowFor(context, persons, QStringLiteral("Person"),
                                                             QStringLiteral("uniqueId"), ids.at(i));
                    if (direction != 0)
                        row->addObject(person, QStringLiteral("recipients"));
                    else
                        row->setSender(person);
                }
            } else if (!m_info.durationProperty.isEmpty() && key == m_info.durationProperty) {
                row->setValueForProperty(qMax(0.0, it.value().toDouble()), key);
            } else if (m_info.chatLogFile && key == kWCMKChatLogFilePathProperty) {
                const QString path = it.value().toString();
                if (path.isEmpty())
                    continue;
                // A log file belongs to one chat: a row another chat holds
                // already is left to it, and a row made here stays out of the
                // table, so a second chat of the same transcript gets its own.
                platform::ManagedObject *file = files.value(path);
                if (!file || file->objectForKey(QStringLiteral("chat"))) {
                    file = context->insertNewObjectForEntityForName(QStringLiteral("File"));
                    file->setValueForKey(path, QStringLiteral("path"));
                }
                if (auto *chat = qobject_cast<WCMKCoreChat *>(row))
                    chat->setLogFile(file);
            } else if (!m_info.filesInverse.isEmpty() && key == kWCMKDocumentFilePathesProperty) {
                for (const QString &path : stringsOf(it.value())) {
                    platform::ManagedObject *file =
                        rowFor(context, files, QStringLiteral("File"), QStringLiteral("path"), path);
                    row->addObject(file, QStringLiteral("files"));
                }
            } else if (m_info.documentRecipients && key == kWCMKDocumentRecipientsProperty) {
                continue; // after the other keys
            } else if (isPlainValue(it.value())) {
                const QString target = row->keyForProperty(key);
                // Relationships are only ever filled by the rules above.
                if (target.isEmpty() || !row->entity() || row->entity()->relationshipIndex(target) >= 0)
                    continue;
                row->setValueForProperty(it.value(), key);
            }
        }
        if (m_info.documentRecipients) {
            const QVariantMap recipients = record.value(kWCMKDocumentRecipientsProperty).toMap();
            for (auto it = recipients.cbegin(); it != recipients.cend(); ++it) {
                platform::ManagedObject *person = persons.value(it.key());
                const QString address = it.value().toString();
                if (!person || address.isEmpty())
                    continue;
                platform::ManagedObject *row2 =
                    rowFor(context, addresses, QStringLiteral("Address"), QStringLiteral("address"), address);
                row2->addObject(person, QStringLiteral("persons"));
                row->addObject(row2, QStringLiteral("recipientAddresses"));
            }
        }
        row->endTransaction();
    }
    return saveContext(QStringLiteral("%1,upgradeCommunicationsToV3Format an error occured while saving context:")
                           .arg(m_info.managerClass));
}
