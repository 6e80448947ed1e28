#pragma once

#include "platform/objectstore/ManagedObjectID.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariantMap>

namespace platform {

class ManagedObject;
class ManagedObjectContext;

// What a context announces after changes ("objects did change") and after a
// save ("did save"). The object lists belong to the announcing context and
// may only be touched on its thread; the ID lists may cross threads (merging
// uses them).
struct ContextNotification
{
    QString name;
    ManagedObjectContext *sender = nullptr;
    QList<ManagedObject *> insertedObjects;
    QList<ManagedObject *> updatedObjects;
    QList<ManagedObject *> deletedObjects;
    QList<ManagedObjectID> insertedObjectIDs;
    QList<ManagedObjectID> updatedObjectIDs;
    QList<ManagedObjectID> deletedObjectIDs;

    bool isEmpty() const
    {
        return insertedObjectIDs.isEmpty() && updatedObjectIDs.isEmpty() && deletedObjectIDs.isEmpty();
    }
    // "inserted", "updated", "deleted": lists of the objects (as QObject
    // pointers), for observers that read the classic user-info form.
    QVariantMap userInfo() const;
};

inline const QString ObjectsDidChangeNotification = QStringLiteral("NSManagedObjectContextObjectsDidChangeNotification");
inline const QString DidSaveNotification = QStringLiteral("NSManagedObjectContextDidSaveNotification");

} // namespace platform

Q_DECLARE_METATYPE(platform::ContextNotification)
