// Chat transcripts saved in the transcript folder become chat communications:
// those there when Pelmora starts, those saved while it runs, and never a
// second chat for one transcript after a new start.

#include "ProgramFixture.h"

#include "../../../WexaComKit/tests/TranscriptWriters.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>

namespace programtest {
namespace {

class ChatTranscripts : public ProgramFixture
{
protected:
    // A transcript saved at that moment (its file's modification time).
    void writeTranscript(const QString &name, const QString &who,
                         const QDateTime &saved = QDateTime::currentDateTimeUtc())
    {
        QDir().mkpath(folder());
        QFile file(folder() + QLatin1Char('/') + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(fixtureTranscript(QStringLiteral("Jabber"), {{who, 0}, {who, 75}}, {}, saved.addSecs(-600)));
        // Written out first, so that closing the file leaves its time alone.
        ASSERT_TRUE(file.flush());
        ASSERT_TRUE(file.setFileTime(saved, QFileDevice::FileModificationTime));
    }

    QString folder() const { return home() + QStringLiteral("/Documents/iChats"); }

    // Pelmora started with scanning on and one transcript in the folder.
    void startScanningWith(const QString &name, const QString &who)
    {
        skipAssistant();
        ASSERT_NO_FATAL_FAILURE(writeTranscript(name, who));
        setStoredDefault(QStringLiteral("PO_ichatScannerActivated"), true);
        ASSERT_TRUE(startAndDismissQuestions());
    }

    // The subjects of the chats the communication store holds, sorted.
    QStringList chats() const { return communicationSubjects(QStringLiteral("Chat")); }
};

TEST_F(ChatTranscripts, EachTranscriptGivesOneChatAtStartWhileRunningAndAfterARestart)
{
    ASSERT_NO_FATAL_FAILURE(startScanningWith(QStringLiteral("Bob.ichat"), QStringLiteral("bobby")));
    EXPECT_TRUE(eventually([this] { return chats() == QStringList{QStringLiteral("Bob")}; }))
        << chats().join(QLatin1Char('|')).toStdString();

    // A transcript saved while the program runs.
    ASSERT_NO_FATAL_FAILURE(writeTranscript(QStringLiteral("Carol.ichat"), QStringLiteral("carol")));
    EXPECT_TRUE(eventually([this] { return chats() == QStringList{QStringLiteral("Bob"), QStringLiteral("Carol")}; }))
        << chats().join(QLatin1Char('|')).toStdString();

    // The communications module lists them.
    chooseModule(QStringLiteral("Communications"));
    sync();
    const QString listed =
        rows({.window = QStringLiteral("WABMainWindow"), .name = QStringLiteral("WABComCenterResultTable")}).join(QLatin1Char('|'));
    EXPECT_TRUE(listed.contains(QLatin1String("Bob")) && listed.contains(QLatin1String("Carol"))) << listed.toStdString();

    ASSERT_NO_FATAL_FAILURE(restartOnTheSameHome());
    waitUntil([&] { return chats() == QStringList{QStringLiteral("Bob"), QStringLiteral("Carol")}; });
    EXPECT_EQ(chats(), (QStringList{QStringLiteral("Bob"), QStringLiteral("Carol")}));
}

// The communications' list is built when its module is first shown, after
// the start gave it the appearance left: each larger text size chosen for
// communications makes its rows taller.
TEST_F(ChatTranscripts, TheCommunicationsListTakesTheRowSizeLeftWhenFirstShown)
{
    ASSERT_NO_FATAL_FAILURE(startScanningWith(QStringLiteral("Bob.ichat"), QStringLiteral("bobby")));
    EXPECT_TRUE(eventually([this] { return chats() == QStringList{QStringLiteral("Bob")}; }));
    const Locator list{.window = QStringLiteral("WABMainWindow"), .name = QStringLiteral("WABComCenterResultTable")};
    // The height of the chat's row, once the module shows the list.
    const auto rowHeight = [&] {
        chooseModule(QStringLiteral("Communications"));
        sync();
        const QJsonArray rows = call(QStringLiteral("rows"), {{QLatin1String("view"), list.toJson()}})
                                    .value(QLatin1String("rows"))
                                    .toArray();
        return rows.isEmpty() ? -1 : rows.first().toObject().value(QLatin1String("rect")).toArray().at(3).toInt();
    };
    const struct
    {
        const char *size;
    } cases[] = {{"0"}, {"1"}, {"2"}};
    QList<int> heights;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.size);
        ASSERT_EQ(quit(), 0);
        setStoredDefault(QStringLiteral("ComFontSizeIndex"), QLatin1String(c.size));
        ASSERT_TRUE(startAndDismissQuestions());
        heights << rowHeight();
        EXPECT_GT(heights.last(), 0);
    }
    EXPECT_LT(heights.value(0), heights.value(1));
    EXPECT_LT(heights.value(1), heights.value(2));
}

// Preferences > iChat logs > Rescan Folder…: asked first, and cancelling
// changes nothing; agreed, the chats made from transcripts are made again
// from the folder as it is now: a transcript removed since takes its chat
// with it, and one saved with an older date than the last scan (which the
// watching passed over) gets its chat. A chat logged by hand stays.
TEST_F(ChatTranscripts, RescanFromThePreferencesMakesTheChatsOfTheFolderAsItIsNow)
{
    ASSERT_NO_FATAL_FAILURE(startScanningWith(QStringLiteral("Bob.ichat"), QStringLiteral("bobby")));
    ASSERT_TRUE(eventually([this] { return chats() == QStringList{QStringLiteral("Bob")}; }))
        << chats().join(QLatin1Char('|')).toStdString();
    ASSERT_NO_FATAL_FAILURE(logCommunication(QStringLiteral("File > New > New Chat"), QStringLiteral("Lunch plans")));

    const QStringList before{QStringLiteral("Bob"), QStringLiteral("Lunch plans")};
    ASSERT_NO_FATAL_FAILURE(
        writeTranscript(QStringLiteral("Dave.ichat"), QStringLiteral("dave"), QDateTime::currentDateTimeUtc().addDays(-3)));
    ASSERT_TRUE(QFile::remove(folder() + QStringLiteral("/Bob.ichat")));
    syncPast(2000);
    ASSERT_EQ(chats(), before);

    ASSERT_NO_FATAL_FAILURE(openPreferencePane(QStringLiteral("iChat logs")));
    const Locator rescan{.window = QStringLiteral("Preferences"), .cls = QStringLiteral("QPushButton"), .text = QStringLiteral("Rescan Folder…")};

    click(rescan);
    sync();
    ASSERT_TRUE(alerts().join(QLatin1Char('|')).contains(QLatin1String("Rescan iChat logs folder")))
        << alerts().join(QLatin1Char('|')).toStdString();
    answer(QStringLiteral("Cancel"));
    syncPast(1000);
    EXPECT_EQ(chats(), before);

    click(rescan);
    sync();
    answer(QStringLiteral("OK"));
    const QStringList after{QStringLiteral("Dave"), QStringLiteral("Lunch plans")};
    EXPECT_TRUE(eventually([&] { return chats() == after; })) << chats().join(QLatin1Char('|')).toStdString();

    // Made once: a new start finds nothing more to make.
    ASSERT_NO_FATAL_FAILURE(restartOnTheSameHome());
    waitUntil([&] { return chats() == after; });
    EXPECT_EQ(chats(), after);
}

} // namespace
} // namespace programtest
