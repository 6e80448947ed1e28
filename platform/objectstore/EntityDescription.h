#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace platform {

class ManagedObject;

enum class AttributeType {
    String,
    Integer16,
    Integer32,
    Integer64,
    Double,
    Boolean,
    Date,
    Binary,
    Transformable, // any value, kept as archived bytes (see AttributeDescription)
};

// One attribute of an entity. Built with designated initialisers:
//   {.name = "title", .type = AttributeType::String, .optional = false}
struct AttributeDescription
{
    QString name{};
    AttributeType type = AttributeType::String;
    QVariant defaultValue{};
    bool optional = true;
    bool indexed = false;
    bool transient = false; // kept in memory only, never written to a store
    // Transformable values: how they become bytes and back. Empty means the
    // Qt data stream form of the QVariant.
    std::function<QByteArray(const QVariant &)> archive{};
    std::function<QVariant(const QByteArray &)> unarchive{};
};

enum class DeleteRule {
    NoAction, // leave the destination as it is
    Nullify,  // remove the deleted object from the destination's inverse
    Cascade,  // delete the destination too
    Deny,     // refuse the save while the relationship holds an object
};

struct RelationshipDescription
{
    QString name{};
    QString destination{}; // entity name
    QString inverse{};     // name of the inverse relationship, may be empty
    bool toMany = false;
    bool optional = true;  // a required to-one must hold an object at save
    DeleteRule deleteRule = DeleteRule::Nullify;
};

// An entity of a model. Its attributes and relationships include those of its
// ancestors, ancestors' first. Entities are made by ManagedObjectModel.
class EntityDescription
{
public:
    const QString &name() const { return m_name; }
    bool isAbstract() const { return m_abstract; }
    const EntityDescription *superentity() const { return m_super; }
    const QList<const EntityDescription *> &subentities() const { return m_subs; }
    // The top of the inheritance chain: the entity whose table holds the rows.
    const EntityDescription *rootEntity() const;
    // This entity or one below it.
    bool isKindOfEntity(const EntityDescription *other) const;
    // The entity and every entity below it.
    QList<const EntityDescription *> selfAndSubentities() const;

    const QList<AttributeDescription> &attributes() const { return m_attributes; }
    const QList<RelationshipDescription> &relationships() const { return m_relationships; }
    int attributeIndex(const QString &name) const;    // -1 when none
    int relationshipIndex(const QString &name) const; // -1 when none
    const AttributeDescription *attribute(const QString &name) const;
    const RelationshipDescription *relationship(const QString &name) const;
    // Resolved when the model is finished.
    const EntityDescription *destinationOf(int relationshipIndex) const { return m_destinations.value(relationshipIndex); }
    const RelationshipDescription *inverseOf(int relationshipIndex) const { return m_inverses.value(relationshipIndex); }

    // Makes an object of the entity's class (a plain ManagedObject when no
    // class was registered for it or an ancestor).
    ManagedObject *createObject() const;

private:
    friend class ManagedObjectModel;
    QString m_name;
    bool m_abstract = false;
    const EntityDescription *m_super = nullptr;
    QList<const EntityDescription *> m_subs;
    QList<AttributeDescription> m_ownAttributes;
    QList<RelationshipDescription> m_ownRelationships;
    QList<AttributeDescription> m_attributes;
    QList<RelationshipDescription> m_relationships;
    QList<const EntityDescription *> m_destinations;
    QList<const RelationshipDescription *> m_inverses;
    // Property name -> index, made when the model is finished: key-value
    // coding looks names up on every access.
    QHash<QString, int> m_attributeIndexes;
    QHash<QString, int> m_relationshipIndexes;
    std::function<ManagedObject *()> m_factory;
};

} // namespace platform
