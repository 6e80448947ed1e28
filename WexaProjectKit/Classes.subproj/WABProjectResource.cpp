#include "WABProjectResource.h"

#include "WABProjectPersonRole.h"
#include "WABProjectStep.h"

#include "platform/objectstore/EntityDescription.h"
#include "platform/objectstore/ManagedObjectContext.h"

using namespace platform;

namespace {

template <class T>
T *insertCopy(const ManagedObject &original, ManagedObjectContext *context, PersistentStore *store)
{
    if (!context)
        return nullptr;
    auto *copy = context->insertNewObject<T>(original.entity()->name());
    if (copy && store)
        context->assignObjectToPersistentStore(copy, store);
    return copy;
}

} // namespace

WABProjectStep *WABProjectResource::step() const
{
    return qobject_cast<WABProjectStep *>(objectForKey(QStringLiteral("step")));
}

WABProjectResource *WABProjectResource::duplicateInManagedObjectContext(
    ManagedObjectContext *context, PersistentStore *store) const
{
    auto *copy = insertCopy<WABProjectResource>(*this, context, store);
    if (copy)
        copy->setUniqueId(uniqueId());
    return copy;
}

WABProjectPersonRole *WABProjectPerson::role() const
{
    return qobject_cast<WABProjectPersonRole *>(objectForKey(QStringLiteral("role")));
}

void WABProjectPerson::setRole(WABProjectPersonRole *role)
{
    setObjectForKey(role, QStringLiteral("role"));
}

WABProjectResource *WABProjectPerson::duplicateInManagedObjectContext(
    ManagedObjectContext *context, PersistentStore *store) const
{
    auto *copy = qobject_cast<WABProjectPerson *>(
        WABProjectResource::duplicateInManagedObjectContext(context, store));
    if (copy && role())
        copy->setRole(role()->duplicateInManagedObjectContext(context, store));
    return copy;
}

WABProjectResource *WABProjectCommunication::duplicateInManagedObjectContext(
    ManagedObjectContext *context, PersistentStore *store) const
{
    auto *copy = qobject_cast<WABProjectCommunication *>(
        WABProjectResource::duplicateInManagedObjectContext(context, store));
    if (copy)
        copy->setType(type());
    return copy;
}

WABProjectStep *WABProjectFile::step() const
{
    return qobject_cast<WABProjectStep *>(objectForKey(QStringLiteral("step")));
}

WABProjectFile *WABProjectFile::duplicateInManagedObjectContext(
    ManagedObjectContext *context, PersistentStore *store) const
{
    auto *copy = insertCopy<WABProjectFile>(*this, context, store);
    if (copy)
        copy->setPath(path());
    return copy;
}
