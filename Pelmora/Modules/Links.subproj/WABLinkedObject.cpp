#include "WABLinkedObject.h"

#include "WFKManagedObjectContextAdditions.h"

#include "platform/foundation/Log.h"
#include "platform/objectstore/ManagedObjectContext.h"

#include <QPointer>
#include <QTimer>

namespace {
const QString kObjectUriKey = QStringLiteral("uri");
const QString kObjectUniqueIdKey = QStringLiteral("uniqueId");
const QString kObjectTypeKey = QStringLiteral("type");
const QString kObjectLinkedObjectsKey = QStringLiteral("linkedObjects");
} // namespace

QString WABLinkedObject::uri() const
{
    return valueForKey(kObjectUriKey).toString();
}

void WABLinkedObject::setUri(const QString &uri)
{
    setValueForKey(uri, kObjectUriKey);
}

void WABLinkedObject::setUri(const QUrl &uri)
{
    setUri(uri.toString(QUrl::FullyEncoded));
}

QString WABLinkedObject::uniqueId() const
{
    return valueForKey(kObjectUniqueIdKey).toString();
}

void WABLinkedObject::setUniqueId(const QString &uniqueId)
{
    setValueForKey(uniqueId, kObjectUniqueIdKey);
}

QVariant WABLinkedObject::type() const
{
    return valueForKey(kObjectTypeKey);
}

void WABLinkedObject::setType(const QVariant &type)
{
    setValueForKey(type, kObjectTypeKey);
}

QList<WABLinkedObject *> WABLinkedObject::linkedObjects() const
{
    QList<WABLinkedObject *> entries;
    for (platform::ManagedObject *object : objectsForKey(kObjectLinkedObjectsKey)) {
        if (auto *entry = qobject_cast<WABLinkedObject *>(object))
            entries.append(entry);
    }
    return entries;
}

void WABLinkedObject::awakeFromFetch()
{
    if (!uri().isEmpty())
        return;
    QPointer<WABLinkedObject> self(this);
    QTimer::singleShot(0, this, [self] {
        platform::ManagedObjectContext *context = self ? self->managedObjectContext() : nullptr;
        if (!context || self->isDeleted())
            return;
        context->deleteObject(self);
        platform::ObjectStoreError error;
        if (!context->save(&error)) {
            platform::log(QStringLiteral("WABLinkedObject,_deleteAndSave: Links MOC can't be saved:%1\n%2")
                              .arg(error.message, error.description()));
            WFKManagedObjectContextAdditions::presentSaveError(error);
        }
    });
}
