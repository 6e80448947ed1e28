#include "WABLinkProxy.h"

#include "platform/objectstore/ManagedObject.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/objectstore/ManagedObjectModel.h"
#include "platform/objectstore/PersistentStoreCoordinator.h"

WABLinkProxy::WABLinkProxy(const platform::ManagedObjectID &objectID, platform::ManagedObjectContext *context)
    : m_objectID(objectID)
    , m_context(context)
{
}

WABLinkProxy WABLinkProxy::forObject(const platform::ManagedObject *object)
{
    if (!object)
        return {};
    return WABLinkProxy(object->objectID(), object->managedObjectContext());
}

QSet<WABLinkProxy> WABLinkProxy::linkProxiesWithLinkedObjects(const QList<platform::ManagedObject *> &objects)
{
    QSet<WABLinkProxy> proxies;
    for (const platform::ManagedObject *object : objects) {
        const WABLinkProxy proxy = forObject(object);
        if (!proxy.isNull())
            proxies.insert(proxy);
    }
    return proxies;
}

QList<platform::ManagedObject *> WABLinkProxy::linkedObjectsWithLinkedProxies(const QSet<WABLinkProxy> &proxies)
{
    QList<platform::ManagedObject *> objects;
    for (const WABLinkProxy &proxy : proxies) {
        if (platform::ManagedObject *object = proxy.object())
            objects.append(object);
    }
    return objects;
}

platform::ManagedObject *WABLinkProxy::object() const
{
    return objectInContext(m_context);
}

platform::ManagedObject *WABLinkProxy::objectInContext(platform::ManagedObjectContext *context) const
{
    if (!context || m_objectID.isNull())
        return nullptr;
    platform::ManagedObject *object = context->existingObjectWithID(m_objectID);
    return object && !object->isDeleted() ? object : nullptr;
}

const platform::EntityDescription *WABLinkProxy::entity() const
{
    if (!m_context || !m_context->persistentStoreCoordinator())
        return nullptr;
    return m_context->persistentStoreCoordinator()->managedObjectModel()->entity(m_objectID.entityName());
}

size_t qHash(const WABLinkProxy &proxy, size_t seed)
{
    return qHash(proxy.objectID(), seed);
}
