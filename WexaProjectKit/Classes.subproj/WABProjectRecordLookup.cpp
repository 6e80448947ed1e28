#include "WABProjectRecordLookup.h"

#include "WCKAddressBook.h"
#include "WCKPerson.h"
#include "WCMKCoreRecord.h"
#include "WCMKRecordManager.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/objectstore/ManagedObjectContext.h"

#include <QMetaObject>
#include <QMutex>

#include <optional>

namespace {

QMutex s_lock;
std::optional<WABProjectRecordLookup> s_shared;

QString icsFromModel(const char *className, const char *slot, const QString &uniqueId)
{
    QObject *model = platform::ClassRegistry::sharedInstance(QString::fromLatin1(className));
    QString text;
    if (model)
        QMetaObject::invokeMethod(
            model, slot, Qt::DirectConnection, Q_RETURN_ARG(QString, text), Q_ARG(QString, uniqueId));
    return text;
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
    lookup.taskICalendar = [](const QString &uniqueId) {
        return icsFromModel("WABTaskLocalModel", "icsStringForTaskWithUniqueId", uniqueId);
    };
    lookup.eventICalendar = [](const QString &uniqueId) {
        return icsFromModel("WABEventLocalModel", "icsStringForEventWithUniqueId", uniqueId);
    };
    lookup.communications = [](const QStringList &uniqueIds) {
        QList<QVariantMap> found;
        platform::ManagedObjectContext *context = WCMKRecordManager::sharedInstance()->managedObjectContext();
        if (!context)
            return found;
        const platform::FetchRequest request(QStringLiteral("CoreRecord"),
            platform::Predicate::predicateWithFormat(
                QStringLiteral("uniqueId IN %@"), { QVariant(uniqueIds) }));
        for (platform::ManagedObject *object : context->executeFetchRequest(request)) {
            if (auto *record = qobject_cast<WCMKCoreRecord *>(object))
                found.append(record->dictionaryRepresentation());
        }
        return found;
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
