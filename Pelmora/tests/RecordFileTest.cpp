// Record files find their record in its module's store by the id their
// name or their property list carries, and open it in its window.

#include "WABController.h"
#include "WABMenuController.h"

#include "WBRKTodo.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKTodoManager.h"
#include "WCMKCoreRecord.h"
#include "WCMKRecordManager.h"

#include "platform/foundation/PropertyList.h"
#include "platform/objectstore/EntityDescription.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/objectstore/ManagedObjectContext.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class TaskModelStandIn : public QObject
{
    Q_OBJECT

public:
    explicit TaskModelStandIn(WBRKTodoManager *manager)
        : m_manager(manager)
    {
    }
    Q_INVOKABLE QObject *todoManager() { return m_manager; }

private:
    WBRKTodoManager *m_manager;
};

class TaskWindowsStandIn : public QObject
{
    Q_OBJECT

public:
    Q_INVOKABLE void openInSeparateWindowWithTask(QObject *task)
    {
        auto *todo = qobject_cast<WBRKTodo *>(task);
        opened.append(todo ? todo->uniqueId() : QStringLiteral("?"));
    }
    QStringList opened;
};

class RecordFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        manager = std::make_unique<WBRKTodoManager>(QString(), WBRKOccurrenceWindows::none());
        ASSERT_TRUE(manager->isOpen()) << manager->openError().toStdString();
        auto *task = manager->managedObjectContext()->insertNewObject<WBRKTodo>(QStringLiteral("Todo"));
        manager->managedObjectContext()->assignObjectToPersistentStore(task, manager->primaryStore());
        task->setUniqueId(QStringLiteral("T-1"));
        task->setSummary(QStringLiteral("Call the plumber"));
        // An occurrence whose series is not in the store.
        auto *lone = manager->managedObjectContext()->insertNewObject<WBRKTodo>(QStringLiteral("Todo"));
        manager->managedObjectContext()->assignObjectToPersistentStore(lone, manager->primaryStore());
        lone->setUniqueId(QStringLiteral("T-2"));
        lone->setValueForKey(true, QStringLiteral("isRecurrence"));
        model = std::make_unique<TaskModelStandIn>(manager.get());
        platform::ClassRegistry::registerClass(QStringLiteral("WABTaskLocalModel"), [this] { return model.get(); });
        platform::ClassRegistry::registerClass(QStringLiteral("WABTaskLocalWindowController"),
                                               [this] { return &windows; });
    }
    void TearDown() override
    {
        platform::ClassRegistry::unregisterClass(QStringLiteral("WABTaskLocalModel"));
        platform::ClassRegistry::unregisterClass(QStringLiteral("WABTaskLocalWindowController"));
        WABMenuController::resetSharedInstance();
        WABController::resetSharedInstance();
    }

    WBRKTodo *insertTask(const QString &uniqueId)
    {
        auto *task = manager->managedObjectContext()->insertNewObject<WBRKTodo>(QStringLiteral("Todo"));
        manager->managedObjectContext()->assignObjectToPersistentStore(task, manager->primaryStore());
        task->setUniqueId(uniqueId);
        return task;
    }
    // A copy carrying an answer about the task named by refersTo, as the
    // invitation scanner records one.
    void insertAnswerCopy(const QString &uniqueId, bool invitation, bool reply, const QString &refersTo)
    {
        WBRKTodo *copy = insertTask(uniqueId);
        copy->setIsInvitation(invitation);
        copy->setIsReply(reply);
        platform::ManagedObjectContext *context = manager->managedObjectContext();
        platform::ManagedObject *answer = context->insertNewObjectForEntityForName(QStringLiteral("ReplyTodo"));
        context->assignObjectToPersistentStore(answer, manager->primaryStore());
        answer->setValueForKey(refersTo, QStringLiteral("refUniqueId"));
        copy->setReplytodo(answer);
    }

    std::unique_ptr<WBRKTodoManager> manager;
    std::unique_ptr<TaskModelStandIn> model;
    TaskWindowsStandIn windows;
};

TEST_F(RecordFileTest, ATaskFileOpensItsTaskLiveAndQueued)
{
    WABMenuController *delegate = WABMenuController::sharedInstance();
    EXPECT_TRUE(delegate->openFile(QStringLiteral("/files/T-1.nv4task")));
    EXPECT_TRUE(delegate->openFile(QStringLiteral("/files/T-unknown.nv4task")));
    EXPECT_EQ(windows.opened, QStringList{QStringLiteral("T-1")});

    WABMenuController::resetSharedInstance();
    delegate = WABMenuController::sharedInstance();
    delegate->applicationWillFinishLaunching();
    delegate->openFile(QStringLiteral("/files/T-1.nv4task"));
    EXPECT_EQ(windows.opened.size(), 1);
    WABController::sharedInstance()->openDoubleClickedFiles();
    EXPECT_EQ(windows.opened, QStringList({QStringLiteral("T-1"), QStringLiteral("T-1")}));
}

// A file naming an occurrence whose series is not in the store opens that
// occurrence, while the program runs as after its launch.
TEST_F(RecordFileTest, AnOccurrenceWithoutItsSeriesOpensLiveAndQueued)
{
    ASSERT_EQ(manager->findSourceTaskWithUniqueId(QStringLiteral("T-2")), nullptr);
    WABMenuController *delegate = WABMenuController::sharedInstance();
    EXPECT_TRUE(delegate->openFile(QStringLiteral("/files/T-2.nv4task")));
    EXPECT_EQ(windows.opened, QStringList{QStringLiteral("T-2")});

    WABMenuController::resetSharedInstance();
    delegate = WABMenuController::sharedInstance();
    delegate->applicationWillFinishLaunching();
    EXPECT_TRUE(delegate->openFile(QStringLiteral("/files/T-2.nv4task")));
    EXPECT_EQ(windows.opened.size(), 1);
    WABController::sharedInstance()->openDoubleClickedFiles();
    EXPECT_EQ(windows.opened, QStringList({QStringLiteral("T-2"), QStringLiteral("T-2")}));
}

// A file named after an invitation or a reply copy opens the task the
// answer is about; one about a task the store lacks opens nothing.
TEST_F(RecordFileTest, AnAnswerCopyOpensTheTaskItIsAbout)
{
    insertAnswerCopy(QStringLiteral("I-1"), true, false, QStringLiteral("T-1"));
    insertAnswerCopy(QStringLiteral("R-1"), false, true, QStringLiteral("T-1"));
    insertAnswerCopy(QStringLiteral("I-gone"), true, false, QStringLiteral("T-missing"));
    const struct {
        const char *file;
        QStringList opened;
    } cases[] = {{"/files/I-1.nv4task", {QStringLiteral("T-1")}},
                 {"/files/R-1.nv4task", {QStringLiteral("T-1")}},
                 {"/files/I-gone.nv4task", {}}};
    for (const auto &c : cases) {
        windows.opened.clear();
        WABMenuController::resetSharedInstance();
        EXPECT_TRUE(WABMenuController::sharedInstance()->openFile(QLatin1String(c.file)));
        EXPECT_EQ(windows.opened, c.opened) << c.file;
    }
}

class CommunicationWindowsStandIn : public QObject
{
    Q_OBJECT

public:
    Q_INVOKABLE QList<QObject *> openInSeparateWindow(const QList<QObject *> &records)
    {
        for (QObject *record : records) {
            auto *core = qobject_cast<WCMKCoreRecord *>(record);
            opened.append(core ? core->entity()->name() + QLatin1Char(':') + core->uniqueId() : QStringLiteral("?"));
        }
        return records;
    }
    QStringList opened;
};

// Call, chat, document and fax files name their record in their property
// list; each kind is looked for among its own entity only.
TEST(CommunicationRecordFile, EachKindOpensItsRecordByTheIdItHolds)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    WCMKRecordManager::setSharedInstance(std::make_unique<WCMKRecordManager>(dir.filePath(QStringLiteral("Communications"))));
    WCMKRecordManager *records = WCMKRecordManager::sharedInstance();
    ASSERT_NE(records->managedObjectContext(), nullptr);
    for (const auto &[entity, id] : {std::pair{"Call", "C-1"}, std::pair{"Chat", "H-1"}, std::pair{"Document", "D-1"},
                                     std::pair{"Fax", "F-1"}}) {
        platform::ManagedObject *record
            = records->managedObjectContext()->insertNewObjectForEntityForName(QLatin1String(entity));
        records->managedObjectContext()->assignObjectToPersistentStore(record, records->primaryStore());
        record->setValueForKey(QLatin1String(id), QStringLiteral("uniqueId"));
    }
    CommunicationWindowsStandIn windows;
    platform::ClassRegistry::registerClass(QStringLiteral("WABComCenterWindowController"), [&] { return &windows; });
    const auto file = [&](const QString &name, const QVariant &uniqueId) {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(platform::PropertyList::writeFile(path, QVariantMap{{QStringLiteral("uniqueId"), uniqueId}},
                                                      platform::PlistFormat::Xml));
        return path;
    };
    const struct {
        QString path;
        QStringList opened;
    } cases[] = {
        {file(QStringLiteral("a.nv4call"), QStringLiteral("C-1")), {QStringLiteral("Call:C-1")}},
        {file(QStringLiteral("a.nv4chat"), QStringLiteral("H-1")), {QStringLiteral("Chat:H-1")}},
        {file(QStringLiteral("a.nv4document"), QStringLiteral("D-1")), {QStringLiteral("Document:D-1")}},
        {file(QStringLiteral("a.nv4fax"), QStringLiteral("F-1")), {QStringLiteral("Fax:F-1")}},
        // A call's id in a fax file: another kind's record is not opened.
        {file(QStringLiteral("b.nv4fax"), QStringLiteral("C-1")), {}},
        {file(QStringLiteral("c.nv4call"), QStringLiteral("C-none")), {}},
        {dir.filePath(QStringLiteral("missing.nv4call")), {}},
    };
    for (const auto &c : cases) {
        windows.opened.clear();
        EXPECT_TRUE(WABMenuController::sharedInstance()->openFile(c.path)) << c.path.toStdString();
        EXPECT_EQ(windows.opened, c.opened) << c.path.toStdString();
    }
    platform::ClassRegistry::unregisterClass(QStringLiteral("WABComCenterWindowController"));
    WABMenuController::resetSharedInstance();
    WABController::resetSharedInstance();
    WCMKRecordManager::setSharedInstance(nullptr);
}

} // namespace

#include "RecordFileTest.moc"
