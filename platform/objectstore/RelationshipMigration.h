#pragma once

#include "platform/objectstore/ObjectStoreError.h"

#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace platform {

class ManagedObject;
class ManagedObjectModel;

// Fills the relationships of migrated objects in a code migration: the
// migration records, per entity mapping, the destination object it made for
// each source object; a relationship of a destination object is then filled
// with the destinations of its source relationship's targets.
class RelationshipMigration
{
public:
    struct EntityMapping
    {
        QString name;
        QString sourceEntity;
        QString destinationEntity;
    };
    // A destination relationship (the mapping's name) filled from a source
    // relationship.
    struct RelationshipMapping
    {
        QString name;
        QString sourceRelationship;
    };

    RelationshipMigration(std::shared_ptr<const ManagedObjectModel> sourceModel,
                          std::shared_ptr<const ManagedObjectModel> destinationModel);
    ~RelationshipMigration();

    // In the order mappings are tried.
    void addEntityMapping(const EntityMapping &mapping, const QList<RelationshipMapping> &relationships = {});
    // The entity mapping being migrated; the lookups below use its relationship mappings.
    bool setCurrentEntityMapping(const QString &name);

    void recordDestination(const QString &entityMappingName, const ManagedObject *source, ManagedObject *destination);
    QList<ManagedObject *> destinationInstancesForEntityMappingNamed(const QString &name,
                                                                     const QList<const ManagedObject *> &sources) const;

    // The destination objects for the targets of the named source
    // relationship, in the order of sourceInstances. No value (with *error
    // empty) when no relationship mapping of the current entity mapping
    // reads that relationship; no value with *error set for a missing name,
    // an unknown relationship, two mappings of one relationship or a source
    // object that several mappings migrated.
    std::optional<QList<ManagedObject *>>
    destinationInstancesForSourceRelationshipNamed(const QString &name,
                                                   const QList<const ManagedObject *> &sourceInstances,
                                                   ObjectStoreError *error = nullptr) const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace platform
