// What the user is told of a store that did not open: the alert says what
// became of the file, and a damaged file kept aside is named again at each
// start until the user moves it away or asks not to be reminded.

#include "platform/foundation/StoreProblems.h"
#include "platform/ui/StoreAlerts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using platform::AlertRequest;
using platform::StoreProblem;

TEST(StoreAlerts, EachProblemSaysWhatBecameOfTheFile)
{
    const QString store = QStringLiteral("/data/Pelmora/Events.coredata");
    const QString kept = store + QStringLiteral(".damaged-20261228-101500");
    const struct {
        const char *name;
        StoreProblem problem;
        QStringList says;
        QStringList never;
    } cases[] = {
        {"damaged, replaced",
         {StoreProblem::Kind::Replaced, store, kept, QStringLiteral("file is not a database"), {}},
         {QStringLiteral("new, empty one"), QStringLiteral("kept as “") + kept + QStringLiteral("”"),
          QStringLiteral("file is not a database")},
         {QStringLiteral("left as it is")}},
        {"not opened, left",
         {StoreProblem::Kind::NotOpened, store, QString(), QStringLiteral("disk I/O error"), {}},
         {QStringLiteral("disk I/O error"), QStringLiteral("left as it is"), QStringLiteral("will not be kept")},
         {QStringLiteral("kept as"), QStringLiteral("new, empty")}},
        {"damaged, moved aside, no fresh store",
         {StoreProblem::Kind::NotOpened, store, kept, QStringLiteral("database disk image is malformed"), {}},
         {QStringLiteral("kept as “") + kept + QStringLiteral("”"), QStringLiteral("No new file could be made"),
          QStringLiteral("will not be kept")},
         {QStringLiteral("left as it is")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const AlertRequest alert = platform::storeProblemAlert(c.problem);
        const QString text = alert.messageText + QLatin1Char('\n') + alert.informativeText;
        EXPECT_TRUE(alert.messageText.contains(QStringLiteral("“Events.coredata”"))) << text.toStdString();
        for (const QString &part : c.says)
            EXPECT_TRUE(text.contains(part)) << part.toStdString() << "\n" << text.toStdString();
        for (const QString &part : c.never)
            EXPECT_FALSE(text.contains(part)) << part.toStdString() << "\n" << text.toStdString();
    }
}

class KeptAsideReminder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        platform::Alert::setResponder([this](const AlertRequest &request) {
            shown.append(request);
            return platform::AlertAnswer{0, suppress};
        });
    }
    void TearDown() override { platform::Alert::setResponder({}); }

    QString write(const QString &name)
    {
        const QString path = dir.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("what was there");
        return path;
    }

    // The alerts of one start's reminder, their answers delivered.
    QList<AlertRequest> remind()
    {
        shown.clear();
        platform::remindOfStoresKeptAside(dir.path());
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        return shown;
    }

    QTemporaryDir dir;
    QList<AlertRequest> shown;
    bool suppress = false;
};

TEST_F(KeptAsideReminder, NamesTheKeptStoresAtEachStartUntilAskedNotTo)
{
    const QString events = write(QStringLiteral("Events.coredata.damaged-20261201-090000"));
    write(QStringLiteral("Events.coredata.damaged-20261201-090000-wal"));
    const QString book = write(QStringLiteral("AddressBook/AddressBook.sqlite.damaged-20261202-090000"));
    write(QStringLiteral("Events.coredata"));
    write(QStringLiteral("Attachments/deep/Notes.coredata.damaged-20261203-090000"));

    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        const QList<AlertRequest> told = remind();
        ASSERT_EQ(told.size(), 1);
        EXPECT_TRUE(told.first().messageText.contains(QStringLiteral("2 damaged files")));
        EXPECT_TRUE(told.first().informativeText.contains(events));
        EXPECT_TRUE(told.first().informativeText.contains(book));
        EXPECT_FALSE(told.first().informativeText.contains(QStringLiteral("-wal")));
        EXPECT_FALSE(told.first().informativeText.contains(QStringLiteral("Notes.coredata")));
        EXPECT_FALSE(told.first().suppressionText.isEmpty());
    }

    // Asked not to be reminded of these two: a later one is named alone.
    suppress = true;
    ASSERT_EQ(remind().size(), 1);
    suppress = false;
    EXPECT_TRUE(remind().isEmpty());
    const QString tasks = write(QStringLiteral("Tasks.coredata.damaged-20261204-090000"));
    const QList<AlertRequest> told = remind();
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told.first().messageText.contains(QStringLiteral("A damaged file")));
    EXPECT_TRUE(told.first().informativeText.contains(tasks));
    EXPECT_FALSE(told.first().informativeText.contains(events));

    // Moved away by the user, it is not named again.
    ASSERT_TRUE(QFile::remove(tasks));
    EXPECT_TRUE(remind().isEmpty());
}

TEST_F(KeptAsideReminder, AStoreMovedAsideInThisRunIsNotNamedTwice)
{
    const QString store = write(QStringLiteral("Projects.coredata"));
    QString problem;
    const QString kept = platform::moveDamagedStoreAside(store, &problem);
    ASSERT_FALSE(kept.isEmpty()) << problem.toStdString();
    EXPECT_TRUE(remind().isEmpty());
}

} // namespace
