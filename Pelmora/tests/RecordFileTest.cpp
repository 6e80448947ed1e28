// Task record files find their task in the tasks model's store by the id
// their name carries, and open it in its window.

#include "WABController.h"
#include "WABMenuController.h"

#include "WBRKTodo.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKTodoManager.h"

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

} // namespace

#include "RecordFileTest.moc"
