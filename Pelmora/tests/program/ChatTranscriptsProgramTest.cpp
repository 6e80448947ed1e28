// Chat transcripts saved in the transcript folder become chat communications:
// those there when Pelmora starts, those saved while it runs, and never a
// second chat for one transcript after a new start.

#include "ProgramFixture.h"

#include "../../../WexaComKit/tests/TranscriptWriters.h"

#include <QDir>
#include <QFile>

namespace programtest {
namespace {

class ChatTranscripts : public ProgramFixture
{
protected:
    void writeTranscript(const QString &name, const QString &who)
    {
        const QString folder = home() + QStringLiteral("/Documents/iChats");
        QDir().mkpath(folder);
        QFile file(folder + QLatin1Char('/') + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(fixtureTranscript(QStringLiteral("Jabber"), {{who, 0}, {who, 75}}, {},
                                     QDateTime::currentDateTimeUtc().addSecs(-600)));
    }

    // The subjects of the chats the communication store holds, sorted.
    QStringList chats() const
    {
        QStringList subjects;
        for (const QVariantList &row : query(QStringLiteral(".local/share/Pelmora/Communications/Communications.coredata"),
                                             QStringLiteral("SELECT a_subject FROM t_CoreRecord WHERE ent = 'Chat' "
                                                            "ORDER BY a_subject")))
            subjects << row.value(0).toString();
        return subjects;
    }
};

TEST_F(ChatTranscripts, EachTranscriptGivesOneChatAtStartWhileRunningAndAfterARestart)
{
    skipAssistant();
    ASSERT_NO_FATAL_FAILURE(writeTranscript(QStringLiteral("Bob.ichat"), QStringLiteral("bobby")));
    setStoredDefault(QStringLiteral("PO_ichatScannerActivated"), true);
    ASSERT_TRUE(startAndDismissQuestions());
    EXPECT_TRUE(eventually([this] { return chats() == QStringList{QStringLiteral("Bob")}; }))
        << chats().join(QLatin1Char('|')).toStdString();

    // A transcript saved while the program runs.
    ASSERT_NO_FATAL_FAILURE(writeTranscript(QStringLiteral("Carol.ichat"), QStringLiteral("carol")));
    EXPECT_TRUE(eventually([this] { return chats() == QStringList{QStringLiteral("Bob"), QStringLiteral("Carol")}; }))
        << chats().join(QLatin1Char('|')).toStdString();

    // The communications module lists them.
    chooseModule(QStringLiteral("Communications"));
    sync(500);
    const QString listed =
        rows({.window = QStringLiteral("WABMainWindow"), .name = QStringLiteral("WABComCenterResultTable")}).join(QLatin1Char('|'));
    EXPECT_TRUE(listed.contains(QLatin1String("Bob")) && listed.contains(QLatin1String("Carol"))) << listed.toStdString();

    ASSERT_NO_FATAL_FAILURE(restartOnTheSameHome());
    sync(2000);
    EXPECT_EQ(chats(), (QStringList{QStringLiteral("Bob"), QStringLiteral("Carol")}));
}

} // namespace
} // namespace programtest
