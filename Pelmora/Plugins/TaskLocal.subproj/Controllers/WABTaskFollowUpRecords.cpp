#include "WABTaskFollowUpRecords.h"

#include "WABTasksString.h"

#include "WBRKAttendee.h"
#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKTodo.h"
#include "WCKAddressBook.h"
#include "WCKPerson.h"
#include "WCMKCallManager.h"
#include "WCMKChatManager.h"
#include "WCMKContactSource.h"
#include "WCMKCoreFax.h"
#include "WCMKCorePerson.h"
#include "WCMKCoreRecord.h"
#include "WCMKDocumentManager.h"
#include "WCMKEmail.h"
#include "WCMKFaxManager.h"
#include "WCMKPersonConverter.h"
#include "WCMKRecordManager.h"
#include "WMEKDocument.h"
#include "WMEKDocumentController.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/addressbook/ABMultiValue.h"
#include "platform/objectstore/ManagedObjectContext.h"

namespace WABTaskFollowUpRecords {

namespace {

WCMKKindManager *managerFor(WABTaskFollowUp::Offer offer)
{
    switch (offer) {
    case WABTaskFollowUp::Offer::Chat:
        return WCMKChatManager::sharedInstance();
    case WABTaskFollowUp::Offer::PhoneCall:
        return WCMKCallManager::sharedInstance();
    case WABTaskFollowUp::Offer::Fax:
        return WCMKFaxManager::sharedInstance();
    case WABTaskFollowUp::Offer::Document:
        return WCMKDocumentManager::sharedInstance();
    default:
        return nullptr;
    }
}

WCKPersonPtr contactFor(const QString &uniqueId)
{
    WCKAddressBook *book = WCKAddressBook::sharedAddressBook();
    return book ? std::dynamic_pointer_cast<WCKPerson>(book->recordForUniqueId(uniqueId)) : nullptr;
}

} // namespace

QString faxNumber(const platform::ABMultiValue &phones)
{
    const auto labelled = [&phones](const QString &label) {
        for (int i = 0; i < phones.count(); ++i)
            if (phones.labelAtIndex(i) == label)
                return phones.valueAtIndex(i).toString();
        return QString();
    };
    for (const QString &label : {platform::kABPhoneWorkFAXLabel, platform::kABPhoneHomeFAXLabel})
        if (const QString number = labelled(label); !number.isEmpty())
            return number;
    if (const QString primary = phones.primaryValue().toString(); !primary.isEmpty())
        return primary;
    for (const QString &label : {platform::kABPhoneMainLabel, platform::kABPhoneWorkLabel, platform::kABPhoneHomeLabel})
        if (const QString number = labelled(label); !number.isEmpty())
            return number;
    return {};
}

QStringList recipientIds(const WBRKTodo *task, const std::function<bool(const QString &)> &knownContact,
                         const std::function<QSet<QString>(const QString &)> &contactsForEmail)
{
    QStringList ids;
    if (!task)
        return ids;
    const auto add = [&ids](const QString &id) {
        if (!id.isEmpty() && !ids.contains(id))
            ids << id;
    };
    for (const WBRKAttendee *attendee : task->attendees()) {
        if (!attendee->uniqueId().isEmpty() && knownContact(attendee->uniqueId())) {
            add(attendee->uniqueId());
            continue;
        }
        if (attendee->email().isEmpty())
            continue;
        QStringList found = contactsForEmail(attendee->email()).values();
        found.sort(); // a set has no order; keep the records' order stable
        for (const QString &id : std::as_const(found))
            add(id);
    }
    return ids;
}

QString entityFor(WABTaskFollowUp::Offer offer)
{
    switch (offer) {
    case WABTaskFollowUp::Offer::Chat:
        return QStringLiteral("Chat");
    case WABTaskFollowUp::Offer::PhoneCall:
        return QStringLiteral("Call");
    case WABTaskFollowUp::Offer::Fax:
        return QStringLiteral("Fax");
    case WABTaskFollowUp::Offer::Document:
        return QStringLiteral("Document");
    default:
        return {};
    }
}

WCMKCoreRecord *createCommunication(WBRKTodo *task, WABTaskFollowUp::Offer offer)
{
    WCMKKindManager *manager = managerFor(offer);
    platform::ManagedObjectContext *context = manager ? manager->managedObjectContext() : nullptr;
    if (!task || !context)
        return nullptr;
    auto *record = qobject_cast<WCMKCoreRecord *>(context->insertNewObjectForEntityForName(entityFor(offer)));
    if (!record)
        return nullptr;
    const QStringList ids = recipientIds(
        task,
        [](const QString &id) {
            const WCMKContactSource *contacts = WCMKContactSource::shared();
            return contacts && contacts->hasPerson(id);
        },
        [](const QString &email) {
            WCMKPersonConverter *converter = WCMKPersonConverter::sharedInstance();
            return converter ? converter->wckPersonsForEmailAddress(email) : QSet<QString>();
        });
    QList<platform::ManagedObject *> recipients = WCMKRecordManager::sharedInstance()->personsForUniqueIds(ids, true);
    WCMKCorePerson *me = WCMKCorePerson::mePerson(context);
    if (me)
        recipients.removeAll(me);
    record->setObjects(recipients, QStringLiteral("recipients"));
    record->setSender(me);
    record->setDirection(1);
    if (auto *fax = qobject_cast<WCMKCoreFax *>(record); fax && ids.size() == 1)
        if (const WCKPersonPtr contact = contactFor(ids.first())) {
            const auto phones = platform::ABMultiValue::fromVariant(contact->valueForProperty(platform::kABPhoneProperty));
            if (const QString number = phones ? faxNumber(*phones) : QString(); !number.isEmpty())
                fax->setPhoneNumber(number);
        }
    if (!task->summary().isEmpty())
        record->setValueForKey(task->summary(), QStringLiteral("subject"));
    manager->storeRecord(record);
    return record;
}

WBRKEvent *createMeeting(WBRKTodo *task, WBRKEventManager *events, const QDateTime &now,
                         const std::function<QString(const QString &)> &contactName)
{
    WBRKManagedObjectContext *context = events ? events->managedObjectContext() : nullptr;
    if (!task || !context)
        return nullptr;
    auto *event = context->insertNewObject<WBRKEvent>(QStringLiteral("Event"));
    if (!event)
        return nullptr;
    context->assignObjectToPersistentStore(event, events->primaryStore());
    const QDateTime start(now.date(), QTime(now.time().hour(), 0), now.timeZone());
    event->setDtstart(start);
    event->setDtend(start.addSecs(3600));
    event->setLocation(task->location());
    event->setUrl(task->url());
    event->setNote(task->note());
    QString summary = WABTasksString("Meeting");
    const QList<WBRKAttendee *> attendees = task->attendees();
    if (!attendees.isEmpty()) {
        summary = WABTasksString("Meeting with");
        for (const WBRKAttendee *attendee : attendees)
            if (const QString name = attendee->uniqueId().isEmpty() ? QString() : contactName(attendee->uniqueId());
                !name.isEmpty())
                summary += QLatin1Char(' ') + name;
    }
    event->setSummary(summary);
    for (const WBRKAttendee *attendee : attendees) {
        auto *guest = context->insertNewObject<WBRKAttendee>(QStringLiteral("Attendee"));
        if (!guest)
            continue;
        context->assignObjectToPersistentStore(guest, events->primaryStore());
        if (!attendee->uniqueId().isEmpty()) {
            guest->setUniqueId(attendee->uniqueId());
        } else {
            guest->setEmail(attendee->email());
            guest->setCn(attendee->cn());
        }
        guest->setRole(20041); // required participant
        guest->setRsvp(true);
        guest->setEvent(event);
    }
    events->saveToArchive();
    return event;
}

WCMKEmail messageFor(const WBRKTodo *task)
{
    WCMKEmail email;
    if (!task)
        return email;
    QStringList addresses;
    for (const WBRKAttendee *attendee : task->attendees())
        if (const QString address = attendee->email().trimmed(); !address.isEmpty() && !addresses.contains(address))
            addresses << address;
    if (!addresses.isEmpty())
        email.setValueForProperty(addresses, kWCMKEmailRecipientsProperty);
    email.setValueForProperty(task->summary(), kWCMKEmailTitleProperty);
    return email;
}

WMEKDocument *openMessage(const WBRKTodo *task)
{
    if (!task)
        return nullptr;
    const WCMKEmail email = messageFor(task);
    // The document controller hands the new document to the e-mail templates.
    return WMEKDocumentController::openUntitledDocumentOfType(WMEKDocument::kTypeEmail, true, &email);
}

} // namespace WABTaskFollowUpRecords
