#include "WABProjectRecordLookup.h"

#include "WCKAddressBook.h"
#include "WCKPerson.h"
#include "WCMKCoreRecord.h"
#include "WCMKRecordManager.h"

#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WBRKTodo.h"
#include "WBRKTodoManager.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/objectstore/ManagedObjectContext.h"

#include <QMutex>

#include <optional>

namespace {

QMutex s_lock;
std::optional<WABProjectRecordLookup> s_shared;

// The store of the model registered under the class name, as its
// "todoManager" or "eventManager" property answers it; nothing when the
// model is absent.
template <class Manager> Manager *storeOfModel(const char *className, const char *storeProperty)
{
    QObject *model = platform::ClassRegistry::sharedInstance(QString::fromLatin1(className));
    return model ? qobject_cast<Manager *>(model->property(storeProperty).value<QObject *>()) : nullptr;
}

std::optional<QString> icsOf(const WBRKCalendarElement *element)
{
    if (!element)
        return std::nullopt;
    return element->icsStringRepresentation();
}

// The communications of the communication store with those unique ids;
// nothing when the store cannot be asked.
std::optional<QList<WCMKCoreRecord *>> communicationRecords(const QStringList &uniqueIds)
{
    platform::ManagedObjectContext *context = WCMKRecordManager::sharedInstance()->managedObjectContext();
    if (!context)
        return std::nullopt;
    QList<WCMKCoreRecord *> found;
    const platform::FetchRequest request(QStringLiteral("CoreRecord"),
        platform::Predicate::predicateWithFormat(QStringLiteral("uniqueId IN %@"), { QVariant(uniqueIds) }));
    for (platform::ManagedObject *object : context->executeFetchRequest(request)) {
        if (auto *record = qobject_cast<WCMKCoreRecord *>(object))
            found.append(record);
    }
    return found;
}

} // namespace

WABProjectRecordLookup WABProjectRecordLookup::defaults()
{
    WABProjectRecordLookup lookup;
    lookup.contactVCard = [](const QString &uniqueId) {
        WCKAddressBook *book = WCKAddressBook::sharedAddressBook();
        const auto person
            = book ? std::dynamic_pointer_cast<WCKPerson>(book->recordForUniqueId(uniqueId)) : nullptr;
        return person ? person->vCardRepresentationAsStringWithNote() : QString();
    };
    lookup.taskICalendar = [](const QString &uniqueId) -> std::optional<QString> {
        WBRKTodoManager *tasks = storeOfModel<WBRKTodoManager>("WABTaskLocalModel", "todoManager");
        return tasks ? icsOf(tasks->findSourceTaskWithUniqueId(uniqueId)) : std::nullopt;
    };
    lookup.eventICalendar = [](const QString &uniqueId) -> std::optional<QString> {
        WBRKEventManager *events = storeOfModel<WBRKEventManager>("WABEventLocalModel", "eventManager");
        return events ? icsOf(events->findSourceEventWithUniqueId(uniqueId)) : std::nullopt;
    };
    lookup.communications = [](const QStringList &uniqueIds) -> std::optional<QList<QVariantMap>> {
        const std::optional<QList<WCMKCoreRecord *>> records = communicationRecords(uniqueIds);
        if (!records)
            return std::nullopt;
        QList<QVariantMap> found;
        for (const WCMKCoreRecord *record : *records)
            found.append(record->dictionaryRepresentation());
        return found;
    };
    lookup.communicationSummaries = [](const QStringList &uniqueIds) {
        QHash<QString, QString> summaries;
        for (const WCMKCoreRecord *record : communicationRecords(uniqueIds).value_or(QList<WCMKCoreRecord *>()))
            summaries.insert(record->uniqueId(), record->summary());
        return summaries;
    };
    return lookup;
}

WABProjectRecordLookup WABProjectRecordLookup::shared()
{
    QMutexLocker locker(&s_lock);
    if (!s_shared)
        s_shared = defaults();
    return *s_shared;
}

void WABProjectRecordLookup::setShared(const WABProjectRecordLookup &lookup)
{
    QMutexLocker locker(&s_lock);
    s_shared = lookup;
}
