// Tasks pasted into a peer's tasks and dragged out as files.

#include "SharingFixture.h"

#include "WABMosswickTransfer.h"
#include "WABColumnIdentifiers.h"
#include "WABSHDragFiles.h"

#include "WBRKAlarm.h"
#include "WBRKAlarmScheduling.h"
#include "WBRKCalendarConstants.h"
#include "WBRKTodo.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

TEST(MosswickTransferTest, DraggedTaskNamesAreUniqueSafeNamesOfTheFolder)
{
    struct Case
    {
        const char *name;
        QStringList summaries;
        QStringList files;
    };
    const Case cases[] = {
        {"the same summary twice", {QStringLiteral("M"), QStringLiteral("M")}, {QStringLiteral("M.ics"), QStringLiteral("M_1.ics")}},
        {"three times, and one taken already", {QStringLiteral("M"), QStringLiteral("M_1"), QStringLiteral("M")},
            {QStringLiteral("M.ics"), QStringLiteral("M_1.ics"), QStringLiteral("M_2.ics")}},
        {"no summary", {QString(), QStringLiteral("  ")}, {QStringLiteral("Task.ics"), QStringLiteral("Task_1.ics")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WABSHDragFiles::fileNames(c.summaries, QStringLiteral("Task")), c.files);
    }
    // A summary that names a path stays one name inside the folder.
    for (const QString &summary : {QStringLiteral("../x"), QStringLiteral("/etc/passwd"), QStringLiteral(".hidden"), QStringLiteral("a\\b")}) {
        SCOPED_TRACE(summary.toStdString());
        const QString name = WABSHDragFiles::fileNames({summary}, QStringLiteral("Task")).first();
        EXPECT_FALSE(name.contains(QLatin1Char('/')));
        EXPECT_FALSE(name.startsWith(QLatin1Char('.')));
    }
}

TEST(MosswickTransferTest, DraggedTasksAreWrittenInsideTheFolder)
{
    QTemporaryDir base;
    const QString folder = base.filePath(QStringLiteral("icsCache"));
    WBRKTodoManager store;
    QList<WBRKTodo *> tasks;
    for (const QString &lines : {QStringLiteral("UID:a\nSUMMARY:../x"), QStringLiteral("UID:b\nSUMMARY:../x")})
        tasks.append(insertTask(store, lines));
    const QStringList paths = WABMosswickTransfer::writeDraggedTasks(tasks, folder, true, QStringLiteral("Task"), QStringLiteral("Tasks"));
    ASSERT_EQ(paths.size(), 2);
    for (const QString &path : paths) {
        EXPECT_EQ(QFileInfo(path).absolutePath(), QDir(folder).absolutePath());
        EXPECT_TRUE(QFileInfo::exists(path));
    }
    EXPECT_NE(paths.at(0), paths.at(1));
    const QStringList one = WABMosswickTransfer::writeDraggedTasks(tasks, folder, false, QStringLiteral("Task"), QStringLiteral("Tasks"));
    ASSERT_EQ(one.size(), 1);
    EXPECT_TRUE(QFileInfo(one.first()).fileName().startsWith(QStringLiteral("Tasks-")));
    QFile file(one.first());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_EQ(text.count("BEGIN:VTODO"), 2);
    // Each file is a calendar the program publishes, as other programs take it.
    for (const QString &path : paths + one) {
        SCOPED_TRACE(path.toStdString());
        QFile written(path);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        const QByteArray ics = written.readAll();
        EXPECT_TRUE(ics.contains("METHOD:PUBLISH")) << ics.constData();
        EXPECT_TRUE(ics.contains("PRODID:" + PRO_ID.toUtf8())) << ics.constData();
    }
}

// A pasted task's reminders are scheduled at once, as those of any task
// made here; texts that are not a task are passed over.
TEST(MosswickTransferTest, PastedTasksStartTheirAlarms)
{
    QList<WBRKAlarm *> scheduled;
    WBRKAlarmScheduling::setHooks([&scheduled](WBRKAlarm *alarm) { scheduled << alarm; }, [](WBRKAlarm *) {});
    struct Unhook
    {
        ~Unhook() { WBRKAlarmScheduling::setHooks({}, {}); }
    } unhook;
    WBRKTodoManager store;
    const QString withAlarm = QStringLiteral(
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Elsewhere//EN\r\n"
        "BEGIN:VTODO\r\nUID:reminded\r\nSUMMARY:Call the bank\r\nDUE:20300510T090000Z\r\n"
        "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Call the bank\r\nTRIGGER;VALUE=DATE-TIME:20300510T084500Z\r\nEND:VALARM\r\n"
        "END:VTODO\r\nEND:VCALENDAR\r\n");
    const QList<WBRKTodo *> pasted = WABMosswickTransfer::pasteTasks(store, {withAlarm, QStringLiteral("not a calendar")}, {});
    ASSERT_EQ(pasted.size(), 1);
    const QList<WBRKAlarm *> alarms = pasted.first()->alarms();
    ASSERT_EQ(alarms.size(), 1);
    EXPECT_EQ(scheduled, alarms) << "the pasted task's alarm is scheduled";
    EXPECT_TRUE(alarms.first()->fireDateTime().isValid());
}

class MosswickPasteTest : public SharingFixture
{
};

TEST_F(MosswickPasteTest, TwoPastesGiveTasksOfTheirOwnAndReachTheOwner)
{
    ASSERT_TRUE(insertTask(ownerStore, QStringLiteral("UID:report\nSUMMARY:Write the report")));
    ASSERT_TRUE(ownerStore.saveToArchive());
    ASSERT_TRUE(connect());
    ASSERT_TRUE(loadOwnerTasks());
    const QStringList copied{taskText(QStringLiteral("UID:copied\nSUMMARY:Copied task")), QStringLiteral("not a calendar")};
    QList<WBRKTodo *> first, second;
    ASSERT_TRUE(client->controller->pasteTasksIntoPeer(ownerAtClient(), copied, &first));
    ASSERT_TRUE(client->controller->pasteTasksIntoPeer(ownerAtClient(), copied, &second));
    ASSERT_EQ(first.size(), 1);
    ASSERT_EQ(second.size(), 1);
    const QString a = first.first()->uniqueId(), b = second.first()->uniqueId();
    EXPECT_NE(a, b);
    EXPECT_NE(a, QStringLiteral("copied"));
    EXPECT_EQ(first.first()->summary(), QStringLiteral("Copied task"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return ownerStore.findSourceTaskWithUniqueId(a) && ownerStore.findSourceTaskWithUniqueId(b); }, kSharingWaitMs));

    // A text from elsewhere whose alarm would mail an address it names: the
    // copy made here only shows a message.
    const QString mailing = QStringLiteral(
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VTODO\r\nUID:mailing\r\nSUMMARY:Mailing task\r\nDUE:20300510T090000Z\r\n"
        "BEGIN:VALARM\r\nACTION:EMAIL\r\nATTENDEE:mailto:someone@example.org\r\nSUMMARY:s\r\nDESCRIPTION:d\r\n"
        "TRIGGER;VALUE=DATE-TIME:20300510T084500Z\r\nEND:VALARM\r\nEND:VTODO\r\nEND:VCALENDAR\r\n");
    QList<WBRKTodo *> mailed;
    ASSERT_TRUE(client->controller->pasteTasksIntoPeer(ownerAtClient(), {mailing}, &mailed));
    ASSERT_EQ(mailed.size(), 1);
    ASSERT_EQ(mailed.first()->alarms().size(), 1);
    EXPECT_EQ(mailed.first()->alarms().first()->mode().toInt(), int(WBRKAlarmModeDisplay));
    EXPECT_FALSE(mailed.first()->icsStringRepresentation().contains(QStringLiteral("someone@example.org")));

    // A peer that allows no editing takes nothing.
    testDefaults().setBool(false, WABMosswickDefaults::sharing.allowEditing);
    ownerAtClient()->setRemoteTodoManagerIsEditable(false);
    QList<WBRKTodo *> refused;
    EXPECT_FALSE(client->controller->pasteTasksIntoPeer(ownerAtClient(), copied, &refused));
    EXPECT_TRUE(refused.isEmpty());
}
