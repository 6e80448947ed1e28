#include "WABEventDroppedRecords.h"

#include "WABLinkManager.h"
#include "WBRKCalendarConstants.h"
#include "WCKAddressBook.h"
#include "WCMKCoreRecord.h"
#include "WCMKLinkDrop.h"
#include "WCMKRecordManager.h"

#include "platform/foundation/ClassRegistry.h"

#include <optional>

namespace WABEventDroppedRecords {

platform::ManagedObjectContext *communicationContext()
{
    WCMKRecordManager *manager = WCMKRecordManager::sharedInstance();
    return manager ? manager->managedObjectContext() : nullptr;
}

QVariantList contactsForIds(const QStringList &ids)
{
    QVariantList contacts;
    WCKAddressBook *book = WCKAddressBook::sharedAddressBook();
    if (!book)
        return contacts;
    QStringList seen;
    for (const QString &id : ids) {
        if (id.isEmpty() || seen.contains(id))
            continue;
        seen << id;
        // As the record takes an attendee chosen in an editor: the unique
        // id brings the contact's name and address when it is stored.
        if (book->recordForUniqueId(id))
            contacts << QVariantMap{{kWBRKUIDProperty, id},
                                    {kWBRKRoleProperty, int(WBRKRoleRequired)},
                                    {kWBRKPartStatusProperty, int(WBRKPartStatusNeedsAction)}};
    }
    return contacts;
}

QVariantList relatedContacts(const QList<platform::ManagedObject *> &records)
{
    QStringList ids;
    for (platform::ManagedObject *object : records)
        if (const auto *record = qobject_cast<const WCMKCoreRecord *>(object)) {
            const QSet<QString> people = record->relatedPeopleUniqueIds();
            QStringList own(people.cbegin(), people.cend());
            own.sort();
            ids << own;
        }
    return contactsForIds(ids);
}

QVariantList asVariants(const QList<platform::ManagedObject *> &objects)
{
    QVariantList list;
    for (platform::ManagedObject *object : objects)
        list << QVariant::fromValue<QObject *>(object);
    return list;
}

void linkDropped(platform::ManagedObject *record, const QVariantMap &dropped, QWidget *window)
{
    // The link manager of the program (found by class name).
    auto *links = qobject_cast<WABLinkManager *>(platform::ClassRegistry::sharedInstance(QStringLiteral("WABLinkManager")));
    QList<platform::ManagedObject *> records;
    if (links) {
        QVariantList uris;
        for (const char *type : {"WABURITask", "WABURICom"})
            for (const QString &uri : dropped.value(QString::fromLatin1(type)).toStringList())
                uris << uri;
        for (platform::ManagedObject *object : links->objectsForURIRepresentations(uris))
            if (object && !records.contains(object))
                records << object;
    }
    // A mail program's messages: their e-mail records follow the other records.
    const QVariant mail = dropped.value(QString::fromLatin1(WCMKLinkDrop::kMailMessagesType));
    if (mail.isValid()) {
        const std::optional<QList<WCMKLinkDrop::MailMessage>> messages = WCMKLinkDrop::mailMessages(mail.toByteArray());
        int unmatched = 0;
        for (platform::ManagedObject *email : WCMKLinkDrop::emailsForMessages(
                 communicationContext(), messages.value_or(QList<WCMKLinkDrop::MailMessage>()), &unmatched))
            if (!records.contains(email))
                records << email;
        if (!messages || unmatched > 0)
            WCMKLinkDrop::showMessagesNotLinked(window);
    }
    if (links && !records.isEmpty())
        links->link(record, records);
}

} // namespace WABEventDroppedRecords
