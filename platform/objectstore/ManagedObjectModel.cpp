#include "platform/objectstore/ManagedObjectModel.h"

#include "platform/objectstore/EntityLayouts_p.h"

#include <QRegularExpression>

#include <deque>

namespace platform {

struct ManagedObjectModel::Private
{
    std::deque<EntityDescription> entities; // stable addresses
    QMap<QString, FetchRequest> templates;
    QMap<QString, std::function<ManagedObject *()>> factories;
    bool finished = false;

    EntityDescription *find(const QString &name)
    {
        for (EntityDescription &entity : entities) {
            if (entity.m_name == name)
                return &entity;
        }
        return nullptr;
    }
};

ManagedObjectModel::ManagedObjectModel() : d(std::make_unique<Private>()) {}
ManagedObjectModel::~ManagedObjectModel()
{
    // Its entities are freed: another may be made where one of them was.
    EntityLayouts::changed();
}

ManagedObjectModel::EntityBuilder &ManagedObjectModel::EntityBuilder::addAttribute(const AttributeDescription &attribute)
{
    m_entity->m_ownAttributes.append(attribute);
    return *this;
}

ManagedObjectModel::EntityBuilder &ManagedObjectModel::EntityBuilder::addRelationship(const RelationshipDescription &relationship)
{
    m_entity->m_ownRelationships.append(relationship);
    return *this;
}

ManagedObjectModel::EntityBuilder ManagedObjectModel::addEntity(const QString &name, const QString &superentity, bool abstract)
{
    EntityDescription &entity = d->entities.emplace_back();
    entity.m_name = name;
    entity.m_abstract = abstract;
    entity.m_super = d->find(superentity);
    Q_ASSERT(superentity.isEmpty() || entity.m_super);
    if (entity.m_super)
        const_cast<EntityDescription *>(entity.m_super)->m_subs.append(&entity);
    d->finished = false;
    return EntityBuilder(&entity);
}

void ManagedObjectModel::setClassFactory(const QString &entityName, std::function<ManagedObject *()> factory)
{
    d->factories.insert(entityName, std::move(factory));
}

void ManagedObjectModel::setFetchRequestTemplate(const QString &name, const FetchRequest &request)
{
    d->templates.insert(name, request);
}

bool ManagedObjectModel::finish(QString *problem)
{
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    auto fail = [problem](const QString &text) {
        if (problem)
            *problem = text;
        return false;
    };
    // Entities are laid out anew, also when a problem stops it half-way.
    EntityLayouts::changed();
    // Parents come before children in the deque, so one pass inherits all.
    for (EntityDescription &entity : d->entities) {
        if (!identifier.match(entity.m_name).hasMatch())
            return fail(QStringLiteral("bad entity name \"%1\"").arg(entity.m_name));
        entity.m_attributes = entity.m_super ? entity.m_super->m_attributes : QList<AttributeDescription>();
        entity.m_relationships = entity.m_super ? entity.m_super->m_relationships : QList<RelationshipDescription>();
        entity.m_attributes += entity.m_ownAttributes;
        entity.m_relationships += entity.m_ownRelationships;
        entity.m_attributeIndexes.clear();
        entity.m_relationshipIndexes.clear();
        QStringList names;
        for (const AttributeDescription &a : entity.m_attributes)
            names << a.name;
        for (const RelationshipDescription &r : entity.m_relationships)
            names << r.name;
        for (const QString &n : names) {
            if (!identifier.match(n).hasMatch() || names.count(n) > 1)
                return fail(QStringLiteral("bad or repeated property \"%1\" in %2").arg(n, entity.m_name));
        }
        for (int i = 0; i < entity.m_attributes.size(); ++i)
            entity.m_attributeIndexes.insert(entity.m_attributes[i].name, i);
        for (int i = 0; i < entity.m_relationships.size(); ++i)
            entity.m_relationshipIndexes.insert(entity.m_relationships[i].name, i);
        entity.m_factory = d->factories.value(entity.m_name);
    }
    for (EntityDescription &entity : d->entities) {
        entity.m_destinations.clear();
        entity.m_inverses.clear();
        for (const RelationshipDescription &r : entity.m_relationships) {
            const EntityDescription *destination = d->find(r.destination);
            if (!destination)
                return fail(QStringLiteral("%1.%2: no entity \"%3\"").arg(entity.m_name, r.name, r.destination));
            const RelationshipDescription *inverse = nullptr;
            if (!r.inverse.isEmpty()) {
                inverse = destination->relationship(r.inverse);
                if (!inverse)
                    return fail(QStringLiteral("%1.%2: no inverse \"%3\"").arg(entity.m_name, r.name, r.inverse));
            }
            entity.m_destinations.append(destination);
            entity.m_inverses.append(inverse);
        }
    }
    d->finished = true;
    return true;
}

bool ManagedObjectModel::isFinished() const
{
    return d->finished;
}

const EntityDescription *ManagedObjectModel::entity(const QString &name) const
{
    return d->find(name);
}

QList<const EntityDescription *> ManagedObjectModel::entities() const
{
    QList<const EntityDescription *> all;
    for (const EntityDescription &entity : d->entities)
        all.append(&entity);
    return all;
}

std::optional<FetchRequest> ManagedObjectModel::fetchRequestTemplate(const QString &name) const
{
    const auto it = d->templates.constFind(name);
    if (it == d->templates.constEnd())
        return std::nullopt;
    return *it;
}

std::optional<FetchRequest> ManagedObjectModel::fetchRequestFromTemplate(const QString &name,
                                                                         const QVariantMap &variables) const
{
    std::optional<FetchRequest> request = fetchRequestTemplate(name);
    if (request && request->predicate.isValid())
        request->predicate = request->predicate.predicateWithSubstitutionVariables(variables);
    return request;
}

} // namespace platform
