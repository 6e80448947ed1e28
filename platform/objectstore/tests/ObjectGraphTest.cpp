#include "ObjectStoreFixture.h"

#include "platform/objectstore/RelationshipPrefetch.h"

#include "platform/foundation/NotificationCenter.h"

#include "platform/objectstore/PersistentStore.h"
#include "platform/objectstore/StoreBackend.h"

#include <QDateTime>
#include <QFile>
#include <QSignalSpy>
#include <QTimeZone>

#include <sqlite3.h>

#include <algorithm>

using namespace platform;

namespace {
QList<ManagedObject *> sortedByTitle(QList<ManagedObject *> objects)
{
    std::sort(objects.begin(), objects.end(), [](ManagedObject *a, ManagedObject *b) {
        return a->valueForKey(QStringLiteral("title")).toString() < b->valueForKey(QStringLiteral("title")).toString();
    });
    return objects;
}

// What the process-wide centre posts of a context's "objects did change".
struct ChangePosts
{
    explicit ChangePosts(ManagedObjectContext *context)
    {
        platform::NotificationCenter::defaultCenter().addObserver(
            &listener, QStringLiteral("NSManagedObjectContextObjectsDidChangeNotification"), context,
            [this](const platform::Notification &n) { posted << n; });
    }
    QObject listener;
    QList<platform::Notification> posted;
};
} // namespace

TEST_F(ObjectStoreTest, AttributesRoundTripThroughTheFileWithTheirTypes)
{
    const QDateTime due = QDateTime::fromMSecsSinceEpoch(1700000000123, Qt::UTC);
    const QVariantMap info{{QStringLiteral("a"), 1}, {QStringLiteral("b"), QStringList{QStringLiteral("x")}}};
    insert(QStringLiteral("Task"), {{QStringLiteral("title"), QStringLiteral("Ünïcode ✓")},
                                    {QStringLiteral("priority"), 7},
                                    {QStringLiteral("done"), true},
                                    {QStringLiteral("due"), due},
                                    {QStringLiteral("estimate"), 2.5},
                                    {QStringLiteral("info"), info},
                                    {QStringLiteral("blob"), QByteArray("\0\1\2", 3)}});
    save();
    close();
    open();
    const auto tasks = fetch(QStringLiteral("Task"));
    ASSERT_EQ(tasks.size(), 1);
    ManagedObject *task = tasks.first();
    EXPECT_EQ(task->valueForKey(QStringLiteral("title")).toString(), QStringLiteral("Ünïcode ✓"));
    EXPECT_EQ(task->valueForKey(QStringLiteral("priority")).toInt(), 7);
    EXPECT_EQ(task->valueForKey(QStringLiteral("done")).toBool(), true);
    EXPECT_EQ(task->valueForKey(QStringLiteral("due")).toDateTime(), due);
    EXPECT_DOUBLE_EQ(task->valueForKey(QStringLiteral("estimate")).toDouble(), 2.5);
    EXPECT_EQ(task->valueForKey(QStringLiteral("info")).toMap(), info);
    EXPECT_EQ(task->valueForKey(QStringLiteral("blob")).toByteArray(), QByteArray("\0\1\2", 3));
    EXPECT_FALSE(task->valueForKey(QStringLiteral("uniqueId")).isValid()) << "nil stays nil";
}

TEST_F(ObjectStoreTest, InversesAreKeptOnBothSidesAndSurviveASave)
{
    ManagedObject *p1 = insert(QStringLiteral("Project"), {{QStringLiteral("name"), QStringLiteral("P1")}, {QStringLiteral("code"), 1}});
    ManagedObject *p2 = insert(QStringLiteral("Project"), {{QStringLiteral("name"), QStringLiteral("P2")}, {QStringLiteral("code"), 2}});
    ManagedObject *task = insert(QStringLiteral("Task"), {{QStringLiteral("title"), QStringLiteral("t")}});
    ManagedObject *tag = insert(QStringLiteral("Tag"), {{QStringLiteral("name"), QStringLiteral("red")}});

    task->setObjectForKey(p1, QStringLiteral("project"));
    EXPECT_EQ(p1->objectsForKey(QStringLiteral("tasks")), QList<ManagedObject *>{task});
    p2->addObject(task, QStringLiteral("tasks")); // moves it
    EXPECT_EQ(task->objectForKey(QStringLiteral("project")), p2);
    EXPECT_TRUE(p1->objectsForKey(QStringLiteral("tasks")).isEmpty());
    tag->addObject(task, QStringLiteral("tasks")); // many-to-many
    EXPECT_EQ(task->objectsForKey(QStringLiteral("tags")), QList<ManagedObject *>{tag});
    save();

    close();
    open();
    const auto tasks = fetch(QStringLiteral("Task"));
    ASSERT_EQ(tasks.size(), 1);
    ManagedObject *project = tasks.first()->objectForKey(QStringLiteral("project"));
    ASSERT_NE(project, nullptr);
    EXPECT_EQ(project->valueForKey(QStringLiteral("name")).toString(), QStringLiteral("P2"));
    EXPECT_EQ(project->objectsForKey(QStringLiteral("tasks")), tasks);
    const auto tags = tasks.first()->objectsForKey(QStringLiteral("tags"));
    ASSERT_EQ(tags.size(), 1);
    EXPECT_EQ(tags.first()->objectsForKey(QStringLiteral("tasks")), tasks);

    // Removing on the many-to-many side updates the join for both sides.
    tags.first()->removeObject(tasks.first(), QStringLiteral("tasks"));
    EXPECT_TRUE(tasks.first()->objectsForKey(QStringLiteral("tags")).isEmpty());
    save();
    close();
    open();
    EXPECT_TRUE(fetch(QStringLiteral("Task")).first()->objectsForKey(QStringLiteral("tags")).isEmpty());
    EXPECT_TRUE(fetch(QStringLiteral("Tag")).first()->objectsForKey(QStringLiteral("tasks")).isEmpty());
}

TEST_F(ObjectStoreTest, DeleteRulesNullifyCascadeAndDeny)
{
    ManagedObject *boss = insert(QStringLiteral("Person"), {{QStringLiteral("name"), QStringLiteral("boss")}});
    ManagedObject *project = insert(QStringLiteral("Project"), {{QStringLiteral("name"), QStringLiteral("P")}, {QStringLiteral("code"), 1}});
    project->setObjectForKey(boss, QStringLiteral("manager"));
    ManagedObject *task = insert(QStringLiteral("Task"), {{QStringLiteral("title"), QStringLiteral("t")}});
    task->setObjectForKey(project, QStringLiteral("project"));
    ManagedObject *alarm = insert(QStringLiteral("Alarm"), {{QStringLiteral("offset"), 5}});
    alarm->setObjectForKey(task, QStringLiteral("task"));
    ManagedObject *tag = insert(QStringLiteral("Tag"), {{QStringLiteral("name"), QStringLiteral("x")}});
    task->addObject(tag, QStringLiteral("tags"));
    save();

    // Deny: a person who still manages a project cannot go.
    context->deleteObject(boss);
    ObjectStoreError error;
    EXPECT_FALSE(context->save(&error));
    EXPECT_EQ(error.code, ObjectStoreError::ValidationRelationshipDeniedDelete);
    EXPECT_EQ(error.key, QStringLiteral("managed"));
    context->rollback();
    EXPECT_FALSE(boss->isDeleted());
    EXPECT_EQ(project->objectForKey(QStringLiteral("manager")), boss);

    // Cascade from the project to its tasks and on to their alarms; nullify
    // takes the task out of its tag.
    context->deleteObject(project);
    EXPECT_TRUE(task->isDeleted());
    EXPECT_TRUE(alarm->isDeleted());
    EXPECT_TRUE(tag->objectsForKey(QStringLiteral("tasks")).isEmpty());
    EXPECT_TRUE(boss->objectsForKey(QStringLiteral("managed")).isEmpty());
    save();
    close();
    open();
    EXPECT_TRUE(fetch(QStringLiteral("Task")).isEmpty());
    EXPECT_TRUE(fetch(QStringLiteral("Alarm")).isEmpty());
    ASSERT_EQ(fetch(QStringLiteral("Tag")).size(), 1);
    EXPECT_TRUE(fetch(QStringLiteral("Tag")).first()->objectsForKey(QStringLiteral("tasks")).isEmpty());
    ASSERT_EQ(fetch(QStringLiteral("Person")).size(), 1);
    // Now the deny rule lets it go.
    context->deleteObject(fetch(QStringLiteral("Person")).first());
    save();
}

TEST_F(ObjectStoreTest, FetchesOfAParentEntityIncludeSubentities)
{
    insert(QStringLiteral("Task"), {{QStringLiteral("title"), QStringLiteral("a task")}});
    insert(QStringLiteral("Event"), {{QStringLiteral("title"), QStringLiteral("an event")}});
    EXPECT_EQ(context->insertNewObjectForEntityForName(QStringLiteral("Element")), nullptr) << "abstract";
    EXPECT_EQ(context->insertNewObjectForEntityForName(QStringLiteral("Nope")), nullptr);
    for (bool saved : {false, true}) {
        if (saved) {
            save();
            close();
            open();
        }
        EXPECT_EQ(valuesOf(fetch(QStringLiteral("Element")), QStringLiteral("title")),
                  (QStringList{QStringLiteral("a task"), QStringLiteral("an event")}));
        EXPECT_EQ(valuesOf(fetch(QStringLiteral("Event")), QStringLiteral("title")), QStringList{QStringLiteral("an event")});
        FetchRequest onlyElement(QStringLiteral("Element"));
        onlyElement.includesSubentities = false;
        EXPECT_TRUE(context->executeFetchRequest(onlyElement).isEmpty());
    }
    auto tasks = fetch(QStringLiteral("Element"), QStringLiteral("title BEGINSWITH 'a t'"));
    ASSERT_EQ(tasks.size(), 1);
    EXPECT_NE(qobject_cast<TestTask *>(tasks.first()), nullptr) << "the registered class";
    EXPECT_EQ(qobject_cast<TestTask *>(fetch(QStringLiteral("Event")).first()), nullptr);
}

TEST(ObjectStoreStores, TwoStoresAssignmentAndStoreLimitedFetches)
{
    QTemporaryDir dir;
    auto model = makeTestModel();
    auto coordinator = std::make_shared<PersistentStoreCoordinator>(model);
    PersistentStore *file = coordinator->addPersistentStore(PersistentStore::Type::SQLite, dir.filePath(QStringLiteral("a.db")));
    PersistentStore *memory = coordinator->addPersistentStore(PersistentStore::Type::InMemory);
    ASSERT_TRUE(file && memory);
    EXPECT_NE(file->identifier(), memory->identifier());
    ManagedObjectContext context(coordinator);
    auto make = [&](const QString &title, PersistentStore *store) {
        ManagedObject *task = context.insertNewObjectForEntityForName(QStringLiteral("Task"));
        task->setValueForKey(title, QStringLiteral("title"));
        context.assignObjectToPersistentStore(task, store);
        return task;
    };
    make(QStringLiteral("kept"), file);
    ManagedObject *occurrence = make(QStringLiteral("generated"), memory);
    EXPECT_EQ(occurrence->persistentStore(), memory);

    auto titles = [&](QList<PersistentStore *> stores) {
        FetchRequest request(QStringLiteral("Task"));
        request.affectedStores = stores;
        return valuesOf(context.executeFetchRequest(request), QStringLiteral("title"));
    };
    // Unsaved objects are seen by store-limited fetches already.
    EXPECT_EQ(titles({memory}), QStringList{QStringLiteral("generated")});
    EXPECT_EQ(titles({file}), QStringList{QStringLiteral("kept")});
    ObjectStoreError error;
    ASSERT_TRUE(context.save(&error)) << error.description().toStdString();
    EXPECT_EQ(titles({memory}), QStringList{QStringLiteral("generated")});
    EXPECT_EQ(titles({file}), QStringList{QStringLiteral("kept")});
    EXPECT_EQ(titles({}), (QStringList{QStringLiteral("generated"), QStringLiteral("kept")}));
    EXPECT_EQ(occurrence->objectID().storeIdentifier(), memory->identifier());

    // A relationship may not join objects of two stores.
    ManagedObject *project = context.insertNewObjectForEntityForName(QStringLiteral("Project"));
    project->setValueForKey(QStringLiteral("P"), QStringLiteral("name"));
    project->setValueForKey(1, QStringLiteral("code"));
    context.assignObjectToPersistentStore(project, file);
    occurrence->setObjectForKey(project, QStringLiteral("project"));
    EXPECT_FALSE(context.save(&error));
}

// An ID's URI written directly is the URL's own writing of it, whatever the
// store and entity are named, and for temporary IDs too.
TEST(ManagedObjectIDs, URIStringsAreTheURLsWritten)
{
    const struct
    {
        const char *store, *entity;
        qint64 key;
    } cases[] = {{"0F3A9C2E-77B1-4D1A-9E2B-3C4D5E6F7A8B", "Task", 1},
                 {"0F3A9C2E-77B1-4D1A-9E2B-3C4D5E6F7A8B", "Task", 9007199254740993},
                 {"0F3A9C2E-77B1-4D1A-9E2B-3C4D5E6F7A8B", "Event", 42},
                 {"lower-case-store", "Call", 7},
                 {"Store With Space", "Entité %4 x", 12},
                 {"x", "A/B", 0},
                 {"x", "A", -3}};
    for (const auto &c : cases) {
        const ManagedObjectID id = ManagedObjectID::permanentID(QString::fromUtf8(c.store), QString::fromUtf8(c.entity),
                                                                QString::fromUtf8(c.entity), c.key);
        EXPECT_EQ(id.URIString(), id.URIRepresentation().toString()) << c.store << " " << c.entity << " " << c.key;
    }
    const ManagedObjectID temporary = ManagedObjectID::temporaryID(QStringLiteral("Task"), QStringLiteral("Task"));
    EXPECT_EQ(temporary.URIString(), temporary.URIRepresentation().toString());
    EXPECT_TRUE(ManagedObjectID().URIString().isEmpty());
}

TEST_F(ObjectStoreTest, IDsBecomePermanentAndTheirURIsResolveAfterReopening)
{
    ManagedObject *task = insert(QStringLiteral("Task"), {{QStringLiteral("title"), QStringLiteral("t")}});
    EXPECT_TRUE(task->objectID().isTemporaryID());
    const ManagedObjectID temporary = task->objectID();
    ASSERT_TRUE(context->obtainPermanentIDsForObjects({task}));
    const ManagedObjectID permanent = task->objectID();
    EXPECT_FALSE(permanent.isTemporaryID());
    EXPECT_NE(permanent, temporary);
    save();
    EXPECT_EQ(task->objectID(), permanent) << "a save keeps an obtained ID";
    ManagedObject *other = insert(QStringLiteral("Event"), {{QStringLiteral("title"), QStringLiteral("e")}});
    save();
    EXPECT_FALSE(other->objectID().isTemporaryID());

    const QUrl uri = permanent.URIRepresentation();
    EXPECT_EQ(uri.scheme(), QStringLiteral("x-coredata"));
    EXPECT_TRUE(uri.path().startsWith(QStringLiteral("/Task/p"))) << uri.toString().toStdString();
    close();
    open();
    const ManagedObjectID resolved = coordinator->managedObjectIDForURIRepresentation(uri);
    ASSERT_FALSE(resolved.isNull());
    ManagedObject *again = context->existingObjectWithID(resolved);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->valueForKey(QStringLiteral("title")).toString(), QStringLiteral("t"));

    // Not ours, or naming nothing.
    for (const char *text : {"x-coredata://00000000-0000-0000-0000-000000000000/Task/p1", "http://x/Task/p1",
                             "x-coredata:///Task/t123", "x-coredata://HOST/Task/p1' OR 1=1"}) {
        EXPECT_TRUE(coordinator->managedObjectIDForURIRepresentation(QUrl(QString::fromLatin1(text))).isNull()) << text;
    }
    QUrl wrongEntity = uri;
    wrongEntity.setPath(QStringLiteral("/Nope/p1"));
    EXPECT_TRUE(coordinator->managedObjectIDForURIRepresentation(wrongEntity).isNull());

    // Gone objects: nothing, never a crash.
    context->deleteObject(again);
    save();
    EXPECT_EQ(context->existingObjectWithID(resolved), nullptr);
    ObjectStoreError error;
    EXPECT_EQ(context->existingObjectWithID(ManagedObjectID(), &error), nullptr);
    EXPECT_EQ(error.code, ObjectStoreError::ObjectNotFound);
}

// A save re-registers its inserted objects under their permanent IDs, by
// whichever way suits the share of the context they make (a few among many
// read, or nearly all of it).
TEST_F(ObjectStoreTest, SavedObjectsAreRegisteredUnderTheirPermanentIDsOnly)
{
    for (int i = 0; i < 5; ++i)
        insert(QStringLiteral("Task"), {{QStringLiteral("title"), QStringLiteral("stored %1").arg(i)}});
    save();
    const struct
    {
        bool read;
        int inserted;
    } cases[] = {{false, 6}, {true, 6}, {true, 2}, {true, 5}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << (c.read ? "5 read, " : "none read, ") << c.inserted << " inserted");
        close();
        open();
        const QList<ManagedObject *> read
            = c.read ? context->executeFetchRequest(FetchRequest(QStringLiteral("Task"))) : QList<ManagedObject *>();
        ASSERT_EQ(read.size(), c.read ? 5 : 0);
        QList<ManagedObject *> added;
        QList<ManagedObjectID> temporary;
        for (int i = 0; i < c.inserted; ++i) {
            added << insert(QStringLiteral("Event"), {{QStringLiteral("title"), QStringLiteral("new %1").arg(i)}});
            temporary << added.last()->objectID();
        }
        save();
        for (int i = 0; i < c.inserted; ++i) {
            EXPECT_FALSE(added[i]->objectID().isTemporaryID());
            EXPECT_EQ(context->objectRegisteredForID(added[i]->objectID()), added[i]);
            EXPECT_EQ(context->objectRegisteredForID(temporary[i]), nullptr) << "a temporary ID names nothing any more";
        }
        for (ManagedObject *object : read)
            EXPECT_EQ(context->objectRegisteredForID(object->objectID()), object);
        // Each object once, none left under a stale key.
        const QList<ManagedObject *> registered = context->registeredObjects();
        EXPECT_EQ(registered.size(), read.size() + added.size());
        for (ManagedObject *object : added + read)
            EXPECT_EQ(registered.count(object), 1);
    }
}

TEST_F(ObjectStoreTest, AURIHostNamesItsStoreInAnyCase)
{
    const QString id = store->identifier();
    ASSERT_FALSE(id.isEmpty());
    QString oneLetterOff = id;
    oneLetterOff[0] = oneLetterOff[0] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
    const struct
    {
        QString host;
        bool names;
    } cases[] = {
        {id, true},
        {id.toLower(), true}, // as a URL writes it
        {id.left(4).toLower() + id.mid(4), true},
        {oneLetterOff.toLower(), false},
        {id.chopped(1).toLower(), false},
        {id.toLower() + QLatin1Char('0'), false},
        {id.toLower().replace(QLatin1Char('-'), QChar(0x2010)), false}, // look-alike hyphens
        {QString(), false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(coordinator->persistentStoreForURIHost(c.host), c.names ? store : nullptr) << c.host.toStdString();
        // A URI over an ASCII host resolves exactly when the host names the
        // store (a URL may map other hosts to other characters).
        if (std::any_of(c.host.cbegin(), c.host.cend(), [](QChar ch) { return ch.unicode() >= 0x80; }))
            continue;
        const QUrl uri(QStringLiteral("x-coredata://%1/Task/p1").arg(c.host));
        EXPECT_EQ(!coordinator->managedObjectIDForURIRepresentation(uri).isNull(), c.names) << c.host.toStdString();
    }
}

TEST_F(ObjectStoreTest, MetadataIsSavedWithTheNextSaveAndReadableWithoutACoordinator)
{
    const QString key = QStringLiteral("com.norvale.Project.version");
    QVariantMap metadata = coordinator->metadataForPersistentStore(store);
    const QString uuid = metadata.value(QStringLiteral("NSStoreUUID")).toString();
    EXPECT_EQ(uuid, store->identifier());
    metadata.insert(key, 5);
    coordinator->setMetadata(metadata, store);
    EXPECT_FALSE(PersistentStoreCoordinator::metadataForPersistentStoreAtPath(path()).contains(key));
    save(); // nothing but metadata to write
    QVariantMap read = PersistentStoreCoordinator::metadataForPersistentStoreAtPath(path());
    EXPECT_EQ(read.value(key).toInt(), 5);
    EXPECT_EQ(read.value(QStringLiteral("NSStoreUUID")).toString(), uuid);
    close();

    read.insert(key, 6);
    read.insert(QStringLiteral("NSStoreUUID"), QStringLiteral("forged"));
    ASSERT_TRUE(PersistentStoreCoordinator::setMetadataForPersistentStoreAtPath(read, path()));
    open();
    EXPECT_EQ(coordinator->metadataForPersistentStore(store).value(key).toInt(), 6);
    EXPECT_EQ(store->identifier(), uuid) << "a store keeps its identity";

    ObjectStoreError error;
    EXPECT_TRUE(PersistentStoreCoordinator::metadataForPersistentStoreAtPath(dir.filePath(QStringLiteral("none")), &error).isEmpty());
    EXPECT_TRUE(error.isError());
}

TEST_F(ObjectStoreTest, AFileThatIsNotAStoreIsAnErrorNotAnEmptyStore)
{
    const QString bogus = dir.filePath(QStringLiteral("bogus.coredata"));
    QFile file(bogus);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, 'x'));
    file.close();
    ObjectStoreError error;
    auto other = std::make_shared<PersistentStoreCoordinator>(model);
    EXPECT_EQ(other->addPersistentStore(PersistentStore::Type::SQLite, bogus, &error), nullptr);
    EXPECT_EQ(error.code, ObjectStoreError::PersistentStoreOpen);
    EXPECT_TRUE(other->persistentStores().isEmpty());
    EXPECT_EQ(other->addPersistentStore(PersistentStore::Type::SQLite, dir.filePath(QStringLiteral("no/such/dir/x.db")), &error), nullptr);
}

TEST_F(ObjectStoreTest, HooksRunInTheirDocumentedOrder)
{
    TestTask::journal().clear();
    ManagedObject *task = insert(QStringLiteral("Task"), {{QStringLiteral("title"), QStringLiteral("t")}});
    save();
    EXPECT_EQ(TestTask::journal(), (QStringList{QStringLiteral("awakeFromInsert"), QStringLiteral("willSave"),
                                                QStringLiteral("didSave")}));
    const ManagedObjectID id = task->objectID();
    close();
    open();
    TestTask::journal().clear();
    ManagedObject *fetched = context->existingObjectWithID(id);
    ASSERT_NE(fetched, nullptr);
    fetched->setValueForKey(QStringLiteral("u"), QStringLiteral("title"));
    save();
    context->deleteObject(fetched);
    save();
    EXPECT_EQ(TestTask::journal(),
              (QStringList{QStringLiteral("awakeFromFetch"), QStringLiteral("willSave"), QStringLiteral("didSave"),
                           QStringLiteral("prepareForDeletion"), QStringLiteral("willSave"), QStringLiteral("didSave")}));
}

TEST_F(ObjectStoreTest, ValidationErrorsAreCombinedAndNothingIsWritten)
{
    ManagedObject *project = insert(QStringLiteral("Project")); // name and code missing
    insert(QStringLiteral("Project"), {{QStringLiteral("name"), QStringLiteral("ok")}}); // code missing
    ObjectStoreError error;
    EXPECT_FALSE(context->save(&error));
    EXPECT_EQ(error.code, ObjectStoreError::ValidationMultipleErrors);
    ASSERT_EQ(error.detailedErrors.size(), 3);
    QStringList keys;
    for (const ObjectStoreError &detail : error.detailedErrors) {
        EXPECT_EQ(detail.code, ObjectStoreError::ValidationMissingMandatoryProperty);
        keys << detail.key;
    }
    keys.sort();
    EXPECT_EQ(keys, (QStringList{QStringLiteral("code"), QStringLiteral("code"), QStringLiteral("name")}));
    EXPECT_TRUE(error.description().contains(QStringLiteral("Project.name")));
    EXPECT_TRUE(context->hasChanges());
    EXPECT_TRUE(project->objectID().isTemporaryID());

    // One problem alone comes back as itself.
    project->setValueForKey(QStringLiteral("n"), QStringLiteral("name"));
    project->setValueForKey(1, QStringLiteral("code"));
    EXPECT_FALSE(context->save(&error));
    EXPECT_EQ(error.code, ObjectStoreError::ValidationMissingMandatoryProperty);
    close();
    open();
    EXPECT_TRUE(fetch(QStringLiteral("Project")).isEmpty());
}

namespace {
// Saves again from its didSave: the nested save must not claim success
// without saving.
class ResavingTask : public ManagedObject
{
public:
    ObjectStoreError nestedError;
    bool nestedResult = true;
    void didSave() override { nestedResult = managedObjectContext()->save(&nestedError); }
};
} // namespace

TEST_F(ObjectStoreTest, ASaveAskedWhileOneRunsAnswersAnError)
{
    auto nestedModel = makeTestModel();
    nestedModel->registerClass<ResavingTask>(QStringLiteral("Task"));
    nestedModel->finish();
    model = nestedModel;
    open();
    auto *task = static_cast<ResavingTask *>(insert(QStringLiteral("Task"), {{QStringLiteral("title"), QStringLiteral("t")}}));
    save();
    EXPECT_FALSE(task->nestedResult);
    EXPECT_EQ(task->nestedError.code, ObjectStoreError::ManagedObjectContextLocking);
}

TEST_F(ObjectStoreTest, RollbackRestoresValuesRelationshipsAndDeletedObjects)
{
    ManagedObject *project = insert(QStringLiteral("Project"), {{QStringLiteral("name"), QStringLiteral("P")}, {QStringLiteral("code"), 1}});
    ManagedObject *task = insert(QStringLiteral("Task"), {{QStringLiteral("title"), QStringLiteral("t")}});
    task->setObjectForKey(project, QStringLiteral("project"));
    save();
    task->setValueForKey(QStringLiteral("changed"), QStringLiteral("title"));
    ManagedObject *newcomer = insert(QStringLiteral("Task"), {{QStringLiteral("title"), QStringLiteral("new")}});
    newcomer->setObjectForKey(project, QStringLiteral("project"));
    context->deleteObject(project); // cascades to both tasks
    EXPECT_TRUE(task->isDeleted());
    context->rollback();
    EXPECT_FALSE(context->hasChanges());
    EXPECT_FALSE(project->isDeleted());
    EXPECT_EQ(task->valueForKey(QStringLiteral("title")).toString(), QStringLiteral("t"));
    EXPECT_EQ(project->objectsForKey(QStringLiteral("tasks")), QList<ManagedObject *>{task});
    EXPECT_EQ(newcomer->managedObjectContext(), nullptr);
    EXPECT_EQ(valuesOf(fetch(QStringLiteral("Task")), QStringLiteral("title")), QStringList{QStringLiteral("t")});
}

// Many tasks held by one project and one tag, some saved and some not, go
// one by one: neither side keeps a task that is gone, not even the saved
// state a rollback goes back to.
TEST_F(ObjectStoreTest, DeletingManyRelatedObjectsLeavesNoSideHoldingThem)
{
    constexpr int kEach = 150;
    ManagedObject *project = insert(QStringLiteral("Project"),
        { { QStringLiteral("name"), QStringLiteral("P") }, { QStringLiteral("code"), 1 } });
    ManagedObject *tag = insert(QStringLiteral("Tag"), { { QStringLiteral("name"), QStringLiteral("red") } });
    auto addTasks = [&](const QString &prefix) {
        QList<ManagedObject *> tasks;
        for (int i = 0; i < kEach; ++i) {
            ManagedObject *task = insert(
                QStringLiteral("Task"), { { QStringLiteral("title"), prefix + QString::number(i) } });
            task->setObjectForKey(project, QStringLiteral("project"));
            tag->addObject(task, QStringLiteral("tasks"));
            ManagedObject *alarm = insert(QStringLiteral("Alarm"), { { QStringLiteral("offset"), i } });
            alarm->setObjectForKey(task, QStringLiteral("task"));
            tasks << task;
        }
        return tasks;
    };
    const QList<ManagedObject *> saved = addTasks(QStringLiteral("saved "));
    save();
    // The project and the tag now keep a saved state holding the saved tasks.
    project->setValueForKey(QStringLiteral("P2"), QStringLiteral("name"));
    tag->setValueForKey(QStringLiteral("blue"), QStringLiteral("name"));
    const QList<ManagedObject *> unsaved = addTasks(QStringLiteral("new "));
    ASSERT_EQ(project->objectsForKey(QStringLiteral("tasks")).size(), 2 * kEach);

    for (ManagedObject *task : saved + unsaved)
        context->deleteObject(task);
    EXPECT_TRUE(project->objectsForKey(QStringLiteral("tasks")).isEmpty());
    EXPECT_TRUE(tag->objectsForKey(QStringLiteral("tasks")).isEmpty());
    for (ManagedObject *task : unsaved) {
        EXPECT_EQ(task->managedObjectContext(), nullptr);
        EXPECT_FALSE(task->isInserted());
    }
    EXPECT_EQ(context->deletedObjects().size(), 2 * kEach) << "the saved tasks and their alarms";
    for (ManagedObject *object : context->insertedObjects())
        EXPECT_NE(object->entity()->name(), QStringLiteral("Task"));

    // Back to the saved state: the saved tasks return on both sides, the
    // unsaved ones stay gone.
    context->rollback();
    EXPECT_EQ(valuesOf(project->objectsForKey(QStringLiteral("tasks")), QStringLiteral("title")),
        valuesOf(saved, QStringLiteral("title")));
    EXPECT_EQ(valuesOf(tag->objectsForKey(QStringLiteral("tasks")), QStringLiteral("title")),
        valuesOf(saved, QStringLiteral("title")));
    for (ManagedObject *task : saved)
        EXPECT_EQ(task->objectsForKey(QStringLiteral("tags")), QList<ManagedObject *> { tag });

    for (ManagedObject *task : saved)
        context->deleteObject(task);
    save();
    close();
    open();
    ASSERT_EQ(fetch(QStringLiteral("Project")).size(), 1);
    EXPECT_TRUE(fetch(QStringLiteral("Project")).first()->objectsForKey(QStringLiteral("tasks")).isEmpty());
    EXPECT_TRUE(fetch(QStringLiteral("Tag")).first()->objectsForKey(QStringLiteral("tasks")).isEmpty());
    EXPECT_TRUE(fetch(QStringLiteral("Task")).isEmpty());
    EXPECT_TRUE(fetch(QStringLiteral("Alarm")).isEmpty());
}

// Sets of every size, below and past the point where membership is looked up
// in a hash: an object added twice is kept once, the order of addition holds,
// a removed object added again goes last and removing a stranger changes
// nothing; both sides of a many-to-many set agree, and a save keeps them.
TEST_F(ObjectStoreTest, LargeSetsRefuseDuplicatesAndKeepTheirOrder)
{
    for (const int size : { 1, 31, 32, 33, 34, 200 }) {
        SCOPED_TRACE(size);
        ManagedObject *project = insert(QStringLiteral("Project"),
            { { QStringLiteral("name"), QStringLiteral("P%1").arg(size) }, { QStringLiteral("code"), size } });
        ManagedObject *tag = insert(QStringLiteral("Tag"), { { QStringLiteral("name"), QString::number(size) } });
        ManagedObject *stranger = insert(QStringLiteral("Task"), { { QStringLiteral("title"), QStringLiteral("x") } });
        QList<ManagedObject *> tasks;
        for (int i = 0; i < size; ++i) {
            tasks << insert(QStringLiteral("Task"), { { QStringLiteral("title"), QString::number(i) } });
            project->addObject(tasks.last(), QStringLiteral("tasks"));
            tag->addObject(tasks.last(), QStringLiteral("tasks"));
        }
        for (ManagedObject *task : std::as_const(tasks)) {
            project->addObject(task, QStringLiteral("tasks"));
            tag->addObject(task, QStringLiteral("tasks"));
            task->addObject(tag, QStringLiteral("tags"));
        }
        EXPECT_EQ(project->objectsForKey(QStringLiteral("tasks")), tasks);
        EXPECT_EQ(tag->objectsForKey(QStringLiteral("tasks")), tasks);

        project->removeObject(stranger, QStringLiteral("tasks"));
        tag->removeObject(stranger, QStringLiteral("tasks"));
        EXPECT_EQ(tag->objectsForKey(QStringLiteral("tasks")), tasks);

        ManagedObject *first = tasks.takeFirst();
        tag->removeObject(first, QStringLiteral("tasks"));
        EXPECT_TRUE(first->objectsForKey(QStringLiteral("tags")).isEmpty());
        EXPECT_EQ(tag->objectsForKey(QStringLiteral("tasks")), tasks);
        tag->removeObject(first, QStringLiteral("tasks")); // gone already
        tasks << first;
        tag->addObject(first, QStringLiteral("tasks"));
        tag->addObject(first, QStringLiteral("tasks"));
        EXPECT_EQ(tag->objectsForKey(QStringLiteral("tasks")), tasks);
        EXPECT_EQ(first->objectsForKey(QStringLiteral("tags")), QList<ManagedObject *> { tag });

        ASSERT_TRUE(context->save());
        // Edited again after the save: the saved list is the one the edits
        // start from, and a rollback returns to it.
        tag->removeObject(first, QStringLiteral("tasks"));
        tag->addObject(first, QStringLiteral("tasks"));
        tag->addObject(stranger, QStringLiteral("tasks"));
        EXPECT_TRUE(tag->objectsForKey(QStringLiteral("tasks")).contains(stranger));
        context->rollback();
        EXPECT_EQ(tag->objectsForKey(QStringLiteral("tasks")), tasks);
        EXPECT_TRUE(stranger->objectsForKey(QStringLiteral("tags")).isEmpty());
    }
    close();
    open();
    for (ManagedObject *tag : fetch(QStringLiteral("Tag"))) {
        const int size = tag->valueForKey(QStringLiteral("name")).toInt();
        const QList<ManagedObject *> tasks = tag->objectsForKey(QStringLiteral("tasks"));
        EXPECT_EQ(tasks.size(), size) << "no duplicate reached the file";
        EXPECT_EQ(QSet<ManagedObject *>(tasks.cbegin(), tasks.cend()).size(), size);
    }
}

// A set read from the file and then edited here is kept through a merge; the
// tasks another context deleted still leave it.
TEST_F(ObjectStoreTest, MergedDeletionsLeaveASetEditedHere)
{
    ManagedObject *tag = insert(QStringLiteral("Tag"), { { QStringLiteral("name"), QStringLiteral("red") } });
    for (int i = 0; i < 20; ++i)
        tag->addObject(insert(QStringLiteral("Task"), { { QStringLiteral("title"), QString::number(i) } }),
            QStringLiteral("tasks"));
    save();
    close();
    open();
    ManagedObject *readTag = fetch(QStringLiteral("Tag")).first();
    ASSERT_EQ(readTag->objectsForKey(QStringLiteral("tasks")).size(), 20);
    readTag->addObject(insert(QStringLiteral("Task"), { { QStringLiteral("title"), QStringLiteral("new") } }),
        QStringLiteral("tasks"));

    ManagedObjectContext other(coordinator);
    QSignalSpy saves(&other, &ManagedObjectContext::didSave);
    for (ManagedObject *task : other.executeFetchRequest(FetchRequest(QStringLiteral("Task")))) {
        if (task->valueForKey(QStringLiteral("title")).toInt() % 2 == 0)
            other.deleteObject(task);
    }
    ASSERT_TRUE(other.save());
    ASSERT_EQ(saves.size(), 1);
    context->mergeChangesFromContextDidSaveNotification(saves.first()[0].value<ContextNotification>());

    QStringList expected { QStringLiteral("new") };
    for (int i = 1; i < 20; i += 2)
        expected << QString::number(i);
    expected.sort();
    EXPECT_EQ(valuesOf(readTag->objectsForKey(QStringLiteral("tasks")), QStringLiteral("title")), expected);
    save();
    EXPECT_EQ(valuesOf(fetch(QStringLiteral("Task")), QStringLiteral("title")), expected);
}

// A merge is announced through the signal and the centre together, and only
// when it changed something this context holds.
TEST_F(ObjectStoreTest, AMergeIsAnnouncedOnlyWhenItChangedObjectsHere)
{
    insert(QStringLiteral("Tag"), {{QStringLiteral("name"), QStringLiteral("red")}});
    insert(QStringLiteral("Task"), {{QStringLiteral("title"), QStringLiteral("never read here")}});
    save();
    close();
    open();
    ManagedObject *tag = fetch(QStringLiteral("Tag")).first();
    context->processPendingChanges();
    QSignalSpy changes(context.get(), &ManagedObjectContext::objectsDidChange);
    const ChangePosts posts(context.get());
    const QList<platform::Notification> &posted = posts.posted;

    // Another context edits the task this one never read, then the tag it holds.
    ManagedObjectContext other(coordinator);
    QSignalSpy saves(&other, &ManagedObjectContext::didSave);
    other.executeFetchRequest(FetchRequest(QStringLiteral("Task"))).first()->setValueForKey(
        QStringLiteral("edited"), QStringLiteral("title"));
    ASSERT_TRUE(other.save());
    other.executeFetchRequest(FetchRequest(QStringLiteral("Tag"))).first()->setValueForKey(
        QStringLiteral("blue"), QStringLiteral("name"));
    ASSERT_TRUE(other.save());
    ASSERT_EQ(saves.size(), 2);

    context->mergeChangesFromContextDidSaveNotification(saves[0][0].value<ContextNotification>());
    EXPECT_TRUE(changes.isEmpty());
    EXPECT_TRUE(posted.isEmpty()) << "nothing held here changed";

    context->mergeChangesFromContextDidSaveNotification(saves[1][0].value<ContextNotification>());
    ASSERT_EQ(changes.size(), 1);
    ASSERT_EQ(posted.size(), 1);
    EXPECT_EQ(posted[0].object.value<ContextNotification>().updatedObjects, QList<ManagedObject *>{tag});
}

TEST_F(ObjectStoreTest, ChangesAreAnnouncedPerKeyPerSetAndPerContext)
{
    ManagedObject *project = insert(QStringLiteral("Project"), {{QStringLiteral("name"), QStringLiteral("P")}, {QStringLiteral("code"), 1}});
    ManagedObject *task = insert(QStringLiteral("Task"));
    save();
    QSignalSpy keys(task, &ManagedObject::valueChanged);
    QSignalSpy sets(project, &ManagedObject::setMutated);
    QSignalSpy changes(context.get(), &ManagedObjectContext::objectsDidChange);
    QSignalSpy saves(context.get(), &ManagedObjectContext::didSave);
    task->setValueForKey(QStringLiteral("x"), QStringLiteral("title"));
    task->setObjectForKey(project, QStringLiteral("project"));
    ASSERT_EQ(keys.size(), 2);
    EXPECT_EQ(keys[0][0].toString(), QStringLiteral("title"));
    EXPECT_EQ(keys[1][0].toString(), QStringLiteral("project"));
    ASSERT_EQ(sets.size(), 1);
    EXPECT_EQ(sets[0][0].toString(), QStringLiteral("tasks"));
    EXPECT_EQ(sets[0][1].value<SetMutation>(), SetMutation::Union);
    project->removeObject(task, QStringLiteral("tasks"));
    ASSERT_EQ(sets.size(), 2);
    EXPECT_EQ(sets[1][1].value<SetMutation>(), SetMutation::Minus);
    EXPECT_EQ(task->objectForKey(QStringLiteral("project")), nullptr);

    ASSERT_TRUE(changes.wait(1000)) << "announced on the next turn of the event loop";
    auto notification = changes.last()[0].value<ContextNotification>();
    EXPECT_EQ(notification.name, QStringLiteral("NSManagedObjectContextObjectsDidChangeNotification"));
    EXPECT_EQ(QSet<ManagedObject *>(notification.updatedObjects.cbegin(), notification.updatedObjects.cend()),
              (QSet<ManagedObject *>{task, project}));
    // The process-wide centre hears the same save, with this context as sender.
    QList<platform::Notification> posted;
    QObject listener;
    platform::NotificationCenter::defaultCenter().addObserver(
        &listener, QStringLiteral("NSManagedObjectContextDidSaveNotification"), context.get(),
        [&posted](const platform::Notification &n) { posted << n; });
    context->deleteObject(project);
    save();
    ASSERT_EQ(saves.size(), 1);
    ASSERT_EQ(posted.size(), 1);
    EXPECT_EQ(posted[0].userInfo.value(QStringLiteral("deleted")).toList().size(), 1);
    EXPECT_EQ(posted[0].object.value<ContextNotification>().deletedObjects, QList<ManagedObject *>{project});
    notification = saves.last()[0].value<ContextNotification>();
    EXPECT_EQ(notification.name, QStringLiteral("NSManagedObjectContextDidSaveNotification"));
    EXPECT_EQ(notification.deletedObjects, QList<ManagedObject *>{project});
    EXPECT_EQ(notification.updatedObjects, QList<ManagedObject *>{task});
    EXPECT_EQ(notification.userInfo().value(QStringLiteral("deleted")).toList().size(), 1);
}

// A save's notification carries the IDs of its objects to whoever hears it,
// however it is heard: through the context's signal, through the centre
// alone, or through the centre observed only from within a receiver of the
// signal.
TEST_F(ObjectStoreTest, ASaveCarriesItsObjectIDsToEveryKindOfListener)
{
    enum class Listener { Signal, Centre, CentreFromSignal };
    for (const Listener listener : {Listener::Signal, Listener::Centre, Listener::CentreFromSignal}) {
        SCOPED_TRACE(int(listener));
        ManagedObject *kept = insert(QStringLiteral("Task"), {{QStringLiteral("title"), QStringLiteral("kept")}});
        ManagedObject *gone = insert(QStringLiteral("Task"), {{QStringLiteral("title"), QStringLiteral("gone")}});
        save();
        kept->setValueForKey(QStringLiteral("edited"), QStringLiteral("title"));
        context->deleteObject(gone);
        const ManagedObjectID goneID = gone->objectID();
        ManagedObject *added = insert(QStringLiteral("Task"), {{QStringLiteral("title"), QStringLiteral("added")}});

        QList<ContextNotification> heard;
        QObject observer;
        const auto observeCentre = [&] {
            platform::NotificationCenter::defaultCenter().addObserver(
                &observer, QStringLiteral("NSManagedObjectContextDidSaveNotification"), context.get(),
                [&heard](const platform::Notification &n) { heard << n.object.value<ContextNotification>(); });
        };
        QMetaObject::Connection connection;
        if (listener == Listener::Centre)
            observeCentre();
        else
            connection = QObject::connect(context.get(), &ManagedObjectContext::didSave,
                                          [&](const ContextNotification &n) {
                                              if (listener == Listener::Signal)
                                                  heard << n;
                                              else
                                                  observeCentre();
                                          });
        save();
        QObject::disconnect(connection);

        ASSERT_EQ(heard.size(), 1);
        EXPECT_FALSE(heard[0].isEmpty());
        EXPECT_FALSE(added->objectID().isTemporaryID());
        EXPECT_EQ(heard[0].insertedObjectIDs, QList<ManagedObjectID>{added->objectID()}) << "the permanent ID";
        EXPECT_EQ(heard[0].updatedObjectIDs, QList<ManagedObjectID>{kept->objectID()});
        EXPECT_EQ(heard[0].deletedObjectIDs, QList<ManagedObjectID>{goneID});
    }
}

TEST_F(ObjectStoreTest, AnObjectInsertedAndDeletedBeforeTheAnnouncementIsNotAnnounced)
{
    QSignalSpy changes(context.get(), &ManagedObjectContext::objectsDidChange);
    const ChangePosts posts(context.get());
    const QList<platform::Notification> &posted = posts.posted;
    context->deleteObject(insert(QStringLiteral("Task")));
    context->processPendingChanges();
    EXPECT_TRUE(changes.isEmpty());
    EXPECT_TRUE(posted.isEmpty());
}

TEST_F(ObjectStoreTest, FetchTemplatesTakeTheirVariablesAndSeeUnsavedChanges)
{
    insert(QStringLiteral("Task"), {{QStringLiteral("title"), QStringLiteral("a")}, {QStringLiteral("uniqueId"), QStringLiteral("U1")}});
    ManagedObject *b = insert(QStringLiteral("Task"), {{QStringLiteral("title"), QStringLiteral("b")}, {QStringLiteral("uniqueId"), QStringLiteral("U2")}});
    save();
    auto request = model->fetchRequestFromTemplate(QStringLiteral("findTaskWithUniqueId"),
                                                   {{QStringLiteral("UNIQUEID"), QStringLiteral("U2")}});
    ASSERT_TRUE(request.has_value());
    EXPECT_EQ(valuesOf(context->executeFetchRequest(*request), QStringLiteral("title")), QStringList{QStringLiteral("b")});
    // The text of a variable stays a value, whatever it holds.
    request = model->fetchRequestFromTemplate(QStringLiteral("findTaskWithUniqueId"),
                                              {{QStringLiteral("UNIQUEID"), QStringLiteral("U2' OR '1'='1")}});
    EXPECT_TRUE(context->executeFetchRequest(*request).isEmpty());
    EXPECT_FALSE(model->fetchRequestFromTemplate(QStringLiteral("nope"), {}).has_value());

    // Unsaved: a changed value moves an object in or out of the result, a
    // deleted object leaves it.
    b->setValueForKey(QStringLiteral("U9"), QStringLiteral("uniqueId"));
    request = model->fetchRequestFromTemplate(QStringLiteral("findTaskWithUniqueId"), {{QStringLiteral("UNIQUEID"), QStringLiteral("U2")}});
    EXPECT_TRUE(context->executeFetchRequest(*request).isEmpty());
    request = model->fetchRequestFromTemplate(QStringLiteral("findTaskWithUniqueId"), {{QStringLiteral("UNIQUEID"), QStringLiteral("U9")}});
    EXPECT_EQ(context->executeFetchRequest(*request), QList<ManagedObject *>{b});
    context->deleteObject(b);
    EXPECT_TRUE(context->executeFetchRequest(*request).isEmpty());

    // Results as IDs and as a count.
    FetchRequest all(QStringLiteral("Task"));
    all.resultType = FetchResultType::Count;
    EXPECT_EQ(context->executeFetchRequestResults(all), QVariantList{1});
    all.resultType = FetchResultType::ManagedObjectIDs;
    const QVariantList ids = context->executeFetchRequestResults(all);
    ASSERT_EQ(ids.size(), 1);
    EXPECT_FALSE(ids.first().value<ManagedObjectID>().isTemporaryID());
}

TEST_F(ObjectStoreTest, SortAndLimitGiveTheSameOrderInSqlAndInMemory)
{
    const QList<int> priorities{3, 1, 2, 5, 4};
    for (int p : priorities)
        insert(QStringLiteral("Task"), {{QStringLiteral("title"), QStringLiteral("t%1").arg(p)}, {QStringLiteral("priority"), p}});
    FetchRequest request(QStringLiteral("Task"));
    request.sortDescriptors = {SortDescriptor(QStringLiteral("priority"), false)};
    request.fetchLimit = 3;
    auto titles = [&] {
        QStringList out;
        for (ManagedObject *o : context->executeFetchRequest(request))
            out << o->valueForKey(QStringLiteral("title")).toString();
        return out;
    };
    const QStringList expected{QStringLiteral("t5"), QStringLiteral("t4"), QStringLiteral("t3")};
    EXPECT_EQ(titles(), expected) << "unsaved, in memory";
    save();
    close();
    open();
    EXPECT_EQ(titles(), expected) << "in SQL";
    EXPECT_EQ(sortedByTitle(fetch(QStringLiteral("Task"))).size(), 5);
}

TEST_F(ObjectStoreTest, PrefetchingAToManyRelationshipGivesWhatEachObjectWouldRead)
{
    // Tags go through a join table, alarms through the alarm's to-one.
    ManagedObject *red = insert(QStringLiteral("Tag"), {{QStringLiteral("name"), QStringLiteral("red")}});
    ManagedObject *blue = insert(QStringLiteral("Tag"), {{QStringLiteral("name"), QStringLiteral("blue")}});
    const QList<QList<ManagedObject *>> tagsOfTask{{red, blue}, {red}, {}, {blue}};
    for (int i = 0; i < tagsOfTask.size(); ++i) {
        ManagedObject *task = insert(QStringLiteral("Task"), {{QStringLiteral("title"), QStringLiteral("T%1").arg(i)}});
        for (ManagedObject *tag : tagsOfTask[i])
            task->addObject(tag, QStringLiteral("tags"));
        for (int a = 0; a < i % 3; ++a)
            insert(QStringLiteral("Alarm"), {{QStringLiteral("offset"), 10 * i + a}})->setObjectForKey(task, QStringLiteral("task"));
    }
    save();
    close();
    open();

    const auto namesOf = [](ManagedObject *task, const QString &relationship, const char *key) {
        QStringList names;
        for (ManagedObject *target : task->objectsForKey(relationship))
            names << target->valueForKey(QString::fromLatin1(key)).toString();
        names.sort();
        return names.join(QLatin1Char(','));
    };
    const QStringList expectedTags{QStringLiteral("blue,red"), QStringLiteral("red"), QString(), QStringLiteral("blue")};
    const QStringList expectedAlarms{QString(), QStringLiteral("10"), QStringLiteral("20,21"), QString()};

    QList<ManagedObject *> tasks = sortedByTitle(fetch(QStringLiteral("Task")));
    ASSERT_EQ(tasks.size(), 4);
    red = fetch(QStringLiteral("Tag"), QStringLiteral("name == 'red'")).value(0);
    ASSERT_NE(red, nullptr);
    // An unsaved edit of one task's tags stays as it is.
    tasks[3]->addObject(red, QStringLiteral("tags"));
    prefetchToManyRelationship(context.get(), tasks + tasks, QStringLiteral("tags"));
    prefetchToManyRelationship(context.get(), tasks, QStringLiteral("alarms"));
    for (ManagedObject *target : context->registeredObjects()) {
        if (target->entity()->name() != QLatin1String("Task")) {
            EXPECT_FALSE(target->isFault()) << target->entity()->name().toStdString();
        }
    }
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(namesOf(tasks[i], QStringLiteral("tags"), "name"), expectedTags[i]) << i;
        EXPECT_EQ(namesOf(tasks[i], QStringLiteral("alarms"), "offset"), expectedAlarms[i]) << i;
    }
    EXPECT_EQ(namesOf(tasks[3], QStringLiteral("tags"), "name"), QStringLiteral("blue,red"));
    // The inverse side still answers.
    EXPECT_EQ(red->objectsForKey(QStringLiteral("tasks")).size(), 3);
    // A to-one name or an unknown one is passed over.
    prefetchToManyRelationship(context.get(), tasks, QStringLiteral("project"));
    prefetchToManyRelationship(context.get(), tasks, QStringLiteral("nothing"));
    save();
    close();
    open();
    tasks = sortedByTitle(fetch(QStringLiteral("Task")));
    EXPECT_EQ(namesOf(tasks[3], QStringLiteral("tags"), "name"), QStringLiteral("blue,red"));
}

TEST_F(ObjectStoreTest, AToManyReadFromTheStoreComesInKeyOrderFromEitherSide)
{
    // Both sides of a many-to-many, each linked in the reverse of key order:
    // read back alone or prefetched, each lists its partners by key.
    QList<ManagedObject *> tags, tasks;
    for (int i = 0; i < 5; ++i) {
        tags << insert(QStringLiteral("Tag"), {{QStringLiteral("name"), QStringLiteral("tag%1").arg(i)}});
        tasks << insert(QStringLiteral("Task"), {{QStringLiteral("title"), QStringLiteral("T%1").arg(i)}});
    }
    for (int i = 4; i >= 0; --i) {
        for (int k = 4; k >= 0; --k) {
            if ((i + k) % 2 == 0)
                tasks[i]->addObject(tags[k], QStringLiteral("tags"));
        }
    }
    save();
    const auto keysOf = [](const QList<ManagedObject *> &objects) {
        QList<qint64> keys;
        for (ManagedObject *object : objects)
            keys << object->objectID().primaryKey();
        return keys;
    };
    const struct
    {
        const char *name;
        const char *entity;
        const char *relationship;
        bool prefetch;
    } cases[] = {
        {"tags of a task", "Task", "tags", false},
        {"tasks of a tag", "Tag", "tasks", false},
        {"tags of every task, prefetched", "Task", "tags", true},
        {"tasks of every tag, prefetched", "Tag", "tasks", true},
    };
    for (const auto &c : cases) {
        close();
        open();
        const QList<ManagedObject *> owners = fetch(QString::fromLatin1(c.entity));
        ASSERT_EQ(owners.size(), 5) << c.name;
        if (c.prefetch)
            prefetchToManyRelationship(context.get(), owners, QString::fromLatin1(c.relationship));
        for (ManagedObject *owner : owners) {
            const QList<qint64> keys = keysOf(owner->objectsForKey(QString::fromLatin1(c.relationship)));
            EXPECT_FALSE(keys.isEmpty()) << c.name;
            EXPECT_TRUE(std::is_sorted(keys.cbegin(), keys.cend())) << c.name;
        }
    }
}

TEST_F(ObjectStoreTest, PrefetchingTheToManyOfFewOrMostOwnersReadsTheSameInTheSameOrder)
{
    // Few owners are looked up; most of the table is read whole and the
    // other owners' rows dropped. Either way each task answers what it
    // reads alone, in the same order, and tasks left out are not touched.
    QList<ManagedObject *> tags;
    for (int t = 0; t < 4; ++t)
        tags << insert(QStringLiteral("Tag"), {{QStringLiteral("name"), QStringLiteral("tag%1").arg(t)}});
    constexpr int count = 12;
    for (int i = 0; i < count; ++i) {
        ManagedObject *task =
            insert(QStringLiteral("Task"), {{QStringLiteral("title"), QStringLiteral("T%1").arg(i, 2, 10, QLatin1Char('0'))}});
        for (int t = 0; t < 4; ++t)
            if ((i + t) % 3 == 0)
                task->addObject(tags[(t * 3 + i) % 4], QStringLiteral("tags"));
        for (int a = 0; a < i % 4; ++a)
            insert(QStringLiteral("Alarm"), {{QStringLiteral("offset"), 100 * i + a}})->setObjectForKey(task, QStringLiteral("task"));
    }
    save();

    const auto read = [this] {
        QStringList lines;
        for (ManagedObject *task : sortedByTitle(fetch(QStringLiteral("Task")))) {
            QStringList names;
            for (ManagedObject *tag : task->objectsForKey(QStringLiteral("tags")))
                names << tag->valueForKey(QStringLiteral("name")).toString();
            names << QStringLiteral("|");
            for (ManagedObject *alarm : task->objectsForKey(QStringLiteral("alarms")))
                names << alarm->valueForKey(QStringLiteral("offset")).toString();
            lines << names.join(QLatin1Char(','));
        }
        return lines;
    };
    close();
    open();
    const QStringList alone = read();
    ASSERT_EQ(alone.size(), count);

    const struct
    {
        const char *name;
        QList<int> owners;
    } cases[] = {
        {"two owners", {3, 7}},
        {"every owner", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {"most owners, unordered", {11, 0, 5, 6, 2, 9, 8, 1}},
    };
    for (const auto &c : cases) {
        close();
        open();
        const QList<ManagedObject *> tasks = sortedByTitle(fetch(QStringLiteral("Task")));
        ASSERT_EQ(tasks.size(), count) << c.name;
        QList<ManagedObject *> owners;
        for (int i : c.owners)
            owners << tasks[i];
        prefetchToManyRelationship(context.get(), owners, QStringLiteral("tags"));
        prefetchToManyRelationship(context.get(), owners, QStringLiteral("alarms"));
        int loadedAlarms = 0;
        for (ManagedObject *object : context->registeredObjects())
            if (object->entity()->name() == QLatin1String("Alarm"))
                ++loadedAlarms;
        int expectedAlarms = 0;
        for (int i : c.owners)
            expectedAlarms += i % 4;
        EXPECT_EQ(loadedAlarms, expectedAlarms) << c.name << ": only the owners' alarms are read";
        EXPECT_EQ(read(), alone) << c.name;
    }
}

TEST_F(ObjectStoreTest, TheDestinationsOfManyOwnersAreWhatTheirRelationshipsHoldTogether)
{
    // Tags go through a join table, alarms through the alarm's to-one. The
    // owners' relationships are read from the store together, except those
    // that memory holds changed (or that were never saved): whatever the
    // mix, the answer is the union of what each owner reads alone. Owners
    // that are most of the tasks are read otherwise than a few: "white"
    // and the alarm 40 are reached from one task each, left out of some.
    for (const char *name : {"red", "blue", "green", "grey", "white"})
        insert(QStringLiteral("Tag"), {{QStringLiteral("name"), QString::fromLatin1(name)}});
    const QList<QStringList> tagsOfTask{{QStringLiteral("red"), QStringLiteral("blue")},
                                        {QStringLiteral("red")},
                                        {},
                                        {QStringLiteral("blue"), QStringLiteral("white")},
                                        {QStringLiteral("green")}};
    const auto tag = [this](const QString &name) -> ManagedObject * {
        for (ManagedObject *object : fetch(QStringLiteral("Tag")))
            if (object->valueForKey(QStringLiteral("name")).toString() == name)
                return object;
        return nullptr;
    };
    for (int i = 0; i < tagsOfTask.size(); ++i) {
        ManagedObject *task = insert(QStringLiteral("Task"), {{QStringLiteral("title"), QStringLiteral("T%1").arg(i)}});
        for (const QString &name : tagsOfTask[i])
            task->addObject(tag(name), QStringLiteral("tags"));
        for (int a = 0; a < i % 3; ++a)
            insert(QStringLiteral("Alarm"), {{QStringLiteral("offset"), 10 * i + a}})->setObjectForKey(task, QStringLiteral("task"));
    }
    save();

    const auto names = [](const QList<ManagedObject *> &targets, const char *key) {
        QStringList list;
        for (ManagedObject *target : targets)
            list << target->valueForKey(QString::fromLatin1(key)).toString();
        list.sort();
        return list.join(QLatin1Char(','));
    };
    const struct
    {
        const char *name;
        QList<int> owners; // 5: a task never saved, with "blue"; 6: T4 of another context
        const char *relationship;
        const char *key;
        const char *expected;
    } cases[] = {
        {"every saved task; green deleted unsaved", {0, 1, 2, 3, 4}, "tags", "name", "blue,grey,red,white"},
        {"most tasks, not the one with white", {0, 1, 2, 4}, "tags", "name", "blue,grey,red"},
        {"most tasks, only white", {2, 3, 4}, "tags", "name", "blue,white"},
        {"grey added unsaved to T1", {1, 2}, "tags", "name", "grey,red"},
        {"a task never saved, a task named twice", {5, 3, 3}, "tags", "name", "blue,white"},
        {"tasks without any", {2}, "tags", "name", ""},
        {"a task of another context", {6, 3}, "tags", "name", "blue,green,white"},
        {"through the alarms' to-one", {0, 1, 2, 4, 5}, "alarms", "offset", "10,20,21,40"},
        {"most tasks, not the one with alarm 40", {0, 1, 2, 3}, "alarms", "offset", "10,20,21"},
        {"a to-one name is passed over", {0, 1}, "project", "title", ""},
    };
    for (const auto &c : cases) {
        close();
        open();
        QList<ManagedObject *> tasks = sortedByTitle(fetch(QStringLiteral("Task")));
        ASSERT_EQ(tasks.size(), 5) << c.name;
        tasks[1]->addObject(tag(QStringLiteral("grey")), QStringLiteral("tags"));
        context->deleteObject(tag(QStringLiteral("green")));
        ManagedObject *unsaved = insert(QStringLiteral("Task"), {{QStringLiteral("title"), QStringLiteral("T5")}});
        unsaved->addObject(tag(QStringLiteral("blue")), QStringLiteral("tags"));
        tasks << unsaved;
        // The same T4 as a second context over the store has it.
        ManagedObjectContext other(coordinator);
        platform::FetchRequest request(QStringLiteral("Task"));
        for (ManagedObject *task : other.executeFetchRequest(request, nullptr))
            if (task->valueForKey(QStringLiteral("title")).toString() == QLatin1String("T4"))
                tasks << task;
        ASSERT_EQ(tasks.size(), 7) << c.name;
        QList<ManagedObject *> owners;
        for (int i : c.owners)
            owners << tasks[i];
        const QString relationship = QString::fromLatin1(c.relationship);
        const QList<ManagedObject *> reached = toManyDestinations(context.get(), owners, relationship);
        EXPECT_EQ(names(reached, c.key), QString::fromLatin1(c.expected)) << c.name;
        EXPECT_EQ(QSet<ManagedObject *>(reached.begin(), reached.end()).size(), reached.size()) << c.name;
        // Each owner alone reads the same.
        QSet<ManagedObject *> alone;
        for (ManagedObject *owner : std::as_const(owners))
            for (ManagedObject *target : owner->objectsForKey(relationship))
                alone.insert(target);
        EXPECT_EQ(QSet<ManagedObject *>(reached.begin(), reached.end()), alone) << c.name;
    }
}

TEST_F(ObjectStoreTest, PrefetchingAToOneRelationshipLoadsItsTargetsAtOnce)
{
    QList<ManagedObjectID> taskIDs;
    for (int i = 0; i < 3; ++i) {
        ManagedObject *task = insert(QStringLiteral("Task"), {{QStringLiteral("title"), QStringLiteral("T%1").arg(i)}});
        insert(QStringLiteral("Alarm"), {{QStringLiteral("offset"), i}})->setObjectForKey(task, QStringLiteral("task"));
    }
    insert(QStringLiteral("Alarm"), {{QStringLiteral("offset"), 9}}); // without a task
    save();
    for (ManagedObject *task : fetch(QStringLiteral("Task")))
        taskIDs << task->objectID();
    close();
    open();

    // One target is known already, as a fault; the others are not in memory.
    ManagedObject *known = context->objectWithID(taskIDs.first());
    ASSERT_NE(known, nullptr);
    ASSERT_TRUE(known->isFault());
    const QList<ManagedObject *> alarms = fetch(QStringLiteral("Alarm"));
    ASSERT_EQ(alarms.size(), 4);
    prefetchToOneRelationship(context.get(), alarms, QStringLiteral("task"));

    // Every task is in memory and filled before any alarm asks for it.
    QList<ManagedObject *> tasks;
    for (ManagedObject *object : context->registeredObjects()) {
        if (object->entity()->name() == QLatin1String("Task")) {
            EXPECT_FALSE(object->isFault());
            tasks << object;
        }
    }
    EXPECT_EQ(tasks.size(), 3);
    EXPECT_TRUE(tasks.contains(known));
    QStringList titles;
    for (ManagedObject *alarm : alarms) {
        ManagedObject *task = alarm->objectForKey(QStringLiteral("task"));
        titles << (task ? task->valueForKey(QStringLiteral("title")).toString() : QStringLiteral("-"));
        if (task) {
            EXPECT_TRUE(task->objectsForKey(QStringLiteral("alarms")).contains(alarm));
        }
    }
    titles.sort();
    EXPECT_EQ(titles, (QStringList{QStringLiteral("-"), QStringLiteral("T0"), QStringLiteral("T1"), QStringLiteral("T2")}));

    // A to-many name or an unknown one is passed over.
    prefetchToOneRelationship(context.get(), tasks, QStringLiteral("alarms"));
    prefetchToOneRelationship(context.get(), alarms, QStringLiteral("nothing"));
}

// The targets of a to-one are read by their keys whether those fill most of
// their range (read by walking it, passing over the rows not asked for) or a
// few of a wide one: each object leads to its own target, one asked for
// twice is read once, and a target named but gone leads nowhere.
TEST_F(ObjectStoreTest, PrefetchedToOneTargetsAreThoseOfEachObjectWhateverTheirSpread)
{
    const struct
    {
        const char *name;
        QList<int> targets; // indexes of the 40 tasks, -1 for a task deleted after the save
    } cases[] = {
        {"most of the range, some passed over", {0, 1, 2, 4, 5, 7, 8, 9, 9, 11, 12, 39}},
        {"a few of a wide range", {0, 39}},
        {"one", {17}},
        {"one gone among many", {3, 4, -1, 5, 6}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        close();
        QFile::remove(path());
        open();
        QList<ManagedObject *> tasks;
        for (int i = 0; i < 40; ++i)
            tasks << insert(QStringLiteral("Task"), {{QStringLiteral("title"), QStringLiteral("T%1").arg(i)}});
        ManagedObject *doomed = insert(QStringLiteral("Task"), {{QStringLiteral("title"), QStringLiteral("gone")}});
        for (int i = 0; i < c.targets.size(); ++i) {
            ManagedObject *alarm = insert(QStringLiteral("Alarm"), {{QStringLiteral("offset"), i}});
            alarm->setObjectForKey(c.targets[i] < 0 ? doomed : tasks[c.targets[i]], QStringLiteral("task"));
        }
        save();
        // The row goes behind the alarm's back, as another program's change would.
        const QByteArray sql = "DELETE FROM " + sqlnames::table(doomed->entity()->rootEntity()).toUtf8()
            + " WHERE pk = " + QByteArray::number(doomed->objectID().primaryKey());
        close();
        {
            sqlite3 *db = nullptr;
            ASSERT_EQ(sqlite3_open(QFile::encodeName(path()).constData(), &db), SQLITE_OK);
            EXPECT_EQ(sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(db);
        }
        open();
        const QList<ManagedObject *> alarms = fetch(QStringLiteral("Alarm"));
        ASSERT_EQ(alarms.size(), c.targets.size());
        prefetchToOneRelationship(context.get(), alarms, QStringLiteral("task"));
        for (ManagedObject *alarm : alarms) {
            const int target = c.targets[alarm->valueForKey(QStringLiteral("offset")).toInt()];
            ManagedObject *task = alarm->objectForKey(QStringLiteral("task"));
            if (target < 0) {
                EXPECT_EQ(task, nullptr);
                continue;
            }
            ASSERT_NE(task, nullptr) << target;
            EXPECT_FALSE(task->isFault());
            EXPECT_EQ(task->valueForKey(QStringLiteral("title")).toString(), QStringLiteral("T%1").arg(target));
        }
    }
}

// Writing back what an object read from its store already holds is no
// change: it is not marked updated, so a save writes nothing and announces
// nothing. A whole number set as an int over the qint16 a row gave back is
// the same value. A real change among them is still one.
TEST_F(ObjectStoreTest, WritingBackTheHeldValueIsNoChange)
{
    const QDateTime due(QDate(2025, 3, 1), QTime(9, 0), QTimeZone::utc());
    insert(QStringLiteral("Task"), {{QStringLiteral("title"), QStringLiteral("same")},
                                    {QStringLiteral("priority"), 3},
                                    {QStringLiteral("done"), true},
                                    {QStringLiteral("due"), due}});
    save();
    close();
    open();
    ManagedObject *task = fetch(QStringLiteral("Task")).first();
    const struct
    {
        const char *key;
        QVariant value;
    } writes[] = {
        {"title", QStringLiteral("same")}, {"priority", 3},          {"priority", QVariant::fromValue(qint64(3))},
        {"done", true},                    {"due", task->valueForKey(QStringLiteral("due"))},
        {"estimate", QVariant()},
        {"uniqueId", QVariant::fromValue<QObject *>(nullptr)},
    };
    QSignalSpy saves(context.get(), &ManagedObjectContext::didSave);
    for (const auto &write : writes) {
        SCOPED_TRACE(write.key);
        ASSERT_TRUE(task->setValueForKey(write.value, QString::fromLatin1(write.key)));
        EXPECT_FALSE(task->isUpdated());
        EXPECT_FALSE(context->hasChanges());
    }
    save();
    EXPECT_TRUE(saves.isEmpty() || saves[0][0].value<ContextNotification>().updatedObjects.isEmpty());

    // The same instant in another zone, or a number of another value, is a change.
    task->setValueForKey(due.toTimeZone(QTimeZone("Europe/Paris")), QStringLiteral("due"));
    EXPECT_TRUE(task->isUpdated());
    task->setValueForKey(4, QStringLiteral("priority"));
    EXPECT_EQ(task->changedValues().value(QStringLiteral("priority")), QVariant(4));
}

// Changes recorded while recording is on are taken back alone: what was
// done with recording off (another editor's work between the recorded
// steps) stays, unsaved, and is saved by the next save.
TEST_F(ObjectStoreTest, RecordedChangesRollBackAloneAndTheOthersStay)
{
    ManagedObject *kept = insert(QStringLiteral("Task"), {{QStringLiteral("title"), QStringLiteral("kept")}});
    ManagedObject *oldAlarm = insert(QStringLiteral("Alarm"), {{QStringLiteral("offset"), 5}});
    oldAlarm->setObjectForKey(kept, QStringLiteral("task"));
    ManagedObject *other = insert(QStringLiteral("Task"), {{QStringLiteral("title"), QStringLiteral("other")}});
    save();

    context->setRecordingChanges(true);
    ManagedObject *added = insert(QStringLiteral("Task"), {{QStringLiteral("title"), QStringLiteral("added")}});
    insert(QStringLiteral("Alarm"), {{QStringLiteral("offset"), 9}})->setObjectForKey(added, QStringLiteral("task"));
    kept->setValueForKey(QStringLiteral("changed"), QStringLiteral("title"));
    context->deleteObject(oldAlarm);
    insert(QStringLiteral("Alarm"), {{QStringLiteral("offset"), 7}})->setObjectForKey(kept, QStringLiteral("task"));
    context->setRecordingChanges(false);
    other->setValueForKey(QStringLiteral("typed meanwhile"), QStringLiteral("title"));
    ManagedObject *tag = insert(QStringLiteral("Tag"), {{QStringLiteral("name"), QStringLiteral("new tag")}});
    tag->addObject(other, QStringLiteral("tasks"));
    context->setRecordingChanges(true);
    kept->setValueForKey(3, QStringLiteral("priority"));
    context->setRecordingChanges(false);

    context->rollbackObjects(context->recordedChanges());
    context->clearRecordedChanges();
    EXPECT_EQ(added->managedObjectContext(), nullptr);
    EXPECT_EQ(kept->valueForKey(QStringLiteral("title")).toString(), QStringLiteral("kept"));
    EXPECT_EQ(kept->valueForKey(QStringLiteral("priority")).toInt(), 0);
    EXPECT_FALSE(oldAlarm->isDeleted());
    EXPECT_EQ(kept->objectsForKey(QStringLiteral("alarms")), QList<ManagedObject *>{oldAlarm});
    EXPECT_EQ(other->valueForKey(QStringLiteral("title")).toString(), QStringLiteral("typed meanwhile"));
    EXPECT_TRUE(context->hasChanges()) << "the edits made with recording off are still to save";
    // Nothing is recorded any more, and recording off notes nothing.
    EXPECT_TRUE(context->recordedChanges().isEmpty());
    other->setValueForKey(1, QStringLiteral("priority"));
    EXPECT_TRUE(context->recordedChanges().isEmpty());

    save();
    close();
    open();
    QStringList titles;
    for (ManagedObject *task : sortedByTitle(fetch(QStringLiteral("Task"))))
        titles << task->valueForKey(QStringLiteral("title")).toString();
    EXPECT_EQ(titles, (QStringList{QStringLiteral("kept"), QStringLiteral("typed meanwhile")}));
    const QList<ManagedObject *> alarms = fetch(QStringLiteral("Alarm"));
    ASSERT_EQ(alarms.size(), 1);
    EXPECT_EQ(alarms.first()->valueForKey(QStringLiteral("offset")).toInt(), 5);
    const QList<ManagedObject *> tags = fetch(QStringLiteral("Tag"));
    ASSERT_EQ(tags.size(), 1);
    EXPECT_EQ(tags.first()->objectsForKey(QStringLiteral("tasks")).size(), 1);
}
