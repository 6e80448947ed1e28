#pragma once

#include "platform/objectstore/EntityDescription.h"
#include "platform/objectstore/FetchRequest.h"

#include <QMap>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

namespace platform {

// The entities of a store, built in code:
//
//   auto model = std::make_shared<ManagedObjectModel>();
//   model->addEntity("CalendarElement", {}, /*abstract*/ true)
//        .addAttribute({.name = "uniqueId", .indexed = true});
//   model->addEntity("Todo", "CalendarElement")
//        .addRelationship({.name = "alarms", .destination = "Alarm", .inverse = "todo",
//                          .toMany = true, .deleteRule = DeleteRule::Cascade});
//   model->registerClass<Todo>("Todo");
//   QString problem;
//   if (!model->finish(&problem)) ...
//
// A finished model is shared (read-only) by coordinators on every thread.
class ManagedObjectModel
{
public:
    class EntityBuilder
    {
    public:
        EntityBuilder &addAttribute(const AttributeDescription &attribute);
        EntityBuilder &addRelationship(const RelationshipDescription &relationship);

    private:
        friend class ManagedObjectModel;
        explicit EntityBuilder(EntityDescription *entity) : m_entity(entity) {}
        EntityDescription *m_entity;
    };

    ManagedObjectModel();
    ~ManagedObjectModel();
    ManagedObjectModel(const ManagedObjectModel &) = delete;
    ManagedObjectModel &operator=(const ManagedObjectModel &) = delete;

    // The parent must have been added before.
    EntityBuilder addEntity(const QString &name, const QString &superentity = {}, bool abstract = false);
    void setClassFactory(const QString &entityName, std::function<ManagedObject *()> factory);
    template<class T>
    void registerClass(const QString &entityName)
    {
        setClassFactory(entityName, [] { return new T(); });
    }
    void setFetchRequestTemplate(const QString &name, const FetchRequest &request);

    // Resolves parents, inherited properties, destinations and inverses and
    // checks names (letters, digits and "_" only, since they name columns).
    bool finish(QString *problem = nullptr);
    bool isFinished() const;

    const EntityDescription *entity(const QString &name) const;
    QList<const EntityDescription *> entities() const;
    std::optional<FetchRequest> fetchRequestTemplate(const QString &name) const;
    // The template with each $VARIABLE of the map made a constant; nothing
    // when there is no template of that name.
    std::optional<FetchRequest> fetchRequestFromTemplate(const QString &name,
                                                         const QVariantMap &variables) const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace platform
