#include "ProjectFixture.h"

#include "WABProjectPersonRole.h"
#include "WABProjectResource.h"
#include "WABProjectResourceTypes.h"

#include "WBRKCalendarModel.h"
#include "WCKPerson.h"
#include "WCMKCoreRecordModel.h"

#include "platform/objectstore/ManagedObjectContext.h"

using namespace platform;

namespace {

// Tasks, events and communications of their own stores, in memory.
struct ForeignRecords
{
    ForeignRecords()
        : calendar(std::make_shared<PersistentStoreCoordinator>(WBRKCalendarModel::model()))
        , communication(std::make_shared<PersistentStoreCoordinator>(WCMKCoreRecordModel::model()))
        , calendarContext(calendar)
        , communicationContext(communication)
    {
        calendar->addPersistentStore(PersistentStore::Type::InMemory);
        communication->addPersistentStore(PersistentStore::Type::InMemory);
    }
    ManagedObject *record(ManagedObjectContext &context, const QString &entity, const QString &uniqueId)
    {
        ManagedObject *object = context.insertNewObjectForEntityForName(entity);
        object->setValueForKey(uniqueId, QStringLiteral("uniqueId"));
        return object;
    }
    ManagedObject *task(const QString &id) { return record(calendarContext, QStringLiteral("Todo"), id); }
    ManagedObject *event(const QString &id) { return record(calendarContext, QStringLiteral("Event"), id); }
    ManagedObject *communicationRecord(const QString &entity, const QString &id)
    {
        return record(communicationContext, entity, id);
    }
    // An occurrence of the master; detached when it was edited on its own.
    ManagedObject *occurrence(
        ManagedObject *master, const QString &masterKey, const QString &id, bool detached)
    {
        ManagedObject *occurrence = record(calendarContext, master->entity()->name(), id);
        occurrence->setValueForKey(true, QStringLiteral("isRecurrence"));
        occurrence->setValueForKey(detached, QStringLiteral("isIcsDetached"));
        occurrence->setObjectForKey(master, masterKey);
        return occurrence;
    }

    std::shared_ptr<PersistentStoreCoordinator> calendar;
    std::shared_ptr<PersistentStoreCoordinator> communication;
    ManagedObjectContext calendarContext;
    ManagedObjectContext communicationContext;
};

QVariant object(ManagedObject *record)
{
    return QVariant::fromValue<QObject *>(record);
}

QStringList idsOf(const QList<ManagedObject *> &resources)
{
    QStringList ids;
    for (ManagedObject *resource : resources)
        ids << resource->valueForKey(QStringLiteral("uniqueId")).toString();
    ids.sort();
    return ids;
}

} // namespace

TEST(ResourceTypeTable, OneTableForCodesKindsAndKeys)
{
    ForeignRecords records;
    struct Case
    {
        QVariant object;
        int code;
        const char *key;
    } cases[] = {
        { QVariant::fromValue(WCKPerson::create()), 1, "contacts" },
        { object(records.task(QStringLiteral("t"))), 2, "tasks" },
        { object(records.event(QStringLiteral("e"))), 4, "events" },
        { QStringLiteral("File"), 8, "files" },
        { QStringLiteral("Note"), 16, "notes" },
        { QStringLiteral("Project"), 32, "projects" },
        { object(records.communicationRecord(QStringLiteral("Chat"), QStringLiteral("c"))), 65,
            "communications" },
        { object(records.communicationRecord(QStringLiteral("Email"), QStringLiteral("m"))), 66,
            "communications" },
        { QStringLiteral("Fax"), 68, "communications" },
        { QStringLiteral("Document"), 72, "communications" },
        { QStringLiteral("Call"), 80, "communications" },
        { object(records.communicationRecord(QStringLiteral("Sms"), QStringLiteral("s"))), 96,
            "communications" },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(WABProjectResourceTypeForObject(c.object), c.code);
        EXPECT_EQ(WABStepRelationshipKeyForProjectResourceType(c.code), QString::fromLatin1(c.key)) << c.code;
    }
    // Scanned documents have their key but no code; a contact has a code
    // only as a contact record, not by a name.
    EXPECT_EQ(WABStepRelationshipKeyForProjectResourceType(128), QStringLiteral("documents"));
    // Unknown things answer an error value; nothing is thrown.
    for (const char *name : { "ScannedDocument", "Contact", "Alarm", "sms" })
        EXPECT_EQ(WABProjectResourceTypeForObject(QString::fromLatin1(name)), -1) << name;
    EXPECT_EQ(WABProjectResourceTypeForObject(QVariant(42)), -1);
    EXPECT_EQ(WABProjectResourceTypeForObject(QVariant()), -1);
    for (int code : { 0, 3, 97, 129 })
        EXPECT_TRUE(WABStepRelationshipKeyForProjectResourceType(code).isNull()) << code;
}

TEST_F(ProjectFixture, AttachingSkipsWhatIsAlreadyThereAndGoesOn)
{
    WABProject *project = newProject();
    WABProjectStep *step = addStep(project, QStringLiteral("one"));
    const WCKPersonPtr ann = WCKPerson::create();
    const WCKPersonPtr bob = WCKPerson::create();
    const WCKPersonPtr cid = WCKPerson::create();
    EXPECT_TRUE(project->addAsResource(QVariant::fromValue(ann), step));
    EXPECT_FALSE(project->addAsResource(QVariant::fromValue(ann), step)) << "already attached";
    EXPECT_EQ(project->addAsResources(
                  { QVariant::fromValue(ann), QVariant::fromValue(bob), QVariant::fromValue(cid) }, step),
        2);
    EXPECT_EQ(step->resourcesForKey(QStringLiteral("contacts")).size(), 3);
    EXPECT_FALSE(project->addAsResource(QVariant::fromValue(ann), nullptr));
    // Things steps do not hold are refused without an exception.
    EXPECT_FALSE(step->addAsResource(QVariant(3.5)));
    EXPECT_FALSE(step->addAsResource(QVariant()));
    EXPECT_FALSE(step->removeResource(QVariant(3.5)));
    // Removing a path the step does not hold is fine and deletes nothing.
    EXPECT_TRUE(step->addAsResource(QStringLiteral("/tmp/plan.pdf")));
    EXPECT_TRUE(step->removeResource(QStringLiteral("/tmp/other.pdf")));
    EXPECT_EQ(step->resourcesForKey(QStringLiteral("files")).size(), 1);
    save();
    EXPECT_EQ(project->contacts().size(), 3);
}

TEST_F(ProjectFixture, OccurrencesAttachAndDetachUnderOneIdRule)
{
    ForeignRecords records;
    WABProject *project = newProject();
    WABProjectStep *step = project->entireProcessStep();
    ManagedObject *master = records.task(QStringLiteral("MASTER"));
    ManagedObject *plain = records.occurrence(master, QStringLiteral("todo"), QStringLiteral("OCC-1"), false);
    ManagedObject *detached
        = records.occurrence(master, QStringLiteral("todo"), QStringLiteral("OCC-2"), true);

    EXPECT_TRUE(step->addAsResource(object(plain)));
    EXPECT_EQ(
        idsOf(step->resourcesForKey(QStringLiteral("tasks"))), QStringList { QStringLiteral("MASTER") });
    EXPECT_FALSE(step->addAsResource(object(master))) << "the occurrence stood for its master";
    EXPECT_TRUE(step->addAsResource(object(detached)));
    EXPECT_EQ(idsOf(step->resourcesForKey(QStringLiteral("tasks"))),
        (QStringList { QStringLiteral("MASTER"), QStringLiteral("OCC-2") }));
    // A detached occurrence is detached by its own id, as it was attached.
    EXPECT_TRUE(step->removeResource(object(detached)));
    EXPECT_EQ(
        idsOf(step->resourcesForKey(QStringLiteral("tasks"))), QStringList { QStringLiteral("MASTER") });
    EXPECT_TRUE(step->addAsResource(object(detached)));
    EXPECT_TRUE(step->removeResource(object(detached)));
    EXPECT_EQ(
        idsOf(step->resourcesForKey(QStringLiteral("tasks"))), QStringList { QStringLiteral("MASTER") });

    ManagedObject *event = records.event(QStringLiteral("EVENT"));
    EXPECT_TRUE(step->addAsResource(
        object(records.occurrence(event, QStringLiteral("event"), QStringLiteral("E1"), false))));
    EXPECT_EQ(
        idsOf(step->resourcesForKey(QStringLiteral("events"))), QStringList { QStringLiteral("EVENT") });

    ManagedObject *sms = records.communicationRecord(QStringLiteral("Sms"), QStringLiteral("SMS-1"));
    EXPECT_TRUE(step->addAsResource(object(sms)));
    auto *communication = qobject_cast<WABProjectCommunication *>(
        step->resourcesForKey(QStringLiteral("communications")).first());
    EXPECT_EQ(communication->type(), 96);
    save();
}

TEST_F(ProjectFixture, AResourceGoesToTheStoreOfItsStep)
{
    WABProject *project = newProject();
    context()->assignObjectToPersistentStore(project, manager->inMemoryStore());
    WABProjectStep *step = addStep(project, QStringLiteral("one"));
    step->addAsResource(QStringLiteral("/tmp/a"));
    save();
    EXPECT_EQ(project->files().first()->persistentStore(), manager->inMemoryStore());
    EXPECT_EQ(step->persistentStore(), manager->inMemoryStore());
}

TEST_F(ProjectFixture, ACopiedContactReusesTheRoleOfTheOtherStore)
{
    WABProject *project = newProject();
    WABProjectStep *step = project->entireProcessStep();
    step->addAsResource(QVariant::fromValue(WCKPerson::create()));
    auto *role = context()->insertNewObject<WABProjectPersonRole>(QStringLiteral("ContactRole"));
    role->setSummary(QStringLiteral("Sponsor"));
    qobject_cast<WABProjectPerson *>(step->resourcesForKey(QStringLiteral("contacts")).first())
        ->setRole(role);
    save();

    auto other = WABProjectManager::create();
    auto *existing
        = other->managedObjectContext()->insertNewObject<WABProjectPersonRole>(QStringLiteral("ContactRole"));
    existing->setUniqueId(role->uniqueId());
    for (int i = 0; i < 2; ++i)
        project->duplicateInManagedObjectContext(other->managedObjectContext(), other->primaryStore(), true);
    EXPECT_EQ(other->managedObjectContext()
                  ->executeFetchRequest(FetchRequest(QStringLiteral("ContactRole")))
                  .size(),
        1);
}
