// A context's undo history: each saved step taken back in turn, the unsaved
// changes first, and what an undo leaves saved as another context reads it.

#include "ObjectStoreFixture.h"

#include <QFile>

#include <functional>

using namespace platform;

namespace {

class ContextUndo : public ObjectStoreTest
{
protected:
    void SetUp() override
    {
        ObjectStoreTest::SetUp();
        seed();
    }

    // A fresh store holding the project "Garden" (code 1) with the task
    // "Dig" and its alarm, saved before the history starts.
    void seed()
    {
        close();
        QFile::remove(path());
        open();
        context->setUndoEnabled(true);
        project = insert(QStringLiteral("Project"), {{QStringLiteral("name"), QStringLiteral("Garden")}, {QStringLiteral("code"), 1}});
        ManagedObject *task = insert(QStringLiteral("Task"), {{QStringLiteral("title"), QStringLiteral("Dig")}});
        ManagedObject *alarm = insert(QStringLiteral("Alarm"), {{QStringLiteral("offset"), 15}});
        alarm->setObjectForKey(task, QStringLiteral("task"));
        task->setObjectForKey(project, QStringLiteral("project"));
        save();
        context->removeAllUndoActions();
    }

    // The store as another context reads it: each project's name, code and
    // tasks, each task with its alarms' offsets.
    QStringList stored()
    {
        ManagedObjectContext reader(coordinator);
        QStringList lines;
        ObjectStoreError error;
        for (ManagedObject *p : reader.executeFetchRequest(FetchRequest(QStringLiteral("Project")), &error)) {
            QStringList tasks;
            for (ManagedObject *task : p->objectsForKey(QStringLiteral("tasks"))) {
                QStringList offsets;
                for (ManagedObject *alarm : task->objectsForKey(QStringLiteral("alarms")))
                    offsets << alarm->valueForKey(QStringLiteral("offset")).toString();
                tasks << task->valueForKey(QStringLiteral("title")).toString() + u'(' + offsets.join(u',') + u')';
            }
            tasks.sort();
            lines << QStringLiteral("%1 %2: %3")
                         .arg(p->valueForKey(QStringLiteral("name")).toString(),
                              p->valueForKey(QStringLiteral("code")).toString(), tasks.join(u' '));
        }
        lines.sort();
        return lines;
    }

    ManagedObject *project = nullptr;
};

const QStringList kSeeded{QStringLiteral("Garden 1: Dig(15)")};

TEST_F(ContextUndo, UndoingASavedStepAndSavingLeavesTheStoreAsBefore)
{
    const struct
    {
        const char *name;
        std::function<void(ManagedObjectContext &, ManagedObject *project)> change;
        QStringList changed;
    } cases[] = {
        {"renamed",
         [](ManagedObjectContext &, ManagedObject *project) {
             project->setValueForKey(QStringLiteral("Orchard"), QStringLiteral("name"));
             project->setValueForKey(7, QStringLiteral("code"));
         },
         {QStringLiteral("Orchard 7: Dig(15)")}},
        {"task added",
         [](ManagedObjectContext &context, ManagedObject *project) {
             ManagedObject *task = context.insertNewObjectForEntityForName(QStringLiteral("Task"));
             task->setValueForKey(QStringLiteral("Sow"), QStringLiteral("title"));
             task->setObjectForKey(project, QStringLiteral("project"));
         },
         {QStringLiteral("Garden 1: Dig(15) Sow()")}},
        {"task moved to a new project",
         [](ManagedObjectContext &context, ManagedObject *project) {
             ManagedObject *other = context.insertNewObjectForEntityForName(QStringLiteral("Project"));
             other->setValueForKey(QStringLiteral("Barn"), QStringLiteral("name"));
             other->setValueForKey(2, QStringLiteral("code"));
             project->objectsForKey(QStringLiteral("tasks")).first()->setObjectForKey(other, QStringLiteral("project"));
         },
         {QStringLiteral("Barn 2: Dig(15)"), QStringLiteral("Garden 1: ")}},
        // The cascade takes the task and its alarm: all come back, linked.
        {"project deleted", [](ManagedObjectContext &context, ManagedObject *project) { context.deleteObject(project); }, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(seed());
        EXPECT_FALSE(context->canUndo());
        c.change(*context, project);
        save();
        ASSERT_EQ(stored(), c.changed);
        ASSERT_TRUE(context->canUndo());
        TestTask::journal().clear();
        ASSERT_TRUE(context->undo());
        // What comes back is the old object again, not a new one awoken.
        EXPECT_FALSE(TestTask::journal().contains(QStringLiteral("awakeFromInsert")));
        EXPECT_FALSE(context->canUndo());
        EXPECT_TRUE(context->hasChanges());
        save();
        EXPECT_EQ(stored(), kSeeded);
    }
}

// Unsaved changes are the step undone first; saved steps follow, the last
// saved first; nothing is left to undo at the end.
TEST_F(ContextUndo, StepsAreUndoneLastFirstWithTheUnsavedChangesBeforeTheSavedOnes)
{
    project->setValueForKey(QStringLiteral("Orchard"), QStringLiteral("name"));
    save();
    project->setValueForKey(2, QStringLiteral("code"));
    save();
    project->setValueForKey(QStringLiteral("Barn"), QStringLiteral("name"));
    const QStringList names{QStringLiteral("Orchard 2"), QStringLiteral("Orchard 1"), QStringLiteral("Garden 1")};
    for (const QString &expected : names) {
        ASSERT_TRUE(context->undo()) << expected.toStdString();
        EXPECT_EQ(project->valueForKey(QStringLiteral("name")).toString() + u' '
                      + project->valueForKey(QStringLiteral("code")).toString(),
                  expected);
    }
    EXPECT_FALSE(context->canUndo());
    EXPECT_FALSE(context->undo());
    save();
    EXPECT_EQ(stored(), kSeeded);
}

// An object deleted and not saved comes back as itself; observers of its
// values hear of the change.
TEST_F(ContextUndo, AnUnsavedDeletionIsTakenBackAndAnnounced)
{
    ManagedObject *task = project->objectsForKey(QStringLiteral("tasks")).first();
    context->deleteObject(project);
    ASSERT_TRUE(task->isDeleted());
    QStringList heard;
    QObject::connect(project, &ManagedObject::valueChanged, [&](const QString &key) { heard << key; });
    ASSERT_TRUE(context->undo());
    EXPECT_FALSE(project->isDeleted());
    EXPECT_FALSE(task->isDeleted());
    EXPECT_EQ(task->objectForKey(QStringLiteral("project")), project);
    EXPECT_TRUE(heard.contains(QStringLiteral("name")));
    EXPECT_TRUE(context->deletedObjects().isEmpty());
}

// Without a history (the default) nothing is noted and undo does nothing.
TEST_F(ContextUndo, AContextWithoutHistoryHasNothingToUndo)
{
    context->setUndoEnabled(false);
    project->setValueForKey(QStringLiteral("Orchard"), QStringLiteral("name"));
    save();
    EXPECT_FALSE(context->canUndo());
    EXPECT_FALSE(context->undo());
    EXPECT_EQ(stored(), QStringList{QStringLiteral("Orchard 1: Dig(15)")});
}

// An in-memory store holds what its owner makes again: its objects are no
// step to take back; the file's are.
TEST_F(ContextUndo, ObjectsOfAnInMemoryStoreAreNoStepToUndo)
{
    ObjectStoreError error;
    PersistentStore *scratch = coordinator->addPersistentStore(PersistentStore::Type::InMemory, {}, &error);
    ASSERT_NE(scratch, nullptr) << error.message.toStdString();
    ManagedObject *row = insert(QStringLiteral("Tag"), {{QStringLiteral("name"), QStringLiteral("Sidebar row")}});
    context->assignObjectToPersistentStore(row, scratch);
    save();
    EXPECT_FALSE(context->canUndo());
    row->setValueForKey(QStringLiteral("Renamed row"), QStringLiteral("name"));
    EXPECT_FALSE(context->canUndo());
    save();
    EXPECT_FALSE(context->undo());

    project->setValueForKey(QStringLiteral("Orchard"), QStringLiteral("name"));
    row->setValueForKey(QStringLiteral("Row again"), QStringLiteral("name"));
    save();
    ASSERT_TRUE(context->undo());
    EXPECT_EQ(project->valueForKey(QStringLiteral("name")).toString(), QStringLiteral("Garden"));
    EXPECT_EQ(row->valueForKey(QStringLiteral("name")).toString(), QStringLiteral("Row again"));
}

} // namespace
