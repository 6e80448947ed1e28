#pragma once

#include "platform/objectstore/ManagedObjectID.h"

#include <QList>
#include <QMetaType>
#include <QPointer>
#include <QSet>

namespace platform {
class EntityDescription;
class ManagedObject;
class ManagedObjectContext;
} // namespace platform

// Stands for a record by its object ID, in the context it was made in.
// Editors keep proxies while the user adds and removes links and apply the
// difference when the record is saved: proxies of the same record are equal
// (and hash alike) whenever they were made, so sets of them subtract.
class WABLinkProxy
{
public:
    WABLinkProxy() = default;
    WABLinkProxy(const platform::ManagedObjectID &objectID, platform::ManagedObjectContext *context);

    static WABLinkProxy forObject(const platform::ManagedObject *object);
    static QSet<WABLinkProxy> linkProxiesWithLinkedObjects(const QList<platform::ManagedObject *> &objects);
    // The records of the proxies, leaving out those that are gone.
    static QList<platform::ManagedObject *> linkedObjectsWithLinkedProxies(const QSet<WABLinkProxy> &proxies);

    platform::ManagedObjectID objectID() const { return m_objectID; }
    void setObjectID(const platform::ManagedObjectID &objectID) { m_objectID = objectID; }
    platform::ManagedObjectContext *managedObjectContext() const { return m_context; }
    void setManagedObjectContext(platform::ManagedObjectContext *context) { m_context = context; }
    bool isNull() const { return m_objectID.isNull(); }

    // The record in the proxy's own context, or in the given one; nullptr
    // when it no longer exists (or the context is gone).
    platform::ManagedObject *object() const;
    platform::ManagedObject *objectInContext(platform::ManagedObjectContext *context) const;
    const platform::EntityDescription *entity() const;

    bool operator==(const WABLinkProxy &other) const { return m_objectID == other.m_objectID; }
    bool operator!=(const WABLinkProxy &other) const { return !(*this == other); }

private:
    platform::ManagedObjectID m_objectID;
    QPointer<platform::ManagedObjectContext> m_context;
};

size_t qHash(const WABLinkProxy &proxy, size_t seed = 0);

Q_DECLARE_METATYPE(WABLinkProxy)
