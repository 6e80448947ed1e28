// Attendees and organizers against the real contact store.

#include "WBRKAttendee.h"
#include "WBRKCalendarModel.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKOrganizer.h"

#include "platform/objectstore/PersistentStoreCoordinator.h"

#include "../../WexaContactKit/tests/WCKTestBook.h"

namespace {

class CalendarContactStoreTest : public wcktest::SeededStore
{
protected:
    void SetUp() override
    {
        wcktest::SeededStore::SetUp();
        coordinator = std::make_shared<platform::PersistentStoreCoordinator>(WBRKCalendarModel::model());
        ASSERT_TRUE(coordinator->addPersistentStore(platform::PersistentStore::Type::InMemory));
        context = std::make_unique<WBRKManagedObjectContext>(coordinator);
    }

    std::shared_ptr<platform::PersistentStoreCoordinator> coordinator;
    std::unique_ptr<WBRKManagedObjectContext> context;
};

TEST_F(CalendarContactStoreTest, AttendeeTakesNameAndPrimaryAddressFromTheContact)
{
    auto *attendee = context->insertNewObject<WBRKAttendee>(QStringLiteral("Attendee"));
    attendee->setUniqueId(alice->uniqueId());
    const QString name = person(alice)->displayName();
    ASSERT_FALSE(name.isEmpty());
    EXPECT_EQ(attendee->cn(), name);
    EXPECT_EQ(attendee->email(), QStringLiteral("alice@work.example"));
    EXPECT_EQ(attendee->displayName(), name);
    EXPECT_TRUE(attendee->icsStringRepresentation().contains(QStringLiteral("mailto:alice@work.example")));

    auto *organizer = context->insertNewObject<WBRKOrganizer>(QStringLiteral("Organizer"));
    organizer->setUniqueId(alice->uniqueId());
    EXPECT_EQ(organizer->email(), QStringLiteral("alice@work.example"));
}

TEST_F(CalendarContactStoreTest, RemovedContactKeepsTheStoredName)
{
    auto *attendee = context->insertNewObject<WBRKAttendee>(QStringLiteral("Attendee"));
    attendee->setUniqueId(bob->uniqueId());
    const QString name = attendee->cn();
    ASSERT_FALSE(name.isEmpty());
    ASSERT_TRUE(store->removeRecord(person(bob)));
    ASSERT_TRUE(store->save());
    EXPECT_EQ(attendee->cn(), name);
    EXPECT_TRUE(attendee->icsStringRepresentation().contains(name));
}

} // namespace
