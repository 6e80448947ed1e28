// Two writers on one store file, each with its own coordinator (as two
// programs holding the same store): what a save does with an object whose
// row the other writer changed or removed since it was read.

#include "ObjectStoreFixture.h"

#include "platform/objectstore/ContextNotification.h"

#include <QDateTime>
#include <QFile>

using namespace platform;
using MergePolicy = ManagedObjectContext::MergePolicy;

namespace {

// A second coordinator and context over the fixture's file.
struct OtherWriter
{
    explicit OtherWriter(const std::shared_ptr<ManagedObjectModel> &model, const QString &path)
        : coordinator(std::make_shared<PersistentStoreCoordinator>(model))
    {
        ObjectStoreError error;
        EXPECT_NE(coordinator->addPersistentStore(PersistentStore::Type::SQLite, path, &error), nullptr)
            << error.message.toStdString();
        context = std::make_unique<ManagedObjectContext>(coordinator);
    }

    ManagedObject *task(const QString &uniqueId)
    {
        FetchRequest request(QStringLiteral("Task"));
        request.predicate = Predicate::predicateWithFormat(QStringLiteral("uniqueId == %@"), {uniqueId});
        const QList<ManagedObject *> found = context->executeFetchRequest(request);
        EXPECT_EQ(found.size(), 1);
        return found.value(0);
    }

    void save()
    {
        ObjectStoreError error;
        ASSERT_TRUE(context->save(&error)) << error.description().toStdString();
    }

    std::shared_ptr<PersistentStoreCoordinator> coordinator;
    std::unique_ptr<ManagedObjectContext> context;
};

class SaveConflictTest : public ObjectStoreTest
{
protected:
    // Two saved tasks, "a" and "b", read back by the fixture's context.
    void SetUp() override
    {
        ObjectStoreTest::SetUp();
        ManagedObject *project = insert(QStringLiteral("Project"), {{QStringLiteral("name"), QStringLiteral("Home")},
                                                                     {QStringLiteral("code"), 1}});
        for (const QString &id : {QStringLiteral("a"), QStringLiteral("b")}) {
            ManagedObject *task = insert(QStringLiteral("Task"), {{QStringLiteral("uniqueId"), id},
                                                                  {QStringLiteral("title"), QStringLiteral("Draft")},
                                                                  {QStringLiteral("priority"), 1}});
            task->setValueForKey(QVariant::fromValue<QObject *>(project), QStringLiteral("project"));
        }
        save();
        open();
        a = task(QStringLiteral("a"));
        b = task(QStringLiteral("b"));
    }

    // The fixture again over a new file.
    void restart()
    {
        close();
        for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
            QFile::remove(path() + suffix);
        SetUp();
    }

    ManagedObject *task(const QString &uniqueId)
    {
        const QList<ManagedObject *> found = fetch(QStringLiteral("Task"), QStringLiteral("uniqueId == %@"), {uniqueId});
        EXPECT_EQ(found.size(), 1);
        return found.value(0);
    }

    // What the file holds now, read by a coordinator of its own.
    QVariant stored(const QString &uniqueId, const QString &key)
    {
        OtherWriter reader(model, path());
        ManagedObject *object = reader.task(uniqueId);
        return object ? object->valueForKey(key) : QVariant();
    }

    ManagedObject *a = nullptr;
    ManagedObject *b = nullptr;
};

} // namespace

TEST_F(SaveConflictTest, StaleChangeIsKeptOrRolledBackByPolicy)
{
    // The other writer changes "title" of task a; this context then changes
    // a column of a (the same one or another) and title of task b, which the
    // other writer left alone.
    struct Case
    {
        const char *name;
        MergePolicy policy;
        QString column; // changed here on task a
        QVariant value;
        // Expected afterwards, in the file and in this context's a.
        QString storedTitle;
        int storedPriority;
        bool aKeepsChange;
    };
    const Case cases[] = {
        {"overwrite, same column", MergePolicy::Overwrite, QStringLiteral("title"), QStringLiteral("Mine"),
         QStringLiteral("Mine"), 1, true},
        {"overwrite, other column", MergePolicy::Overwrite, QStringLiteral("priority"), 5,
         QStringLiteral("Theirs"), 5, true},
        {"rollback, same column", MergePolicy::Rollback, QStringLiteral("title"), QStringLiteral("Mine"),
         QStringLiteral("Theirs"), 1, false},
        {"rollback, other column", MergePolicy::Rollback, QStringLiteral("priority"), 5,
         QStringLiteral("Theirs"), 1, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        context->setMergePolicy(c.policy);
        {
            OtherWriter other(model, path());
            other.task(QStringLiteral("a"))->setValueForKey(QStringLiteral("Theirs"), QStringLiteral("title"));
            other.save();
        }
        a->setValueForKey(c.value, c.column);
        b->setValueForKey(QStringLiteral("Also mine"), QStringLiteral("title"));

        QList<ManagedObject *> saved;
        QList<ManagedObject *> announced;
        const auto onSave = QObject::connect(context.get(), &ManagedObjectContext::didSave,
                                             [&](const ContextNotification &n) { saved = n.updatedObjects; });
        const auto onChange = QObject::connect(context.get(), &ManagedObjectContext::objectsDidChange,
                                               [&](const ContextNotification &n) { announced += n.updatedObjects; });
        save();
        QObject::disconnect(onSave);
        QObject::disconnect(onChange);

        EXPECT_EQ(stored(QStringLiteral("a"), QStringLiteral("title")).toString(), c.storedTitle);
        EXPECT_EQ(stored(QStringLiteral("a"), QStringLiteral("priority")).toInt(), c.storedPriority);
        // The rest of the save goes through in every case.
        EXPECT_EQ(stored(QStringLiteral("b"), QStringLiteral("title")).toString(), QStringLiteral("Also mine"));
        EXPECT_FALSE(context->hasChanges());
        EXPECT_TRUE(saved.contains(b));
        EXPECT_EQ(saved.contains(a), c.aKeepsChange);
        if (c.aKeepsChange) {
            EXPECT_EQ(a->valueForKey(c.column), c.value);
        } else {
            // The stored state, read back.
            EXPECT_EQ(a->valueForKey(QStringLiteral("title")).toString(), QStringLiteral("Theirs"));
            EXPECT_EQ(a->valueForKey(QStringLiteral("priority")).toInt(), 1);
            EXPECT_TRUE(announced.contains(a));
        }
    }
}

TEST_F(SaveConflictTest, RollbackPolicyFindsNoConflictInItsOwnSavesOrUnchangedRows)
{
    // Values of every kind written and read back must compare as unchanged:
    // a false conflict would drop a change nobody else made.
    context->setMergePolicy(MergePolicy::Rollback);
    a->setValueForKey(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7, 89), Qt::UTC), QStringLiteral("due"));
    a->setValueForKey(0.1 + 0.2, QStringLiteral("estimate"));
    a->setValueForKey(QVariantHash{{QStringLiteral("x"), 1}, {QStringLiteral("y"), 2}}, QStringLiteral("info"));
    a->setValueForKey(QByteArray("\x00\x01\xff", 3), QStringLiteral("blob"));
    a->setValueForKey(QVariant(), QStringLiteral("title"));
    a->setValueForKey(QVariant::fromValue<QObject *>(nullptr), QStringLiteral("project"));
    save();
    // Changed again after its own save, then again after a fresh read of
    // every kind of value.
    a->setValueForKey(2, QStringLiteral("priority"));
    save();
    open();
    context->setMergePolicy(MergePolicy::Rollback);
    a = task(QStringLiteral("a"));
    b = task(QStringLiteral("b"));
    a->setValueForKey(3, QStringLiteral("priority"));
    save();
    EXPECT_EQ(a->valueForKey(QStringLiteral("priority")).toInt(), 3);
    EXPECT_EQ(stored(QStringLiteral("a"), QStringLiteral("priority")).toInt(), 3);

    // Another writer's change to another row, and one merged into this
    // context, are no conflict either.
    OtherWriter other(model, path());
    other.task(QStringLiteral("b"))->setValueForKey(QStringLiteral("Theirs"), QStringLiteral("title"));
    other.save();
    a->setValueForKey(4, QStringLiteral("priority"));
    save();
    EXPECT_EQ(stored(QStringLiteral("a"), QStringLiteral("priority")).toInt(), 4);
    context->refreshObject(b, true);
    b->setValueForKey(7, QStringLiteral("priority"));
    save();
    EXPECT_EQ(stored(QStringLiteral("b"), QStringLiteral("priority")).toInt(), 7);
    EXPECT_EQ(stored(QStringLiteral("b"), QStringLiteral("title")).toString(), QStringLiteral("Theirs"));
}

TEST_F(SaveConflictTest, RollbackPolicySeesRelationshipAndRemovalAndPartialObjects)
{
    context->setMergePolicy(MergePolicy::Rollback);
    {
        OtherWriter other(model, path());
        // a: its project let go; b: removed.
        other.task(QStringLiteral("a"))->setValueForKey(QVariant::fromValue<QObject *>(nullptr), QStringLiteral("project"));
        other.context->deleteObject(other.task(QStringLiteral("b")));
        other.save();
    }
    a->setValueForKey(5, QStringLiteral("priority"));
    b->setValueForKey(5, QStringLiteral("priority"));
    save();
    EXPECT_EQ(a->valueForKey(QStringLiteral("priority")).toInt(), 1);
    EXPECT_EQ(a->valueForKey(QStringLiteral("project")).value<QObject *>(), nullptr);
    EXPECT_EQ(stored(QStringLiteral("a"), QStringLiteral("priority")).toInt(), 1);
    // The removed row stays removed; the object is gone.
    EXPECT_FALSE(b->valueForKey(QStringLiteral("priority")).isValid());
    EXPECT_TRUE(fetch(QStringLiteral("Task"), QStringLiteral("uniqueId == 'b'")).isEmpty());

    // A partial object is compared on the columns it read: a change to one it
    // did not read is no conflict, one to a column it read is.
    open();
    context->setMergePolicy(MergePolicy::Rollback);
    FetchRequest request(QStringLiteral("Task"));
    request.propertiesToFetch = {QStringLiteral("uniqueId"), QStringLiteral("priority")};
    const QList<ManagedObject *> partial = context->executeFetchRequest(request);
    ASSERT_EQ(partial.size(), 1);
    {
        OtherWriter other(model, path());
        other.task(QStringLiteral("a"))->setValueForKey(QStringLiteral("Theirs"), QStringLiteral("title"));
        other.save();
    }
    partial.first()->setValueForKey(6, QStringLiteral("priority"));
    save();
    EXPECT_EQ(stored(QStringLiteral("a"), QStringLiteral("priority")).toInt(), 6);
    {
        OtherWriter other(model, path());
        other.task(QStringLiteral("a"))->setValueForKey(8, QStringLiteral("priority"));
        other.save();
    }
    open();
    context->setMergePolicy(MergePolicy::Rollback);
    const QList<ManagedObject *> again = context->executeFetchRequest(request);
    ASSERT_EQ(again.size(), 1);
    {
        OtherWriter other(model, path());
        other.task(QStringLiteral("a"))->setValueForKey(9, QStringLiteral("priority"));
        other.save();
    }
    again.first()->setValueForKey(10, QStringLiteral("priority"));
    save();
    EXPECT_EQ(again.first()->valueForKey(QStringLiteral("priority")).toInt(), 9);
    EXPECT_EQ(stored(QStringLiteral("a"), QStringLiteral("priority")).toInt(), 9);
}
