#include "WMEKRecipientPasteboard.h"

#include "WCKPerson.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/PropertyList.h"
#include "platform/ui/PasteboardTypes.h"

#include <QMimeData>
#include <QMutex>
#include <QSet>

namespace {

constexpr qsizetype kMaxEntries = 10000;

// The contact list's drag of contact ids, under a name of this kit's own: the
// calendar kit registers "ABPeopleUIDsPboardType" for a list of its own.
const QString kContactListIds = QStringLiteral("WMEKContactListPeopleUIDs");

QSet<QString> &dragSources()
{
    static QSet<QString> sources;
    return sources;
}

QMutex &dragSourcesLock()
{
    static QMutex lock;
    return lock;
}

QVariantList readArray(const QMimeData *data, const QString &type)
{
    wmekRegisterPasteboardTypes();
    const auto bytes = platform::decodePasteboardData(data, type);
    if (!bytes)
        return {};
    const QVariant value = platform::PropertyList::read(*bytes);
    if (value.typeId() != QMetaType::QVariantList)
        return {};
    return value.toList().mid(0, kMaxEntries);
}

} // namespace

void wmekRegisterPasteboardTypes()
{
    static const bool done = [] {
        platform::registerPasteboardType({ kWMEKRecipientsPasteBoard,
                                           QStringLiteral("application/x-pelmora-recipients+xml"), 4 << 20 });
        platform::registerPasteboardType({ kABPeopleUIDsPboardType,
                                           QStringLiteral("application/x-pelmora-people-uids+xml"), 4 << 20 });
        platform::registerPasteboardType({ kWABUIDPerson, QStringLiteral("application/x-pelmora-uid-person"), 256 });
        platform::registerPasteboardType({ kContactListIds, QStringLiteral("application/x-ABPeopleUIDsPboardType"), 4 << 20 });
        return true;
    }();
    Q_UNUSED(done);
}

QStringList wmekPersonDragTypes()
{
    wmekRegisterPasteboardTypes();
    return { platform::mimeTypeForPasteboardType(kABPeopleUIDsPboardType),
             platform::mimeTypeForPasteboardType(kWABUIDPerson), platform::mimeTypeForPasteboardType(kContactListIds) };
}

void wmekWriteRecipients(QMimeData *data, const QVariantList &dictionaries)
{
    wmekRegisterPasteboardTypes();
    data->setData(platform::mimeTypeForPasteboardType(kWMEKRecipientsPasteBoard),
                  platform::PropertyList::write(dictionaries, platform::PlistFormat::Xml));
}

QVariantList wmekReadRecipients(const QMimeData *data)
{
    QVariantList out;
    for (const QVariant &entry : readArray(data, kWMEKRecipientsPasteBoard)) {
        if (entry.typeId() != QMetaType::QVariantMap)
            continue;
        const QVariantMap map = entry.toMap();
        const QVariant address = map.value(QStringLiteral("emailAddress"));
        const QVariant uid = map.value(QStringLiteral("recipientPersonUID"));
        if (address.typeId() != QMetaType::QString || (uid.isValid() && uid.typeId() != QMetaType::QString))
            continue;
        QVariantMap clean{ { QStringLiteral("emailAddress"), address.toString().left(512) } };
        if (uid.isValid())
            clean.insert(QStringLiteral("recipientPersonUID"), uid.toString().left(256));
        out << clean;
    }
    return out;
}

void wmekRegisterContactDragSource(const QString &className)
{
    QMutexLocker locker(&dragSourcesLock());
    dragSources().insert(className);
}

QStringList wmekPersonIdsFromMimeData(const QMimeData *data)
{
    QStringList ids;
    for (const QString &type : { kABPeopleUIDsPboardType, kContactListIds })
        for (const QVariant &v : readArray(data, type))
            if (v.typeId() == QMetaType::QString && !ids.contains(v.toString().left(256)))
                ids << v.toString().left(256);
    if (!ids.isEmpty())
        return ids.mid(0, kMaxEntries);
    const auto source = platform::decodePasteboardData(data, kWABUIDPerson);
    if (!source)
        return {};
    const QString name = QString::fromUtf8(*source).trimmed();
    {
        QMutexLocker locker(&dragSourcesLock());
        if (!dragSources().contains(name))
            return {};
    }
    QObject *instance = platform::ClassRegistry::sharedInstance(name);
    QList<WCKPersonPtr> dragged;
    if (instance)
        QMetaObject::invokeMethod(instance, "draggedContacts", Qt::DirectConnection,
                                  Q_RETURN_ARG(QList<WCKPersonPtr>, dragged));
    for (const WCKPersonPtr &person : std::as_const(dragged))
        if (person)
            ids << person->uniqueId();
    return ids.mid(0, kMaxEntries);
}
