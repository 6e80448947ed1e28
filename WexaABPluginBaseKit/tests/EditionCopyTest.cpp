#include "WABEditionCopy.h"

#include "WBRKManagedObjectContext.h"
#include "WBRKTodo.h"
#include "WBRKTodoManager.h"

#include "platform/ui/Alert.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Records the alerts shown while it lives.
class AlertRecorder
{
public:
    AlertRecorder()
    {
        platform::Alert::setResponder([this](const platform::AlertRequest &request) {
            shown << request;
            return platform::AlertAnswer{.button = 0};
        });
    }
    ~AlertRecorder() { platform::Alert::setResponder({}); }

    QList<platform::AlertRequest> shown;
};

WBRKTodo *insertTask(WBRKTodoManager &store, const QString &summary)
{
    auto *task = store.managedObjectContext()->insertNewObject<WBRKTodo>(QStringLiteral("Todo"));
    store.managedObjectContext()->assignObjectToPersistentStore(task, store.primaryStore());
    task->setUniqueId(summary);
    task->setSummary(summary);
    return task;
}

} // namespace

// A quick edit works on a copy in a private store; when that store cannot
// be made the edit goes on on the task itself, and the user is shown why
// (an abandoned edit will then not leave the task as it was).
TEST(EditionCopyTest, PrivateStoreThatCannotOpenIsShownAndTheTaskItselfIsEdited)
{
    WBRKTodoManager store;
    WBRKTodo *task = insertTask(store, QStringLiteral("Call the plumber"));

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A plain file stands where the store's folder should be.
    const QString blocker = dir.filePath(QStringLiteral("plain"));
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QString unreachable = blocker + QStringLiteral("/copy.sqlite");

    struct Case
    {
        const char *name;
        WABTaskEditionCopy::StoreMaker maker;
    };
    const Case cases[] = {
        {"store that does not open",
         [unreachable] { return std::make_unique<WBRKTodoManager>(unreachable, WBRKOccurrenceWindows::none()); }},
        {"no store at all", [] { return std::unique_ptr<WBRKTodoManager>(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        AlertRecorder alerts;
        WABTaskEditionCopy copy(c.maker);
        EXPECT_EQ(copy.makeCopy(task), task);
        EXPECT_EQ(copy.store(), nullptr);
        EXPECT_EQ(copy.copy(), nullptr);
        // Ending the edit has nothing to load back: the task holds the edit.
        EXPECT_FALSE(copy.loadBack(task, &store));
        // The alert is answered on the event loop, as a dialog would be.
        QCoreApplication::processEvents();
        ASSERT_EQ(alerts.shown.size(), 1);
        EXPECT_EQ(alerts.shown.first().style, platform::AlertRequest::Style::Critical);
        EXPECT_FALSE(alerts.shown.first().messageText.isEmpty());
    }
}

TEST(EditionCopyTest, PrivateStoreThatOpensHoldsACopySilently)
{
    WBRKTodoManager store;
    WBRKTodo *task = insertTask(store, QStringLiteral("Call the plumber"));
    AlertRecorder alerts;
    WABTaskEditionCopy copy;
    WBRKTodo *edited = copy.makeCopy(task);
    ASSERT_NE(edited, nullptr);
    EXPECT_NE(edited, task);
    EXPECT_EQ(edited->summary(), QStringLiteral("Call the plumber"));
    EXPECT_NE(copy.store(), nullptr);
    QCoreApplication::processEvents();
    EXPECT_TRUE(alerts.shown.isEmpty());
}
