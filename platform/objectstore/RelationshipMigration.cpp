#include "platform/objectstore/RelationshipMigration.h"

#include "platform/objectstore/EntityDescription.h"
#include "platform/objectstore/ManagedObject.h"
#include "platform/objectstore/ManagedObjectModel.h"

namespace platform {

struct RelationshipMigration::Private
{
    std::shared_ptr<const ManagedObjectModel> sourceModel;
    std::shared_ptr<const ManagedObjectModel> destinationModel;
    QList<EntityMapping> mappings;
    QHash<QString, QList<RelationshipMapping>> relationships;
    QHash<QString, QHash<const ManagedObject *, ManagedObject *>> destinations; // mapping -> source -> destination
    QString current;

    const EntityMapping *mapping(const QString &name) const
    {
        for (const EntityMapping &m : mappings)
            if (m.name == name)
                return &m;
        return nullptr;
    }
};

RelationshipMigration::RelationshipMigration(std::shared_ptr<const ManagedObjectModel> sourceModel,
                                             std::shared_ptr<const ManagedObjectModel> destinationModel)
    : d(new Private)
{
    d->sourceModel = std::move(sourceModel);
    d->destinationModel = std::move(destinationModel);
}

RelationshipMigration::~RelationshipMigration() = default;

void RelationshipMigration::addEntityMapping(const EntityMapping &mapping, const QList<RelationshipMapping> &relationships)
{
    d->mappings.append(mapping);
    d->relationships.insert(mapping.name, relationships);
}

bool RelationshipMigration::setCurrentEntityMapping(const QString &name)
{
    if (!d->mapping(name))
        return false;
    d->current = name;
    return true;
}

void RelationshipMigration::recordDestination(const QString &entityMappingName, const ManagedObject *source,
                                              ManagedObject *destination)
{
    d->destinations[entityMappingName].insert(source, destination);
}

QList<ManagedObject *>
RelationshipMigration::destinationInstancesForEntityMappingNamed(const QString &name,
                                                                 const QList<const ManagedObject *> &sources) const
{
    QList<ManagedObject *> found;
    const auto table = d->destinations.constFind(name);
    if (table == d->destinations.constEnd())
        return found;
    for (const ManagedObject *source : sources)
        if (ManagedObject *destination = table->value(source))
            found.append(destination);
    return found;
}

std::optional<QList<ManagedObject *>> RelationshipMigration::destinationInstancesForSourceRelationshipNamed(
    const QString &name, const QList<const ManagedObject *> &sourceInstances, ObjectStoreError *error) const
{
    const EntityMapping *current = d->mapping(d->current);
    if (name.isEmpty()) {
        setError(error, ObjectStoreError::Migration,
                 QStringLiteral("Property mapping in %1 missing required source relationship name argument to "
                                "destinationInstancesForSourceRelationshipNamed:sourceInstances:")
                     .arg(current ? current->name : QString()));
        return std::nullopt;
    }
    const EntityDescription *sourceEntity = current ? d->sourceModel->entity(current->sourceEntity) : nullptr;
    const EntityDescription *destinationEntity
        = current ? d->destinationModel->entity(current->destinationEntity) : nullptr;
    const int sourceIndex = sourceEntity ? sourceEntity->relationshipIndex(name) : -1;
    if (sourceIndex < 0) {
        setError(error, ObjectStoreError::Migration,
                 QStringLiteral("Can't find relationship for name (%1) for entity (%2) in source model.")
                     .arg(name, current ? current->sourceEntity : QString()));
        return std::nullopt;
    }

    const RelationshipMapping *found = nullptr;
    for (const RelationshipMapping &mapping : d->relationships.value(current->name)) {
        if (mapping.sourceRelationship != name)
            continue;
        if (found) {
            setError(error, ObjectStoreError::Migration,
                     QStringLiteral("More than one property mapping (%1, %2) in %3 calls "
                                    "destinationInstancesForSourceRelationshipNamed:sourceInstances: with the same "
                                    "source relationship name %4, can't determine the correct destination relationship")
                         .arg(found->name, mapping.name, current->name, name));
            return std::nullopt;
        }
        found = &mapping;
    }
    if (!found) {
        if (error)
            *error = {};
        return std::nullopt;
    }
    const int destinationIndex = destinationEntity ? destinationEntity->relationshipIndex(found->name) : -1;
    if (destinationIndex < 0) {
        setError(error, ObjectStoreError::Migration,
                 QStringLiteral("Can't find relationship for name (%1) for entity (%2) in destination model.")
                     .arg(found->name, current->destinationEntity));
        return std::nullopt;
    }

    // Mappings whose entities match the two relationships' targets, in order.
    const EntityDescription *sourceTarget = sourceEntity->destinationOf(sourceIndex);
    const EntityDescription *destinationTarget = destinationEntity->destinationOf(destinationIndex);
    QList<const EntityMapping *> candidates;
    for (const EntityMapping &mapping : d->mappings) {
        const EntityDescription *from = d->sourceModel->entity(mapping.sourceEntity);
        const EntityDescription *to = d->destinationModel->entity(mapping.destinationEntity);
        if (from && to && sourceTarget && destinationTarget && from->isKindOfEntity(sourceTarget)
            && to->isKindOfEntity(destinationTarget))
            candidates.append(&mapping);
    }

    QList<ManagedObject *> result;
    for (const ManagedObject *source : sourceInstances) {
        ManagedObject *destination = nullptr;
        for (const EntityMapping *candidate : std::as_const(candidates)) {
            const QList<ManagedObject *> answer = destinationInstancesForEntityMappingNamed(candidate->name, {source});
            if (answer.size() > 1 || (answer.size() == 1 && destination)) {
                const EntityDescription *entity = source ? source->entity() : nullptr;
                setError(error, ObjectStoreError::Migration,
                         QStringLiteral("More than one destination instance found for source instance of type (%1) "
                                        "for relationship mapping (%2).")
                             .arg(entity ? entity->name() : QString(), found->name));
                return std::nullopt;
            }
            if (answer.size() == 1)
                destination = answer.first();
        }
        if (destination)
            result.append(destination);
    }
    if (error)
        *error = {};
    return result;
}

} // namespace platform
