#pragma once

#include "WABProjectValidation.h"

class WABProjectStep;
class WABProjectPersonRole;
namespace platform {
class ManagedObjectContext;
class PersistentStore;
}

// A record attached to a step, held by its unique id only: the record itself
// stays in its own store.
class WABProjectResource : public WABProjectValidatedObject
{
    Q_OBJECT

public:
    using WABProjectValidatedObject::WABProjectValidatedObject;

    QString uniqueId() const { return stringValue(QStringLiteral("uniqueId")); }
    void setUniqueId(const QString &uniqueId) { setStringValue(uniqueId, QStringLiteral("uniqueId")); }
    WABProjectStep *step() const;

    // A new resource of the same entity in the context and store, with the
    // same unique id (and what the kind adds).
    virtual WABProjectResource *duplicateInManagedObjectContext(
        platform::ManagedObjectContext *context, platform::PersistentStore *store) const;
};

// A contact of the address book, with the role it plays in the step.
class WABProjectPerson : public WABProjectResource
{
    Q_OBJECT
public:
    using WABProjectResource::WABProjectResource;
    WABProjectPersonRole *role() const;
    void setRole(WABProjectPersonRole *role);
    WABProjectResource *duplicateInManagedObjectContext(
        platform::ManagedObjectContext *context, platform::PersistentStore *store) const override;
};

// A task (its master task for an occurrence).
class WABProjectTask : public WABProjectResource
{
    Q_OBJECT
public:
    using WABProjectResource::WABProjectResource;
};

// An event (its master event for an occurrence).
class WABProjectEvent : public WABProjectResource
{
    Q_OBJECT
public:
    using WABProjectResource::WABProjectResource;
};

// A communication, with its resource type code (65 to 96).
class WABProjectCommunication : public WABProjectResource
{
    Q_OBJECT
public:
    using WABProjectResource::WABProjectResource;
    int type() const { return intValue(QStringLiteral("type")); }
    void setType(int type) { setValueForKey(type, QStringLiteral("type")); }
    WABProjectResource *duplicateInManagedObjectContext(
        platform::ManagedObjectContext *context, platform::PersistentStore *store) const override;
};

// A scanned document.
class WABProjectDocument : public WABProjectResource
{
    Q_OBJECT
public:
    using WABProjectResource::WABProjectResource;
};

// A note.
class WABProjectNote : public WABProjectResource
{
    Q_OBJECT
public:
    using WABProjectResource::WABProjectResource;
};

// A file, by its path (which is also its unique id).
class WABProjectFile : public WABProjectValidatedObject
{
    Q_OBJECT
public:
    using WABProjectValidatedObject::WABProjectValidatedObject;
    QString path() const { return stringValue(QStringLiteral("path")); }
    void setPath(const QString &path)
    {
        setStringValue(path, QStringLiteral("path"));
        setStringValue(path, QStringLiteral("uniqueId"));
    }
    QString uniqueId() const { return stringValue(QStringLiteral("uniqueId")); }
    WABProjectStep *step() const;
    WABProjectFile *duplicateInManagedObjectContext(
        platform::ManagedObjectContext *context, platform::PersistentStore *store) const;
};
