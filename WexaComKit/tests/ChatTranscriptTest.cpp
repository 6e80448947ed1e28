#include "ComFixture.h"

#include "TranscriptWriters.h"
#include "WCMKChat.h"
#include "WCMKChatTranscript.h"
#include "WCMKCoreChat.h"
#include "WCMKCorePerson.h"

#include "platform/foundation/KeyedArchiver.h"
#include "platform/testmain/LogCapture.h"

#include <QFile>

namespace {

class FixtureOther : public platform::Coding
{
public:
    QString archiveClassName() const override { return QStringLiteral("NSTask"); }
    void encodeWithCoder(platform::KeyedArchiver &coder) const override
    {
        coder.encodeObject(QStringLiteral("/bin/sh"), QStringLiteral("path"));
    }
};

const QDateTime t0(QDate(2024, 5, 1), QTime(9, 0), Qt::UTC);

QByteArray transcript(
    const QString &service, const QList<std::pair<QString, int>> &lines, const QStringList &participants)
{
    return fixtureTranscript(service, lines, participants, t0);
}

class ChatTranscript : public ComFixture
{
protected:
    QString write(const QString &name, const QByteArray &data) { return writeTestFile(dir, name, data); }
};

TEST_F(ChatTranscript, FillsSenderRecipientsAndDurationAndLeavesTheDirection)
{
    contacts->contacts.insert(
        QStringLiteral("ME:ABPerson"), { QStringLiteral("Me"), {}, { QStringLiteral("myself") } });
    contacts->contacts.insert(
        QStringLiteral("B:ABPerson"), { QStringLiteral("Bob"), {}, { QStringLiteral("bobby") } });
    contacts->me = QStringLiteral("ME:ABPerson");
    // The last message is dated before the first: the earlier date starts the chat.
    const QString path = write(QStringLiteral("Bob on 2024.chat.ichat"),
        transcript(QStringLiteral("AIM"), { { "MySelf", 0 }, { "bobby", 600 }, { "myself", -3600 } },
            { QStringLiteral("bobby"), QStringLiteral("stranger") }));
    auto *chat = insert<WCMKCoreChat>(QStringLiteral("Chat"));
    chat->fillWithLog(path);

    EXPECT_EQ(chat->subject(), QStringLiteral("Bob on 2024"));
    EXPECT_EQ(chat->date(), t0.addSecs(-3600));
    EXPECT_DOUBLE_EQ(chat->duration(), 3600);
    ASSERT_TRUE(chat->sender());
    EXPECT_EQ(
        chat->sender()->valueForKey(QStringLiteral("uniqueId")).toString(), QStringLiteral("ME:ABPerson"));
    QStringList recipients;
    for (auto *row : chat->recipients())
        recipients << row->valueForKey(QStringLiteral("uniqueId")).toString();
    recipients.sort();
    EXPECT_EQ(recipients, (QStringList { "B:ABPerson", "ME:ABPerson" }));
    // The user wrote first, yet the chat keeps the record's default direction.
    EXPECT_EQ(chat->direction(), 0);
    EXPECT_EQ(chat->type(), 0);
    EXPECT_EQ(chat->logFilePath(), path);

    // The same transcript again keeps the second chat's own id (an id is never
    // shared) and the one file row; another transcript of the same name
    // elsewhere gets its own id.
    auto *again = insert<WCMKCoreChat>(QStringLiteral("Chat"));
    const QString againId = again->uniqueId();
    again->fillWithLog(path);
    EXPECT_EQ(again->uniqueId(), againId);
    EXPECT_NE(again->uniqueId(), chat->uniqueId());
    // One File row per transcript path (a file row belongs to one chat at a time).
    EXPECT_EQ(again->logFilePath(), path);
    EXPECT_EQ(context()->executeFetchRequest(platform::FetchRequest(QStringLiteral("File"))).size(), 1);
    QTemporaryDir elsewhere;
    const QString copy = elsewhere.filePath(QStringLiteral("Bob on 2024.chat.ichat"));
    ASSERT_TRUE(QFile::copy(path, copy));
    auto *other = insert<WCMKCoreChat>(QStringLiteral("Chat"));
    other->fillWithLog(copy);
    EXPECT_NE(other->uniqueId(), chat->uniqueId());
}

TEST_F(ChatTranscript, UnknownPeopleGiveTheOthersSenderAndAnIncomingChat)
{
    const QString path = write(QStringLiteral("x.ichat"),
        transcript(QStringLiteral("Jabber"), { { "ghost", 0 }, { "ghost", 59 } }, {}));
    auto *chat = insert<WCMKCoreChat>(QStringLiteral("Chat"));
    chat->fillWithLog(path);
    ASSERT_TRUE(chat->sender());
    EXPECT_EQ(chat->sender(), WCMKCorePerson::otherPerson());
    EXPECT_TRUE(chat->recipients().isEmpty());
    EXPECT_EQ(chat->direction(), 0);
    EXPECT_DOUBLE_EQ(chat->duration(), 59);
}

TEST_F(ChatTranscript, RefusedFilesChangeNothingNotEvenTheId)
{
    const struct
    {
        const char *name;
        QByteArray data;
    } cases[] = {
        { "other-class.ichat",
            platform::KeyedArchiver::archivedDataWithRootObject(QVariantList { QStringLiteral("AIM"),
                QVariantList {
                    QVariant::fromValue<platform::CodingPtr>(std::make_shared<FixtureOther>()) } }) },
        { "service.ichat", transcript(QStringLiteral("IRC"), { { "a", 0 } }, {}) },
        { "truncated.ichat", transcript(QStringLiteral("AIM"), { { "a", 0 } }, {}).left(60) },
        { "empty.ichat", platform::KeyedArchiver::archivedDataWithRootObject(QVariantList {}) },
        { "text.ichat", QByteArray("not an archive") },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(WCMKChatTranscript::decode(c.data).has_value());
        auto *chat = insert<WCMKCoreChat>(QStringLiteral("Chat"));
        const QDateTime created = chat->date();
        const QString ownId = chat->uniqueId();
        chat->fillWithLog(write(QString::fromLatin1(c.name), c.data));
        EXPECT_EQ(chat->uniqueId(), ownId);
        EXPECT_TRUE(chat->subject().isEmpty());
        EXPECT_EQ(chat->date(), created);
        EXPECT_FALSE(chat->logFile());
    }
    auto *chat = insert<WCMKCoreChat>(QStringLiteral("Chat"));
    const QString id = chat->uniqueId();
    chat->fillWithLog(
        write(QStringLiteral("notes.txt"), transcript(QStringLiteral("AIM"), { { "a", 0 } }, {})));
    EXPECT_EQ(chat->uniqueId(), id);
}

// The people of a chat cannot be read: the user is told, the filling stops
// there and what was filled before stays.
TEST_F(ChatTranscript, UnreadablePersonsAreToldAndStopTheFilling)
{
    contacts->contacts.insert(
        QStringLiteral("B:ABPerson"), { QStringLiteral("Bob"), {}, { QStringLiteral("bobby") } });
    const QString path = write(QStringLiteral("Bob.ichat"),
        transcript(QStringLiteral("AIM"), { { "bobby", 0 }, { "bobby", 120 } }, {}));
    auto *chat = insert<WCMKCoreChat>(QStringLiteral("Chat"));
    dropStoreTables("DROP TABLE \"t_Person\"");
    const QStringList alerts = alertsOf([&] { chat->fillWithLog(path); });
    EXPECT_EQ(alerts.size(), 1);
    EXPECT_EQ(chat->subject(), QStringLiteral("Bob"));
    EXPECT_DOUBLE_EQ(chat->duration(), 120);
    EXPECT_FALSE(chat->sender());
    EXPECT_TRUE(chat->recipients().isEmpty());
}

// A transcript that does not decode is logged by the store's chat; the
// property-list chat logs only the sequential form's failure.
TEST_F(ChatTranscript, UndecodableTranscriptsAreLoggedAsEachRecordSays)
{
    const QString keyed = write(QStringLiteral("broken.ichat"), QByteArray("not an archive"));
    const QString sequential = write(QStringLiteral("broken.chat"), QByteArray("not an archive"));
    {
        LogCapture log;
        insert<WCMKCoreChat>(QStringLiteral("Chat"))->fillWithLog(keyed);
        ASSERT_EQ(log.lines().size(), 1) << log.lines().join(u'\n').toStdString();
        EXPECT_TRUE(log.lines().first().contains(
            QStringLiteral("WCMKCoreChat,fillWithLog: An error occured while dearchiving  - ")));
        EXPECT_TRUE(log.lines().first().endsWith(QStringLiteral(". This exception was catched")));
    }
    {
        LogCapture log;
        WCMKChat chat;
        chat.fillWithLog(keyed);
        EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join(u'\n').toStdString();
        chat.fillWithLog(sequential);
        ASSERT_EQ(log.lines().size(), 1);
        EXPECT_TRUE(log.lines().first().contains(QStringLiteral("An error occured wil dearchiving  ")));
        EXPECT_FALSE(chat.dictionaryRepresentation().contains(kWCMKSubjectProperty));
    }
}

// An archive that decodes but holds no transcript of a known service, in
// either form, is passed over without a log line by both records; a file
// that is not there cannot be read and is logged by the store's chat.
TEST_F(ChatTranscript, ArchivesWithoutATranscriptAreNotLogged)
{
    const struct
    {
        const char *name;
        QByteArray data;
    } cases[] = {
        { "string", platform::KeyedArchiver::archivedDataWithRootObject(QStringLiteral("AIM")) },
        { "empty", platform::KeyedArchiver::archivedDataWithRootObject(QVariantList {}) },
        { "service", transcript(QStringLiteral("IRC"), { { "a", 0 } }, {}) },
    };
    for (const auto &c : cases) {
        for (const char *suffix : { ".ichat", ".chat" }) {
            const QString name = QString::fromLatin1(c.name) + QLatin1String(suffix);
            SCOPED_TRACE(name.toStdString());
            const QString path = write(name, c.data);
            LogCapture log;
            auto *chat = insert<WCMKCoreChat>(QStringLiteral("Chat"));
            chat->fillWithLog(path);
            WCMKChat listed;
            listed.fillWithLog(path);
            EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join(u'\n').toStdString();
            EXPECT_TRUE(chat->subject().isEmpty());
            EXPECT_FALSE(listed.dictionaryRepresentation().contains(kWCMKSubjectProperty));
        }
    }
    LogCapture log;
    insert<WCMKCoreChat>(QStringLiteral("Chat"))->fillWithLog(dir.filePath(QStringLiteral("gone.ichat")));
    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_TRUE(log.lines().first().contains(QStringLiteral("An error occured while dearchiving")));
}

TEST(ChatTranscriptDecoding, EveryRefusalGivesAReason)
{
    // Archives that decode but are no transcript: another root, an empty
    // list, a service the messaging application never wrote; and data that
    // is no archive at all.
    using Refusal = WCMKChatTranscript::Refusal;
    const struct
    {
        QByteArray data;
        Refusal refusal;
    } inputs[] = {
        { platform::KeyedArchiver::archivedDataWithRootObject(QStringLiteral("AIM")), Refusal::NotATranscript },
        { platform::KeyedArchiver::archivedDataWithRootObject(QVariantList {}), Refusal::NotATranscript },
        { transcript(QStringLiteral("ICQ"), { { "bobby", 0 } }, {}), Refusal::NotATranscript },
        { QByteArray("not an archive"), Refusal::Unreadable },
    };
    for (const auto &input : inputs) {
        QString error = QStringLiteral("stale");
        Refusal refusal = Refusal::None;
        EXPECT_FALSE(WCMKChatTranscript::decode(input.data, &error, &refusal));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_NE(error, QStringLiteral("stale"));
        EXPECT_EQ(refusal, input.refusal);
    }
    QString error = QStringLiteral("stale");
    EXPECT_TRUE(
        WCMKChatTranscript::decode(transcript(QStringLiteral("AIM"), { { "bobby", 0 } }, {}), &error));
}

TEST_F(ChatTranscript, FillsAPropertyListChat)
{
    contacts->contacts.insert(
        QStringLiteral("A:ABPerson"), { QStringLiteral("Ann"), {}, { QStringLiteral("ann") } });
    const QString path = write(QStringLiteral("Ann on 2024.chat.ichat"),
        transcript(QStringLiteral("AIM"), { { "ANN", 0 }, { "me", 90 } }, { QStringLiteral("ann") }));
    WCMKChat chat;
    const QString id = chat.uniqueId();
    chat.fillWithLog(path);
    EXPECT_EQ(chat.uniqueId(), id);
    EXPECT_EQ(chat.date(), t0);
    EXPECT_EQ(chat.valueForProperty(kWCMKDurationProperty).toDouble(), 90.0);
    EXPECT_EQ(chat.valueForProperty(kWCMKRelatedPeopleProperty).toStringList(),
        QStringList { QStringLiteral("A:ABPerson") });
    EXPECT_EQ(chat.valueForProperty(kWCMKSubjectProperty).toString(), QStringLiteral("Ann on 2024"));
    EXPECT_EQ(chat.valueForProperty(kWCMKChatLogFilePathProperty).toString(), path);
    EXPECT_TRUE(chat.isOpenable());
    EXPECT_EQ(chat.valueForProperty(kWCMKDirectionProperty).toInt(), 0);

    // The user wrote first (the direction stays incoming), and the last
    // message is dated before the first: the chat starts at the earlier
    // date, for a positive duration.
    contacts->contacts.insert(
        QStringLiteral("ME:ABPerson"), { QStringLiteral("Me"), {}, { QStringLiteral("myself") } });
    contacts->me = QStringLiteral("ME:ABPerson");
    WCMKChat mine;
    mine.fillWithLog(write(QStringLiteral("mine.chat"),
        transcript(QStringLiteral("AIM"), { { "myself", 0 }, { "ann", 30 }, { "myself", -600 } }, {})));
    EXPECT_EQ(mine.valueForProperty(kWCMKDirectionProperty).toInt(), 0);
    EXPECT_EQ(mine.date(), t0.addSecs(-600));
    EXPECT_EQ(mine.valueForProperty(kWCMKDurationProperty).toDouble(), 600.0);
    EXPECT_EQ(mine.valueForProperty(kWCMKRelatedPeopleProperty).toStringList(),
        (QStringList { QStringLiteral("ME:ABPerson"), QStringLiteral("A:ABPerson") }));
    EXPECT_EQ(mine.valueForProperty(kWCMKSubjectProperty).toString(), QStringLiteral("mine"));

    // A contact that two of the screen names belong to is one related person.
    contacts->contacts.insert(
        QStringLiteral("B:ABPerson"), { QStringLiteral("Bea"), {}, { QStringLiteral("bea"), QStringLiteral("bea.work") } });
    WCMKChat both;
    both.fillWithLog(write(QStringLiteral("both.ichat"),
        transcript(QStringLiteral("AIM"), { { "bea", 0 }, { "ann", 10 }, { "bea.work", 20 } }, {})));
    EXPECT_EQ(both.valueForProperty(kWCMKRelatedPeopleProperty).toStringList(),
        (QStringList { QStringLiteral("B:ABPerson"), QStringLiteral("A:ABPerson") }));

    // Another service, an unknown screen name, a file of another kind.
    WCMKChat jabber;
    jabber.fillWithLog(
        write(QStringLiteral("j.ichat"), transcript(QStringLiteral("Jabber"), { { "ann", 0 } }, {})));
    EXPECT_FALSE(jabber.dictionaryRepresentation().contains(kWCMKSubjectProperty));
    WCMKChat ghost;
    ghost.fillWithLog(
        write(QStringLiteral("g.ichat"), transcript(QStringLiteral("AIM"), { { "ghost", 0 } }, {})));
    EXPECT_EQ(ghost.valueForProperty(kWCMKRelatedPeopleProperty).toStringList(),
        QStringList { kWCMKOthersUniqueId });
    WCMKChat text;
    text.fillWithLog(
        write(QStringLiteral("notes.txt"), transcript(QStringLiteral("AIM"), { { "ann", 0 } }, {})));
    EXPECT_FALSE(text.dictionaryRepresentation().contains(kWCMKChatLogFilePathProperty));
}

} // namespace
