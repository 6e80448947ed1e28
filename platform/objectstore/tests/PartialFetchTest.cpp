// A fetch may read some attributes of its objects and leave the rest for
// later (FetchRequest::propertiesToFetch). Whatever reaches an object that
// way must see the values the store holds, as after a fetch of everything:
// reading, changing, saving, deleting, merging another context's save and
// fetching again. The attributes left out are read for every object of the
// fetch at once, by one query.

#include "ObjectStoreFixture.h"

#include "platform/objectstore/AttributeIndexes.h"
#include "platform/objectstore/ManagedObjectContext_p.h"
#include "platform/objectstore/RelationshipPrefetch.h"

#include <QDateTime>

#include <sqlite3.h>

using namespace platform;

namespace {

// Counts the SELECTs a store's connection runs while it lives.
class SelectCounter
{
public:
    explicit SelectCounter(PersistentStore *store)
        : m_db(ManagedObjectContextPrivate::backendOf(store)->database())
    {
        sqlite3_trace_v2(m_db, SQLITE_TRACE_STMT, &SelectCounter::note, this);
    }
    ~SelectCounter() { sqlite3_trace_v2(m_db, 0, nullptr, nullptr); }
    int selects = 0;

private:
    static int note(unsigned, void *self, void *, void *sql)
    {
        if (QByteArray(static_cast<const char *>(sql)).trimmed().startsWith("SELECT"))
            ++static_cast<SelectCounter *>(self)->selects;
        return 0;
    }
    sqlite3 *m_db;
};

const QDateTime base = QDateTime::fromMSecsSinceEpoch(1700000000000, Qt::UTC);

// What task i holds in the store: its title and priority are read by the
// partial fetch, the rest is left out.
QVariantMap storedTask(int i)
{
    return {{QStringLiteral("title"), QStringLiteral("Task %1").arg(i)},
            {QStringLiteral("uniqueId"), QStringLiteral("t%1").arg(i)},
            {QStringLiteral("priority"), i + 1},
            {QStringLiteral("done"), i % 2 == 1},
            {QStringLiteral("due"), base.addDays(i)},
            {QStringLiteral("estimate"), i + 0.5},
            {QStringLiteral("info"), QVariantMap{{QStringLiteral("n"), i}}}};
}

constexpr int kTasks = 4;
const QStringList leftOut{QStringLiteral("done"), QStringLiteral("due"), QStringLiteral("estimate"),
                          QStringLiteral("info")};

class PartialFetchTest : public ObjectStoreTest
{
protected:
    void SetUp() override
    {
        ObjectStoreTest::SetUp();
        ManagedObject *project = insert(QStringLiteral("Project"), {{QStringLiteral("name"), QStringLiteral("P")},
                                                                    {QStringLiteral("code"), 7}});
        for (int i = 0; i < kTasks; ++i) {
            ManagedObject *task = insert(QStringLiteral("Task"), storedTask(i));
            task->setObjectForKey(project, QStringLiteral("project"));
        }
        save();
        context = std::make_unique<ManagedObjectContext>(coordinator);
    }

    // The tasks read with their title, uniqueId and priority only, by uniqueId.
    QMap<QString, ManagedObject *> fetchPartly(ManagedObjectContext &from)
    {
        FetchRequest request(QStringLiteral("Task"));
        request.propertiesToFetch = {QStringLiteral("title"), QStringLiteral("uniqueId"), QStringLiteral("priority")};
        ObjectStoreError error;
        QMap<QString, ManagedObject *> tasks;
        for (ManagedObject *task : from.executeFetchRequest(request, &error))
            tasks.insert(task->valueForKey(QStringLiteral("uniqueId")).toString(), task);
        EXPECT_FALSE(error.isError()) << error.message.toStdString();
        EXPECT_EQ(tasks.size(), kTasks);
        return tasks;
    }

    // What a context of its own reads of the task from the store.
    QVariantMap storedValues(const QString &uniqueId)
    {
        ManagedObjectContext fresh(coordinator);
        const auto found = fresh.executeFetchRequest(FetchRequest(
            QStringLiteral("Task"), Predicate::predicateWithFormat(QStringLiteral("uniqueId == %@"), {uniqueId})));
        return found.size() == 1 ? found.first()->committedValues() : QVariantMap();
    }
};

void expectHolds(ManagedObject *task, const QVariantMap &values)
{
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        EXPECT_EQ(task->valueForKey(it.key()), it.value()) << it.key().toStdString();
}

} // namespace

TEST_F(PartialFetchTest, AttributesLeftOutAreReadForTheWholeFetchByOneQuery)
{
    QMap<QString, ManagedObject *> tasks = fetchPartly(*context);
    SelectCounter counter(store);
    // What was read, and the relationships, cost nothing more.
    for (int i = 0; i < kTasks; ++i)
        EXPECT_EQ(tasks[QStringLiteral("t%1").arg(i)]->valueForKey(QStringLiteral("priority")), i + 1);
    EXPECT_EQ(counter.selects, 0);
    ManagedObject *project = tasks[QStringLiteral("t0")]->objectForKey(QStringLiteral("project"));
    ASSERT_NE(project, nullptr);
    EXPECT_EQ(project->valueForKey(QStringLiteral("name")), QStringLiteral("P"));
    const int afterProject = counter.selects;
    // One attribute left out, read on one task (by its index, as records
    // read theirs), brings them for every task.
    ManagedObject *third = tasks[QStringLiteral("t2")];
    EXPECT_EQ(primitiveValueAt(*third, third->entity()->attributeIndex(QStringLiteral("title"))),
              QStringLiteral("Task 2"));
    EXPECT_EQ(counter.selects, afterProject);
    EXPECT_EQ(primitiveValueAt(*third, third->entity()->attributeIndex(QStringLiteral("due"))), base.addDays(2));
    EXPECT_EQ(counter.selects, afterProject + 1);
    for (int i = 0; i < kTasks; ++i)
        expectHolds(tasks[QStringLiteral("t%1").arg(i)], storedTask(i));
    EXPECT_EQ(counter.selects, afterProject + 1);
    for (int i = 0; i < kTasks; ++i) {
        EXPECT_FALSE(tasks[QStringLiteral("t%1").arg(i)]->hasChanges());
        EXPECT_EQ(tasks[QStringLiteral("t%1").arg(i)]->committedValues(), storedValues(QStringLiteral("t%1").arg(i)));
    }
}

TEST_F(PartialFetchTest, ChangesOfPartialObjectsSaveWhatTheyChangeAndNothingElse)
{
    // A change to an attribute read, to one left out, and to a relationship
    // (no attribute). Each case changes the task as the one before left it.
    const struct
    {
        const char *name;
        QString key;
        QVariant value;
    } cases[] = {
        {"read attribute", QStringLiteral("priority"), 9},
        {"attribute left out", QStringLiteral("estimate"), 42.25},
        {"nil into an attribute left out", QStringLiteral("due"), QVariant()},
        {"relationship", QStringLiteral("project"), QVariant()},
    };
    for (const auto &change : cases) {
        SCOPED_TRACE(change.name);
        context = std::make_unique<ManagedObjectContext>(coordinator);
        QMap<QString, ManagedObject *> tasks = fetchPartly(*context);
        ManagedObject *task = tasks[QStringLiteral("t1")];
        const QVariantMap before = storedValues(QStringLiteral("t1"));
        task->setValueForKey(change.value, change.key);
        EXPECT_EQ(task->changedValues().keys(), QStringList{change.key});
        EXPECT_EQ(task->committedValues(), before);
        save();
        QVariantMap expected = before;
        if (expected.contains(change.key))
            expected[change.key] = change.value;
        EXPECT_EQ(storedValues(QStringLiteral("t1")), expected);
        expectHolds(task, expected);
        // The tasks left alone wrote nothing and still read their values.
        for (int i : {0, 2, 3}) {
            EXPECT_FALSE(tasks[QStringLiteral("t%1").arg(i)]->hasChanges());
            expectHolds(tasks[QStringLiteral("t%1").arg(i)], storedTask(i));
        }
    }
}

TEST_F(PartialFetchTest, DeletingAPartialObjectLeavesTheOthersWhole)
{
    QMap<QString, ManagedObject *> tasks = fetchPartly(*context);
    ManagedObject *gone = tasks[QStringLiteral("t2")];
    ManagedObject *project = gone->objectForKey(QStringLiteral("project"));
    context->deleteObject(gone);
    EXPECT_EQ(gone->committedValues(), storedValues(QStringLiteral("t2")));
    save();
    EXPECT_TRUE(storedValues(QStringLiteral("t2")).isEmpty());
    EXPECT_EQ(project->objectsForKey(QStringLiteral("tasks")).size(), kTasks - 1);
    for (int i : {0, 1, 3})
        expectHolds(tasks[QStringLiteral("t%1").arg(i)], storedTask(i));
}

TEST_F(PartialFetchTest, AnotherContextsSaveReachesPartialObjects)
{
    QMap<QString, ManagedObject *> tasks = fetchPartly(*context);
    ManagedObjectContext other(coordinator);
    QObject::connect(&other, &ManagedObjectContext::didSave, context.get(),
                     &ManagedObjectContext::mergeChangesFromContextDidSaveNotification);
    QMap<QString, ManagedObject *> theirs = fetchPartly(other);
    // A value read and one left out change; another task goes.
    theirs[QStringLiteral("t1")]->setValueForKey(QStringLiteral("Renamed"), QStringLiteral("title"));
    theirs[QStringLiteral("t1")]->setValueForKey(base.addYears(1), QStringLiteral("due"));
    other.deleteObject(theirs[QStringLiteral("t3")]);
    ObjectStoreError error;
    ASSERT_TRUE(other.save(&error)) << error.description().toStdString();

    QVariantMap renamed = storedTask(1);
    renamed[QStringLiteral("title")] = QStringLiteral("Renamed");
    renamed[QStringLiteral("due")] = base.addYears(1);
    expectHolds(tasks[QStringLiteral("t1")], renamed);
    EXPECT_EQ(tasks[QStringLiteral("t3")]->managedObjectContext(), nullptr);
    for (int i : {0, 2})
        expectHolds(tasks[QStringLiteral("t%1").arg(i)], storedTask(i));
}

TEST_F(PartialFetchTest, ARowDeletedUnseenLeavesItsObjectNilAndTheOthersWhole)
{
    QMap<QString, ManagedObject *> tasks = fetchPartly(*context);
    // Deleted by another context, without this one merging the save.
    ManagedObjectContext other(coordinator);
    other.deleteObject(fetchPartly(other)[QStringLiteral("t0")]);
    ObjectStoreError error;
    ASSERT_TRUE(other.save(&error)) << error.description().toStdString();

    expectHolds(tasks[QStringLiteral("t3")], storedTask(3));
    EXPECT_EQ(tasks[QStringLiteral("t0")]->valueForKey(QStringLiteral("due")), QVariant());
    EXPECT_EQ(tasks[QStringLiteral("t0")]->managedObjectContext(), nullptr);
}

TEST_F(PartialFetchTest, FetchingAgainKeepsTheObjectsAndTheirValues)
{
    const struct
    {
        const char *name;
        bool whole; // the second fetch reads every attribute
    } cases[] = {{"partial again", false}, {"whole", true}};
    for (const auto &again : cases) {
        SCOPED_TRACE(again.name);
        context = std::make_unique<ManagedObjectContext>(coordinator);
        QMap<QString, ManagedObject *> tasks = fetchPartly(*context);
        QMap<QString, ManagedObject *> refetched;
        if (again.whole) {
            for (ManagedObject *task : fetch(QStringLiteral("Task")))
                refetched.insert(task->valueForKey(QStringLiteral("uniqueId")).toString(), task);
        } else {
            refetched = fetchPartly(*context);
        }
        EXPECT_EQ(refetched, tasks);
        SelectCounter counter(store);
        for (int i = 0; i < kTasks; ++i)
            expectHolds(tasks[QStringLiteral("t%1").arg(i)], storedTask(i));
        // A whole fetch reads the rest of the objects read partly before.
        EXPECT_EQ(counter.selects, again.whole ? 0 : 1);
    }
}

// prefetchToOneRelationship may read its targets with a few attributes: they
// are partial objects as a fetch leaves them, and what is left out is read
// when first used, while a target already in memory keeps what it holds.
TEST_F(PartialFetchTest, ToOneTargetsPrefetchedWithSomeAttributesReadTheRestWhenUsed)
{
    const QVariantMap storedProject{{QStringLiteral("name"), QStringLiteral("P")}, {QStringLiteral("code"), 7}};
    const struct
    {
        const char *name;
        bool changedFirst; // the project is in memory and changed before the prefetch
    } cases[] = {{"not in memory", false}, {"changed in memory", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        context = std::make_unique<ManagedObjectContext>(coordinator);
        const QList<ManagedObject *> tasks = context->executeFetchRequest(FetchRequest(QStringLiteral("Task")));
        ASSERT_EQ(tasks.size(), kTasks);
        if (c.changedFirst) {
            const QList<ManagedObject *> projects
                = context->executeFetchRequest(FetchRequest(QStringLiteral("Project")));
            ASSERT_EQ(projects.size(), 1);
            projects.first()->setValueForKey(8, QStringLiteral("code"));
        }
        SelectCounter counter(store);
        prefetchToOneRelationship(context.get(), tasks, QStringLiteral("project"), {QStringLiteral("name")});
        EXPECT_EQ(counter.selects, c.changedFirst ? 0 : 1);
        ManagedObject *project = tasks.first()->objectForKey(QStringLiteral("project"));
        ASSERT_NE(project, nullptr);
        for (ManagedObject *task : tasks)
            EXPECT_EQ(task->objectForKey(QStringLiteral("project")), project);
        EXPECT_EQ(project->valueForKey(QStringLiteral("name")), QStringLiteral("P"));
        const int afterName = counter.selects;
        EXPECT_EQ(project->valueForKey(QStringLiteral("code")), c.changedFirst ? 8 : 7);
        EXPECT_EQ(counter.selects, afterName + (c.changedFirst ? 0 : 1));
        EXPECT_EQ(project->committedValues().value(QStringLiteral("code")), 7);
        EXPECT_EQ(project->hasChanges(), c.changedFirst);
        // What is saved is what was changed, over what the store holds.
        project->setValueForKey(QStringLiteral("Q"), QStringLiteral("name"));
        save();
        ManagedObjectContext fresh(coordinator);
        const QList<ManagedObject *> stored = fresh.executeFetchRequest(FetchRequest(QStringLiteral("Project")));
        ASSERT_EQ(stored.size(), 1);
        QVariantMap expected = storedProject;
        expected[QStringLiteral("name")] = QStringLiteral("Q");
        if (c.changedFirst)
            expected[QStringLiteral("code")] = 8;
        expectHolds(stored.first(), expected);
        // The next case starts from the store the fixture made.
        for (auto it = storedProject.cbegin(); it != storedProject.cend(); ++it)
            stored.first()->setValueForKey(it.value(), it.key());
        ObjectStoreError error;
        ASSERT_TRUE(fresh.save(&error)) << error.description().toStdString();
    }
}

TEST_F(PartialFetchTest, ToManyDestinationsReadWithSomeAttributesReadTheRestWhenUsed)
{
    // The project's tasks reached from it: read with their title alone, the
    // rest of them together when one is first used; a task changed in
    // memory before keeps its change.
    const struct
    {
        const char *name;
        bool changedFirst; // a task is in memory and changed before the read
    } cases[] = {{"not in memory", false}, {"changed in memory", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        context = std::make_unique<ManagedObjectContext>(coordinator);
        const QList<ManagedObject *> projects = context->executeFetchRequest(FetchRequest(QStringLiteral("Project")));
        ASSERT_EQ(projects.size(), 1);
        ManagedObject *changed = nullptr;
        if (c.changedFirst) {
            const auto found = context->executeFetchRequest(
                FetchRequest(QStringLiteral("Task"), Predicate::predicateWithFormat(QStringLiteral("uniqueId == %@"),
                                                                                     {QStringLiteral("t1")})));
            ASSERT_EQ(found.size(), 1);
            changed = found.first();
            changed->setValueForKey(40, QStringLiteral("priority"));
        }
        SelectCounter counter(store);
        const QList<ManagedObject *> tasks
            = toManyDestinations(context.get(), projects, QStringLiteral("tasks"), {QStringLiteral("title")});
        ASSERT_EQ(tasks.size(), kTasks);
        const int afterRead = counter.selects;
        QMap<QString, ManagedObject *> byTitle;
        for (ManagedObject *task : tasks)
            byTitle.insert(task->valueForKey(QStringLiteral("title")).toString(), task);
        ASSERT_EQ(byTitle.size(), kTasks);
        EXPECT_EQ(counter.selects, afterRead);
        // An attribute left out, first used: one query for every task.
        for (int i = 0; i < kTasks; ++i) {
            ManagedObject *task = byTitle.value(QStringLiteral("Task %1").arg(i));
            ASSERT_NE(task, nullptr);
            QVariantMap expected = storedTask(i);
            if (task == changed)
                expected[QStringLiteral("priority")] = 40;
            expectHolds(task, expected);
        }
        EXPECT_EQ(counter.selects, afterRead + 1);
        if (changed) {
            EXPECT_TRUE(changed->hasChanges());
            EXPECT_EQ(changed->committedValues().value(QStringLiteral("priority")), 2);
        }
        for (ManagedObject *task : tasks)
            EXPECT_EQ(task->objectForKey(QStringLiteral("project")), projects.first());
    }
}
