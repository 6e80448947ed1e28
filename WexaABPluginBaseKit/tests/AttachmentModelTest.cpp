#include "WABAttachmentModel.h"

#include "WCKPerson.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/PropertyList.h"
#include "platform/objectstore/EntityDescription.h"
#include "platform/objectstore/ManagedObject.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/objectstore/ManagedObjectModel.h"
#include "platform/objectstore/PersistentStoreCoordinator.h"
#include "platform/testmain/LogCapture.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

using platform::PropertyList::readFile;
using platform::PropertyList::writeFile;

QVariantMap entryOf(const QVariantMap &root, const char *table, const QString &id)
{
    return root.value(QString::fromLatin1(table)).toMap().value(id).toMap();
}

// Tasks and events as the calendar store makes them: records with a unique
// id and an "attachments" count.
class AttachmentModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        using namespace platform;
        auto model = std::make_shared<ManagedObjectModel>();
        for (const char *entity : {"Todo", "Event"}) {
            model->addEntity(QString::fromLatin1(entity))
                .addAttribute({.name = QStringLiteral("uniqueId"), .type = AttributeType::String})
                .addAttribute({.name = QStringLiteral("attachments"), .type = AttributeType::Integer32});
        }
        QString problem;
        ASSERT_TRUE(model->finish(&problem)) << problem.toStdString();
        coordinator = std::make_shared<PersistentStoreCoordinator>(model);
        ASSERT_TRUE(coordinator->addPersistentStore(PersistentStore::Type::InMemory));
        context = std::make_unique<ManagedObjectContext>(coordinator);
    }

    platform::ManagedObject *record(const char *entity, const QString &id)
    {
        platform::ManagedObject *object = context->insertNewObjectForEntityForName(QString::fromLatin1(entity));
        object->setValueForKey(id, QStringLiteral("uniqueId"));
        return object;
    }
    QString path() const { return dir.filePath(QStringLiteral("AttachedPathes.plist")); }
    void writeRoot(const QVariantMap &root) { ASSERT_TRUE(writeFile(path(), root, platform::PlistFormat::Xml)); }

    QTemporaryDir dir;
    std::shared_ptr<platform::PersistentStoreCoordinator> coordinator;
    std::unique_ptr<platform::ManagedObjectContext> context;
};

TEST_F(AttachmentModelTest, ContactListsKeepOrderWithoutRepeatsAndCompareExactly)
{
    WABAttachmentModel model(path());
    const WCKPersonPtr ann = WCKPerson::create();
    const QVariant contact = QVariant::fromValue(ann);
    EXPECT_TRUE(model.attachedFilesForContact(contact).isEmpty());

    for (const char *item : {"/home/ann/Plan.pdf", "https://example.org", "/home/ann/Plan.pdf", "/home/ann/plan.pdf"})
        model.addAttachedFileToContact(QString::fromLatin1(item), contact);
    EXPECT_EQ(model.attachedFilesForContact(contact),
              (QStringList{"/home/ann/Plan.pdf", "https://example.org", "/home/ann/plan.pdf"}));
    // The unique id reaches the same list.
    EXPECT_EQ(model.attachedFilesForContact(ann->uniqueId()).size(), 3);

    model.removeAttachedFileFromContact(QStringLiteral("/home/ann/PLAN.pdf"), contact);
    EXPECT_EQ(model.attachedFilesForContact(contact).size(), 3) << "case differs: another item";
    model.removeAttachedFileFromContact(QStringLiteral("/home/ann/Plan.pdf"), contact);
    EXPECT_EQ(model.attachedFilesForContact(contact), (QStringList{"https://example.org", "/home/ann/plan.pdf"}));

    model.clearAttachedFilesForContact(contact);
    EXPECT_TRUE(model.attachedFilesForContact(contact).isEmpty());
    EXPECT_FALSE(model.table().root().value(QStringLiteral("ContactsAttachments")).toMap().contains(ann->uniqueId()));
    // Nothing without a person.
    model.addAttachedFileToContact(QStringLiteral("/x"), QVariant());
    EXPECT_TRUE(model.table().root().value(QStringLiteral("ContactsAttachments")).toMap().isEmpty());
}

TEST_F(AttachmentModelTest, TaskAndEventCountsFollowTheirLists)
{
    WABAttachmentModel model(path());
    struct Case
    {
        const char *entity;
        const char *table;
        void (WABAttachmentModel::*add)(const QString &, QObject *);
        void (WABAttachmentModel::*remove)(const QString &, QObject *);
        void (WABAttachmentModel::*clear)(QObject *);
        QStringList (WABAttachmentModel::*list)(QObject *) const;
    } cases[] = {
        {"Todo", "TasksAttachments", &WABAttachmentModel::addAttachedFileToTask,
         &WABAttachmentModel::removeAttachedFileFromTask, &WABAttachmentModel::clearAttachedFilesForTask,
         &WABAttachmentModel::attachedFilesForTask},
        {"Event", "EventsAttachments", &WABAttachmentModel::addAttachedFileToEvent,
         &WABAttachmentModel::removeAttachedFileFromEvent, &WABAttachmentModel::clearAttachedFilesForEvent,
         &WABAttachmentModel::attachedFilesForEvent},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.entity);
        platform::ManagedObject *r = record(c.entity, QStringLiteral("R-") + QLatin1String(c.entity));
        const auto count = [&] { return r->valueForKey(QStringLiteral("attachments")); };
        (model.*c.add)(QStringLiteral("/a"), r);
        (model.*c.add)(QStringLiteral("/a"), r);
        EXPECT_EQ(count().toInt(), 1);
        (model.*c.add)(QStringLiteral("/b"), r);
        EXPECT_EQ(count().toInt(), 2);
        (model.*c.remove)(QStringLiteral("/absent"), r);
        EXPECT_EQ(count().toInt(), 2);
        (model.*c.remove)(QStringLiteral("/a"), r);
        (model.*c.remove)(QStringLiteral("/b"), r);
        EXPECT_FALSE(count().isValid()) << "no items: empty, not 0";
        // The entry stays, with an empty list, until it is cleared.
        const QVariantMap entry = entryOf(model.table().root(), c.table, r->valueForKey(QStringLiteral("uniqueId")).toString());
        ASSERT_TRUE(entry.contains(WABAttachmentTable::allAttachmentsTitle));
        EXPECT_TRUE(entry.value(WABAttachmentTable::allAttachmentsTitle).toList().isEmpty());
        (model.*c.add)(QStringLiteral("/c"), r);
        (model.*c.clear)(r);
        EXPECT_FALSE(count().isValid());
        EXPECT_TRUE(entryOf(model.table().root(), c.table, r->valueForKey(QStringLiteral("uniqueId")).toString()).isEmpty());
        EXPECT_TRUE((model.*c.list)(r).isEmpty());
    }
}

TEST_F(AttachmentModelTest, FileKeepsForeignKeysAddsMissingTablesAndReadsLegacyTitles)
{
    // Written by an older build in French, without the contacts and events tables.
    writeRoot({{QStringLiteral("TasksAttachments"),
                QVariantMap{{QStringLiteral("T1"),
                             QVariantMap{{QStringLiteral("Toutes les pièces jointes"),
                                          QVariantList{QStringLiteral("/x"), QStringLiteral("/y"), QStringLiteral("/x")}}}}}},
               {QStringLiteral("Other"), QStringLiteral("kept")}});
    WABAttachmentModel model(path());
    platform::ManagedObject *task = record("Todo", QStringLiteral("T1"));
    EXPECT_EQ(model.attachedFilesForTask(task), (QStringList{"/x", "/y"}));

    const WCKPersonPtr ann = WCKPerson::create();
    model.addAttachedFileToContact(QStringLiteral("/c"), QVariant::fromValue(ann));
    model.addAttachedFileToTask(QStringLiteral("/z"), task);
    ASSERT_TRUE(model.save()) << model.lastSaveError().toStdString();

    const QVariantMap root = readFile(path()).toMap();
    EXPECT_EQ(root.value(QStringLiteral("Other")).toString(), QStringLiteral("kept"));
    EXPECT_TRUE(root.contains(QStringLiteral("EventsAttachments")));
    EXPECT_EQ(entryOf(root, "ContactsAttachments", ann->uniqueId()).value(QStringLiteral("All Attachments")).toStringList(),
              QStringList{"/c"});
    // The legacy list now lives under the fixed title, alone.
    EXPECT_EQ(entryOf(root, "TasksAttachments", QStringLiteral("T1")),
              (QVariantMap{{QStringLiteral("All Attachments"), QVariantList{"/x", "/y", "/z"}}}));

    model.addAttachedFileToTask(QStringLiteral("/unsaved"), task);
    model.reset();
    EXPECT_EQ(model.attachedFilesForTask(task), (QStringList{"/x", "/y", "/z"})) << "reset drops unsaved changes";
}

TEST_F(AttachmentModelTest, HandEditedRepeatsAreAllRemoved)
{
    writeRoot({{QStringLiteral("EventsAttachments"),
                QVariantMap{{QStringLiteral("E1"), QVariantMap{{QStringLiteral("All Attachments"),
                                                                QVariantList{"/a", "/b", "/a"}}}}}}});
    WABAttachmentModel model(path());
    platform::ManagedObject *event = record("Event", QStringLiteral("E1"));
    EXPECT_EQ(model.attachedFilesForEvent(event), (QStringList{"/a", "/b", "/a"}));
    model.removeAttachedFileFromEvent(QStringLiteral("/a"), event);
    EXPECT_EQ(model.attachedFilesForEvent(event), QStringList{"/b"});
    EXPECT_EQ(event->valueForKey(QStringLiteral("attachments")).toInt(), 1);
}

TEST_F(AttachmentModelTest, FailedSavesAreAnsweredAndLeaveFilesAlone)
{
    LogCapture log;
    // A folder that does not exist.
    WABAttachmentModel lost(dir.filePath(QStringLiteral("missing/AttachedPathes.plist")));
    lost.addAttachedFileToContact(QStringLiteral("/a"), QStringLiteral("C1"));
    EXPECT_FALSE(lost.save());
    EXPECT_FALSE(lost.lastSaveError().isEmpty());
    EXPECT_TRUE(log.contains(QStringLiteral("WABAttachmentModel : error : can't save AttachedPathes to path:")));
    EXPECT_EQ(lost.attachedFilesForContact(QStringLiteral("C1")), QStringList{"/a"}) << "memory stays";

    // A file that is not a property-list dictionary is neither read nor overwritten.
    for (const QByteArray &content : {QByteArray("not a plist"),
                                      platform::PropertyList::write(QVariantList{1, 2}, platform::PlistFormat::Xml)}) {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        file.close();
        WABAttachmentModel model(path());
        model.addAttachedFileToContact(QStringLiteral("/a"), QStringLiteral("C1"));
        EXPECT_EQ(model.attachedFilesForContact(QStringLiteral("C1")), QStringList{"/a"});
        EXPECT_FALSE(model.save());
        EXPECT_FALSE(model.lastSaveError().isEmpty());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), content);
    }
}

TEST_F(AttachmentModelTest, TheProgramReachesTheSharedModelByName)
{
    QObject *shared = platform::ClassRegistry::sharedInstance(QStringLiteral("WABAttachmentModel"));
    ASSERT_EQ(shared, WABAttachmentModel::sharedInstance());
    EXPECT_TRUE(WABAttachmentModel::defaultFilePath().endsWith(QStringLiteral("/Pelmora/AttachedPathes.plist")));

    // The calls the attachment pane makes: a person as its QVariant, a record as its object.
    const WCKPersonPtr ann = WCKPerson::create();
    platform::ManagedObject *task = record("Todo", QStringLiteral("T-shared"));
    ASSERT_TRUE(QMetaObject::invokeMethod(shared, "clearAttachedFilesForContact", Qt::DirectConnection,
                                          Q_ARG(QVariant, QVariant::fromValue(ann))));
    ASSERT_TRUE(QMetaObject::invokeMethod(shared, "addAttachedFileToContact", Qt::DirectConnection,
                                          Q_ARG(QString, QStringLiteral("/p")), Q_ARG(QVariant, QVariant::fromValue(ann))));
    ASSERT_TRUE(QMetaObject::invokeMethod(shared, "addAttachedFileToTask", Qt::DirectConnection,
                                          Q_ARG(QString, QStringLiteral("/t")), Q_ARG(QObject *, task)));
    QStringList files;
    ASSERT_TRUE(QMetaObject::invokeMethod(shared, "attachedFilesForContact", Qt::DirectConnection,
                                          Q_RETURN_ARG(QStringList, files), Q_ARG(QVariant, QVariant::fromValue(ann))));
    EXPECT_EQ(files, QStringList{"/p"});
    ASSERT_TRUE(QMetaObject::invokeMethod(shared, "save", Qt::DirectConnection));
    EXPECT_TRUE(QFile::exists(WABAttachmentModel::defaultFilePath()));
}

// --- Projects -------------------------------------------------------------------------------

// Projects as the project store shapes them: a process with a whole-process
// step and ordinary steps, each step holding File objects by path.
class ProjectAttachmentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        using namespace platform;
        auto model = std::make_shared<ManagedObjectModel>();
        const auto relation = [](const char *name, const char *destination, const char *inverse, bool toMany) {
            return RelationshipDescription{.name = QString::fromLatin1(name),
                                           .destination = QString::fromLatin1(destination),
                                           .inverse = QString::fromLatin1(inverse),
                                           .toMany = toMany};
        };
        model->addEntity(QStringLiteral("Project")).addRelationship(relation("process", "Process", "project", false));
        model->addEntity(QStringLiteral("Process"))
            .addRelationship(relation("project", "Project", "process", false))
            .addRelationship(relation("steps", "Step", "process", true))
            .addRelationship(relation("entireProcessStep", "Step", "entireProcess", false));
        model->addEntity(QStringLiteral("Step"))
            .addRelationship(relation("process", "Process", "steps", false))
            .addRelationship(relation("entireProcess", "Process", "entireProcessStep", false))
            .addRelationship(relation("files", "File", "step", true));
        model->addEntity(QStringLiteral("File"))
            .addAttribute({.name = QStringLiteral("path"), .type = AttributeType::String})
            .addAttribute({.name = QStringLiteral("uniqueId"), .type = AttributeType::String})
            .addRelationship(relation("step", "Step", "files", false));
        QString problem;
        ASSERT_TRUE(model->finish(&problem)) << problem.toStdString();
        coordinator = std::make_shared<PersistentStoreCoordinator>(model);
        store = coordinator->addPersistentStore(PersistentStore::Type::InMemory);
        ASSERT_TRUE(store);
        context = std::make_unique<ManagedObjectContext>(coordinator);
        project = context->insertNewObjectForEntityForName(QStringLiteral("Project"));
        ManagedObject *process = context->insertNewObjectForEntityForName(QStringLiteral("Process"));
        whole = context->insertNewObjectForEntityForName(QStringLiteral("Step"));
        step = context->insertNewObjectForEntityForName(QStringLiteral("Step"));
        process->setObjectForKey(project, QStringLiteral("project"));
        process->setObjectForKey(whole, QStringLiteral("entireProcessStep"));
        step->setObjectForKey(process, QStringLiteral("process"));
        for (ManagedObject *object : {project, process, whole, step})
            context->assignObjectToPersistentStore(object, store);
    }
    void addFile(platform::ManagedObject *to, const QString &path)
    {
        platform::ManagedObject *file = context->insertNewObjectForEntityForName(QStringLiteral("File"));
        file->setValueForKey(path, QStringLiteral("path"));
        file->setObjectForKey(to, QStringLiteral("step"));
    }
    QStringList pathsIn(platform::ManagedObject *s) const
    {
        QStringList paths;
        for (platform::ManagedObject *file : s->objectsForKey(QStringLiteral("files")))
            paths << file->valueForKey(QStringLiteral("path")).toString();
        return paths;
    }

    QTemporaryDir dir;
    std::shared_ptr<platform::PersistentStoreCoordinator> coordinator;
    platform::PersistentStore *store = nullptr;
    std::unique_ptr<platform::ManagedObjectContext> context;
    platform::ManagedObject *project = nullptr;
    platform::ManagedObject *whole = nullptr;
    platform::ManagedObject *step = nullptr;
    WABAttachmentModel model{dir.filePath(QStringLiteral("AttachedPathes.plist"))};
};

TEST_F(ProjectAttachmentTest, ItemsAreFilesOfEveryStep)
{
    addFile(step, QStringLiteral("/b/shared.pdf"));
    model.addAttachedFileToProject(QStringLiteral("/b/shared.pdf"), project);
    EXPECT_TRUE(pathsIn(whole).isEmpty()) << "another step has it already";

    for (const char *item : {"/c/Zeta.txt", "/a/alpha.txt", "/c/Zeta.txt"})
        model.addAttachedFileToProject(QString::fromLatin1(item), project);
    EXPECT_EQ(pathsIn(whole), (QStringList{"/c/Zeta.txt", "/a/alpha.txt"}));
    for (platform::ManagedObject *file : whole->objectsForKey(QStringLiteral("files"))) {
        EXPECT_EQ(file->valueForKey(QStringLiteral("uniqueId")), file->valueForKey(QStringLiteral("path")));
        EXPECT_EQ(file->persistentStore(), store);
    }

    // The same path in two steps (made by the project module) is listed once.
    addFile(step, QStringLiteral("/a/alpha.txt"));
    EXPECT_EQ(model.attachedFilesForProject(project), (QStringList{"/a/alpha.txt", "/b/shared.pdf", "/c/Zeta.txt"}));
    // Removing takes it out of every step.
    model.removeAttachedFileFromProject(QStringLiteral("/a/alpha.txt"), project);
    EXPECT_EQ(model.attachedFilesForProject(project), (QStringList{"/b/shared.pdf", "/c/Zeta.txt"}));
    EXPECT_EQ(pathsIn(step), QStringList{"/b/shared.pdf"});

    model.clearAttachedFilesForProject(project);
    EXPECT_TRUE(model.attachedFilesForProject(project).isEmpty());
    // Projects never reach the attachment file; nothing without a project.
    EXPECT_EQ(model.table().root(), WABAttachmentTable().root());
    model.addAttachedFileToProject(QStringLiteral("/x"), nullptr);
    EXPECT_TRUE(model.attachedFilesForProject(nullptr).isEmpty());
}

} // namespace
