// Filling relationships in a code migration: the destinations of a source
// relationship's targets, and the errors that abort the migration.

#include "platform/objectstore/ManagedObject.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/objectstore/ManagedObjectModel.h"
#include "platform/objectstore/PersistentStore.h"
#include "platform/objectstore/PersistentStoreCoordinator.h"
#include "platform/objectstore/RelationshipMigration.h"

#include <gtest/gtest.h>

namespace {

using namespace platform;

std::shared_ptr<ManagedObjectModel> makeModel(const QString &placeLink)
{
    auto model = std::make_shared<ManagedObjectModel>();
    model->addEntity(QStringLiteral("Place"));
    model->addEntity(QStringLiteral("Person"))
        .addRelationship({.name = QStringLiteral("friends"), .destination = QStringLiteral("Person"), .toMany = true})
        .addRelationship({.name = placeLink, .destination = QStringLiteral("Place")});
    EXPECT_TRUE(model->finish());
    return model;
}

class RelationshipMigrationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        source = makeModel(QStringLiteral("home"));
        destination = makeModel(QStringLiteral("residence"));
        sourceCoordinator = std::make_shared<PersistentStoreCoordinator>(source);
        ASSERT_NE(sourceCoordinator->addPersistentStore(PersistentStore::Type::InMemory, {}), nullptr);
        destinationCoordinator = std::make_shared<PersistentStoreCoordinator>(destination);
        ASSERT_NE(destinationCoordinator->addPersistentStore(PersistentStore::Type::InMemory, {}), nullptr);
        sourceContext = std::make_unique<ManagedObjectContext>(sourceCoordinator);
        destinationContext = std::make_unique<ManagedObjectContext>(destinationCoordinator);
        for (int i = 0; i < 3; ++i) {
            people.append(sourceContext->insertNewObjectForEntityForName(QStringLiteral("Person")));
            migratedPeople.append(destinationContext->insertNewObjectForEntityForName(QStringLiteral("Person")));
        }
        place = sourceContext->insertNewObjectForEntityForName(QStringLiteral("Place"));
        migratedPlace = destinationContext->insertNewObjectForEntityForName(QStringLiteral("Place"));
    }

    // The usual mapping: people and places migrated one to one, "home" read into "residence".
    std::unique_ptr<RelationshipMigration> migration(const QList<RelationshipMigration::RelationshipMapping> &personLinks)
    {
        auto m = std::make_unique<RelationshipMigration>(source, destination);
        m->addEntityMapping({QStringLiteral("PersonToPerson"), QStringLiteral("Person"), QStringLiteral("Person")},
                            personLinks);
        m->addEntityMapping({QStringLiteral("PlaceToPlace"), QStringLiteral("Place"), QStringLiteral("Place")});
        for (int i = 0; i < people.size(); ++i)
            m->recordDestination(QStringLiteral("PersonToPerson"), people.at(i), migratedPeople.at(i));
        m->recordDestination(QStringLiteral("PlaceToPlace"), place, migratedPlace);
        EXPECT_TRUE(m->setCurrentEntityMapping(QStringLiteral("PersonToPerson")));
        return m;
    }

    std::shared_ptr<ManagedObjectModel> source, destination;
    std::shared_ptr<PersistentStoreCoordinator> sourceCoordinator, destinationCoordinator;
    std::unique_ptr<ManagedObjectContext> sourceContext, destinationContext;
    QList<const ManagedObject *> people;
    QList<ManagedObject *> migratedPeople;
    ManagedObject *place = nullptr;
    ManagedObject *migratedPlace = nullptr;
};

TEST_F(RelationshipMigrationTest, TargetsBecomeTheirDestinationsInOrder)
{
    auto m = migration({{QStringLiteral("friends"), QStringLiteral("friends")},
                        {QStringLiteral("residence"), QStringLiteral("home")}});
    ObjectStoreError error;
    const auto friends
        = m->destinationInstancesForSourceRelationshipNamed(QStringLiteral("friends"), {people[2], people[0]}, &error);
    ASSERT_TRUE(friends.has_value()) << error.message.toStdString();
    EXPECT_EQ(*friends, QList<ManagedObject *>({migratedPeople[2], migratedPeople[0]}));

    const auto home = m->destinationInstancesForSourceRelationshipNamed(QStringLiteral("home"), {place}, &error);
    ASSERT_TRUE(home.has_value());
    EXPECT_EQ(*home, QList<ManagedObject *>{migratedPlace});

    // A source object no mapping migrated adds nothing.
    ManagedObject *stranger = sourceContext->insertNewObjectForEntityForName(QStringLiteral("Person"));
    const auto none = m->destinationInstancesForSourceRelationshipNamed(QStringLiteral("friends"), {stranger}, &error);
    ASSERT_TRUE(none.has_value());
    EXPECT_TRUE(none->isEmpty());
}

TEST_F(RelationshipMigrationTest, UnmappedRelationshipAnswersNothingWithoutError)
{
    auto m = migration({{QStringLiteral("residence"), QStringLiteral("home")}});
    ObjectStoreError error;
    EXPECT_FALSE(m->destinationInstancesForSourceRelationshipNamed(QStringLiteral("friends"), {people[0]}, &error));
    EXPECT_FALSE(error.isError());
}

TEST_F(RelationshipMigrationTest, ErrorsTable)
{
    const struct {
        QString relationship;
        QList<RelationshipMigration::RelationshipMapping> links;
        bool twoPersonMappings;
        const char *message;
    } cases[] = {
        {QString(), {}, false, "missing required source relationship name"},
        {QStringLiteral("spouse"), {}, false, "Can't find relationship for name (spouse) for entity (Person) in source model."},
        {QStringLiteral("home"),
         {{QStringLiteral("residence"), QStringLiteral("home")}, {QStringLiteral("friends"), QStringLiteral("home")}},
         false,
         "More than one property mapping (residence, friends) in PersonToPerson"},
        {QStringLiteral("home"), {{QStringLiteral("house"), QStringLiteral("home")}}, false,
         "Can't find relationship for name (house) for entity (Person) in destination model."},
        {QStringLiteral("friends"), {{QStringLiteral("friends"), QStringLiteral("friends")}}, true,
         "More than one destination instance found for source instance of type (Person) for relationship mapping "
         "(friends)."},
    };
    for (const auto &c : cases) {
        auto m = migration(c.links);
        if (c.twoPersonMappings) {
            m->addEntityMapping({QStringLiteral("PersonCopy"), QStringLiteral("Person"), QStringLiteral("Person")});
            m->recordDestination(QStringLiteral("PersonCopy"), people[1], migratedPeople[0]);
        }
        ObjectStoreError error;
        EXPECT_FALSE(m->destinationInstancesForSourceRelationshipNamed(c.relationship, {people[1]}, &error))
            << c.message;
        EXPECT_EQ(error.code, ObjectStoreError::Migration) << c.message;
        EXPECT_TRUE(error.message.contains(QLatin1String(c.message))) << error.message.toStdString();
    }
}

} // namespace
