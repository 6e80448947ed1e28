// Copying a peer's tasks: to the clipboard (as text and as iCalendar texts
// the local task list pastes too), back into the peer's tasks, and into the
// local tasks.

#include "BrowserFixture.h"
#include "WABRecordPasteboard.h"

#include "platform/foundation/PropertyList.h"
#include "platform/ui/PasteboardTypes.h"

#include "WCLKCalendarDrag.h"

#include <QApplication>
#include <QClipboard>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMimeData>
#include <QScopeGuard>

namespace {

QStringList clipboardTexts()
{
    QStringList texts;
    const QMimeData *data = QApplication::clipboard()->mimeData();
    if (!data)
        return texts;
    for (const QVariant &text :
         platform::PropertyList::read(data->data(WABMosswickBrowserController::icsPasteboardType)).toList())
        texts << text.toString();
    return texts;
}

} // namespace

using MosswickCopyTest = MosswickBrowserTest;

TEST_F(MosswickCopyTest, CopiedTasksPasteIntoThePeerAsTasksOfTheirOwn)
{
    ASSERT_TRUE(showOwner());
    QApplication::clipboard()->clear();
    select({QStringLiteral("t1"), QStringLiteral("t2")});
    ASSERT_TRUE(browser()->copySelectedTasks());
    const QStringList texts = clipboardTexts();
    ASSERT_EQ(texts.size(), 2);
    EXPECT_TRUE(texts.join(QString()).contains(QStringLiteral("SUMMARY:Groceries")));
    EXPECT_TRUE(QApplication::clipboard()->text().contains(QStringLiteral("Write the report")));

    // Two pastes: two new tasks each, none with a copied task's id.
    ASSERT_TRUE(browser()->pasteTasks());
    ASSERT_TRUE(browser()->pasteTasks());
    EXPECT_TRUE(QTest::qWaitFor([&] { return ownerStore.findAllTasks().size() == 9; }, kSharingWaitMs));
    QSet<QString> ids;
    int groceries = 0;
    for (WBRKTodo *task : ownerStore.findAllTasks()) {
        ids.insert(task->uniqueId());
        groceries += task->summary() == QLatin1String("Groceries");
    }
    EXPECT_EQ(ids.size(), 9);
    EXPECT_EQ(groceries, 3);
}

// The pasteboard may come from another program: a list past the limits the
// local tasks' paste keeps to (too many texts, a text too long, not texts)
// pastes nothing into the peer, and the peer keeps its tasks.
TEST_F(MosswickCopyTest, APasteboardPastTheLimitsPastesNothingIntoThePeer)
{
    ASSERT_TRUE(showOwner());
    const QString task = QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VTODO\r\nUID:far\r\n"
                                        "SUMMARY:From afar\r\nEND:VTODO\r\nEND:VCALENDAR\r\n");
    const struct
    {
        const char *what;
        QVariantList list;
    } cases[] = {
        {"too many texts", QVariantList(WABRecordPasteboard::maximumRecords + 1, task)},
        {"a text too long", {task + QString(WABRecordPasteboard::maximumTextLength, u'x')}},
        {"not texts", {QVariantMap{{QStringLiteral("a"), 1}}}},
    };
    const qsizetype before = ownerStore.findAllTasks().size();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        auto *data = new QMimeData;
        data->setData(WABMosswickBrowserController::icsPasteboardType,
                      platform::PropertyList::write(c.list, platform::PlistFormat::Binary));
        QApplication::clipboard()->setMimeData(data);
        EXPECT_FALSE(browser()->pasteTasks());
    }
    // Within the limits the same text pastes.
    auto *data = new QMimeData;
    data->setData(WABMosswickBrowserController::icsPasteboardType,
                  platform::PropertyList::write(QVariantList{task}, platform::PlistFormat::Binary));
    QApplication::clipboard()->setMimeData(data);
    EXPECT_TRUE(browser()->pasteTasks());
    EXPECT_TRUE(QTest::qWaitFor([&] { return ownerStore.findAllTasks().size() == before + 1; }, kSharingWaitMs));
}

TEST_F(MosswickCopyTest, AReadOnlyPeerTakesNoPasteButItsTasksCopyIntoTheLocalTasks)
{
    FakeLocalTasks local;
    platform::ClassRegistry::registerClass(QStringLiteral("WABTaskLocalController"), [&local] { return &local; });
    const auto unregister = qScopeGuard([] { platform::ClassRegistry::unregisterClass(QStringLiteral("WABTaskLocalController")); });
    testDefaults().setBool(false, WABMosswickDefaults::sharing.allowEditing);
    ASSERT_TRUE(showOwner());
    select({QStringLiteral("t3")});
    ASSERT_TRUE(browser()->copySelectedTasks());
    EXPECT_FALSE(browser()->pasteTasks());

    EXPECT_EQ(browser()->insertSelectedTasksInLocalTasks(), 1);
    ASSERT_EQ(local.texts.size(), 1);
    EXPECT_TRUE(local.texts.first().contains(QStringLiteral("SUMMARY:File the taxes")));
    EXPECT_TRUE(local.categoryIds.isEmpty());
    EXPECT_TRUE(local.lossy);
    settle();
    EXPECT_EQ(ownerStore.findAllTasks().size(), 5);
}

using MosswickRepeatingCopyTest = MosswickDailyTaskTest;

TEST_F(MosswickRepeatingCopyTest, CopyingOccurrencesAsksOnceAndCancelLeavesTheClipboard)
{
    ASSERT_TRUE(showOwner());
    ASSERT_NE(occurrence(), nullptr);
    // The day shown: occurrences of t6, maybe with its series.
    QVariantList selection;
    for (WBRKTodo *task : browser()->arrangedTasks())
        selection << QVariant::fromValue<QObject *>(task);
    browser()->setSelectedObjects(selection);
    QApplication::clipboard()->setText(QStringLiteral("before"));
    {
        AlertAnswers cancel(1);
        EXPECT_FALSE(browser()->copySelectedTasks());
        EXPECT_EQ(cancel.asked, 1);
    }
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("before"));
    AlertAnswers copy(0);
    EXPECT_TRUE(browser()->copySelectedTasks());
    EXPECT_EQ(copy.asked, 1);
    EXPECT_EQ(clipboardTexts().size(), selection.size());
}

// Our own tasks dragged onto a peer's node of the tasks source list go to
// that peer as new tasks of their own, loaded here or not; a peer that
// allows no editing takes no drop.
TEST_F(MosswickCopyTest, LocalTasksDroppedOnAPeersNodeGoToThatPeer)
{
    WBRKTodoManager clientStore;
    WBRKTodo *mine = insertTask(clientStore, QStringLiteral("UID:mine\nSUMMARY:Dropped from here"));
    ASSERT_NE(mine, nullptr);
    ASSERT_TRUE(clientStore.saveToArchive());
    client->controller->observeLocalTodoManager(&clientStore);
    ASSERT_TRUE(connect());
    const WFKNodePtr node = client->controller->pluginTaskNode();
    WCLKCalendarDrag::registerTypes();
    QMimeData drop;
    drop.setData(platform::mimeTypeForPasteboardType(QStringLiteral("WABURITask")),
                 QJsonDocument(QJsonArray{mine->objectID().URIString(), QStringLiteral("x-coredata://gone/Todo/p9")}).toJson());
    const auto arrivedCount = [&] {
        int found = 0;
        for (WBRKTodo *task : ownerStore.findAllTasks())
            if (task->summary() == QLatin1String("Dropped from here")) {
                EXPECT_NE(task->uniqueId(), QStringLiteral("mine"));
                ++found;
            }
        return found;
    };
    // Dropped before the peer's tasks are loaded here, then after.
    ASSERT_TRUE(client->controller->outlineViewValidateDrop(&drop, node, -1));
    EXPECT_TRUE(client->controller->outlineViewAcceptDrop(&drop, node, -1));
    EXPECT_TRUE(QTest::qWaitFor([&] { return arrivedCount() == 1; }, kSharingWaitMs));
    ASSERT_TRUE(loadOwnerTasks());
    EXPECT_TRUE(client->controller->outlineViewAcceptDrop(&drop, node, -1));
    EXPECT_TRUE(QTest::qWaitFor([&] { return arrivedCount() == 2; }, kSharingWaitMs));

    QMimeData other;
    other.setText(QStringLiteral("not tasks"));
    EXPECT_FALSE(client->controller->outlineViewValidateDrop(&other, node, -1));
    ownerAtClient()->setRemoteTodoManagerIsEditable(false);
    EXPECT_FALSE(client->controller->outlineViewValidateDrop(&drop, node, -1));
    EXPECT_FALSE(client->controller->outlineViewAcceptDrop(&drop, node, -1));
    // Nothing more arrives within the wait: the refused drop copies nothing.
    QTest::qWait(200);
    EXPECT_EQ(arrivedCount(), 2);
}
