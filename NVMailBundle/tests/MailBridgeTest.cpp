// The mail bridge on a private session bus: requests from the main program's
// name reach the SMTP server, the trash and the keywords; anyone else's do not.

#include "NVMailAccount.h"
#include "NVMailBridgeService.h"
#include "NVMailCore106.h"

#include "WexaEmailKit/tests/ScriptedSmtpServer.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ipc/DistributedNotificationCenter.h"
#include "platform/ipc/MailBridgeProtocol.h"
#include "platform/mail/MaildirKeywords.h"
#include "platform/mail/tests/MaildirFixture.h"
#include "platform/testmain/LogCapture.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDirIterator>
#include <QSignalSpy>
#include <QTest>
#include <QUuid>

namespace {

// How long the bridge may take to answer, a bound for a failing test only:
// a loaded machine can be slow.
constexpr int kAnswerMs = 30000;

QByteArray message(const QString &id, const QString &from = QStringLiteral("me@example.com"),
                   const QByteArray &subject = "Hello")
{
    return "From: Me <" + from.toUtf8() + ">\r\nTo: You <you@example.org>\r\nCc: third@example.net\r\nSubject: "
        + subject + "\r\nMessage-ID: <" + id.toUtf8()
        + ">\r\nDate: Sun, 13 Dec 2026 21:00:00 +0100\r\nMIME-Version: 1.0\r\nContent-Type: text/plain; "
          "charset=utf-8\r\n\r\nFirst line\r\n.leading dot\r\n\r\nLast line\r\n";
}

QStringList filesUnder(const QString &folder)
{
    QStringList out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!path.endsWith(QLatin1String("dovecot-keywords")))
            out.append(QDir(folder).relativeFilePath(path));
    }
    out.sort();
    return out;
}

// Stands for the desktop's notification service.
class FakeNotifications : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    QStringList texts;
public Q_SLOTS:
    uint Notify(const QString &, uint, const QString &, const QString &summary, const QString &body,
                const QStringList &, const QVariantMap &, int)
    {
        texts.append(summary + QLatin1Char('\n') + body);
        return uint(texts.size());
    }
};

class MailBridgeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!QDBusConnection::sessionBus().isConnected())
            GTEST_SKIP() << "no session bus";
        const QString unique = QUuid::createUuid().toString(QUuid::Id128);
        settings.mainServiceName = QStringLiteral("com.norvale.PelmoraTest.p") + unique;
        settings.notificationsService = QStringLiteral("com.norvale.PelmoraTest.n") + unique;
        settings.maildirRoots = {maildir.path(QStringLiteral("Maildir"))};
        settings.smtpStepTimeoutMs = 5000;
        settings.playSound = [this](const QString &name) {
            sounds.append(name);
            return true;
        };
        // The main program is played by this very process.
        settings.mainExecutable = QCoreApplication::applicationFilePath();
        QFile ca(QStringLiteral(":/nvsmtp/ca.pem"));
        ASSERT_TRUE(ca.open(QIODevice::ReadOnly));
        settings.extraCaCertificates = QSslCertificate::fromData(ca.readAll());

        main = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("main") + unique);
        stranger = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("stranger") + unique);
        ASSERT_TRUE(main.registerService(settings.mainServiceName));
        ASSERT_TRUE(main.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &notifications,
                                        QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(main.registerService(settings.notificationsService));

        inbox = maildir.makeMaildir(QStringLiteral("Maildir"));
        maildir.makeMaildir(QStringLiteral("Maildir/.Work"));
        core = std::make_unique<NVMailCore106>(settings);
        core->setPasswordProvider([](const NVMailAccount &, QObject *, std::function<void(const QString &)> done) {
            done(QStringLiteral("secret"));
        });
    }

    void TearDown() override
    {
        core.reset();
        main.unregisterObject(QStringLiteral("/org/freedesktop/Notifications"));
        QDBusConnection::disconnectFromBus(main.name());
        QDBusConnection::disconnectFromBus(stranger.name());
        platform::UserDefaults::standardUserDefaults().removeObjectForKey(QString::fromLatin1(NVMailAccount::accountsKey));
    }

    void useServer(const ScriptedSmtpServer &server)
    {
        platform::UserDefaults::standardUserDefaults().setObject(
            QVariantList{QVariantMap{{QStringLiteral("address"), QStringLiteral("me@example.com")},
                                     {QStringLiteral("host"), QStringLiteral("127.0.0.1")},
                                     {QStringLiteral("port"), server.serverPort()},
                                     {QStringLiteral("tls"), true},
                                     {QStringLiteral("login"), QStringLiteral("me")},
                                     {QStringLiteral("maildir"), inbox},
                                     {QStringLiteral("default"), true}}},
            QString::fromLatin1(NVMailAccount::accountsKey));
    }

    // The files of the account's Sent folder's cur/, and the content of the
    // one there (empty when there is not exactly one).
    QStringList sentFiles() const { return QDir(inbox + QStringLiteral("/.Sent/cur")).entryList(QDir::Files); }
    QByteArray onlySentCopy() const
    {
        const QStringList sent = sentFiles();
        QFile copy(inbox + QStringLiteral("/.Sent/cur/") + sent.value(0));
        return sent.size() == 1 && copy.open(QIODevice::ReadOnly) ? copy.readAll() : QByteArray();
    }

    // A server that offers STARTTLS, as the account asks, made the account's.
    std::unique_ptr<ScriptedSmtpServer> startTlsServer()
    {
        SmtpScript script;
        script.offerStartTls = true;
        auto server = std::make_unique<ScriptedSmtpServer>(QStringLiteral(":/nvsmtp"), script);
        useServer(*server);
        return server;
    }

    // Posts as the main program (or as a stranger) on the session bus.
    void post(const QString &name, const QVariantMap &info, bool asMain = true)
    {
        platform::DistributedNotificationCenter(asMain ? main : stranger).postNotification(name, info);
    }

    // Waits until the bridge has handled what the main program posted
    // before: a marker colour request on a message of its own, posted last.
    void settle()
    {
        static int round = 0;
        const QString id = QStringLiteral("marker-%1@test").arg(++round);
        const QString file = maildir.deliver(QStringLiteral("Maildir/.Work"), QStringLiteral("m%1").arg(round),
                                             message(id));
        post(QStringLiteral("NVColorMessagesNotification"),
             {{QStringLiteral("colorToApply"), QStringLiteral("#010203")}, {QStringLiteral("messageIDs"), QStringList{id}}});
        EXPECT_TRUE(QTest::qWaitFor([&] { return !QFile::exists(file); }, kAnswerMs)) << "the bridge did not answer";
        QFile::remove(file + QStringLiteral(":2,a"));
        for (const QString &name : QDir(QFileInfo(file).absolutePath()).entryList(QDir::Files))
            QFile::remove(QFileInfo(file).absolutePath() + QLatin1Char('/') + name);
    }

    // Waits until the bridge has turned down `count` requests of the
    // stranger in all. They travel on a connection of their own, so a marker
    // the main program posts after them may well be answered first.
    ::testing::AssertionResult strangerTurnedDown(int count) const
    {
        const auto turnedDown = [this] {
            return LogCapture::lines().filter(QStringLiteral("ignored")).filter(stranger.baseService()).size();
        };
        if (QTest::qWaitFor([&] { return turnedDown() >= count; }, kAnswerMs))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the bridge turned down " << turnedDown() << " of " << count;
    }

    LogCapture log;
    MaildirFixture maildir;
    QString inbox;
    NVMailSettings settings;
    QStringList sounds; // the sounds the bridge played, in order
    QDBusConnection main{QString()};
    QDBusConnection stranger{QString()};
    FakeNotifications notifications;
    std::unique_ptr<NVMailCore106> core;
};

// The bridge as its main() starts it, on the program's shared session bus
// connection; the main program posts a burst of messages to send before the
// bridge's event loop has first run. They are taken in the order posted: with
// no account set up each is answered at once, as not sent, in that order. A
// suite of its own, first of the program, so that the shared connection is as
// fresh as a starting bridge's. The order is broken only on some runs, more
// often on a loaded machine.
using MailBridgeStart = MailBridgeTest;

TEST_F(MailBridgeStart, RequestsPostedAsItStartsAreTakenInTheirOrder)
{
    // Each message's step, read back from its Message-ID.
    QList<int> answered;
    QObject::connect(core.get(), &NVMailCore106::delivered, [&](int result, const QString &id, const QString &) {
        EXPECT_EQ(result, int(NVMailCore106::Failed));
        answered.append(id.section(QLatin1Char('@'), 0, 0).toInt());
    });
    QList<int> posted;
    constexpr int count = 500;
    for (int step = 0; step < count; ++step) {
        posted.append(step);
        post(QStringLiteral("NVSendMessageNotification"),
             {{QStringLiteral("message"), message(QStringLiteral("%1@burst").arg(step))}});
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered.size() >= count; }, 60000)) << answered.size() << " answered";
    EXPECT_EQ(answered, posted);
}

TEST_F(MailBridgeTest, SendGoesOutOverStartTlsIntactWithACopyInSent)
{
    const std::unique_ptr<ScriptedSmtpServer> started = startTlsServer();
    const ScriptedSmtpServer &server = *started;
    QSignalSpy delivered(core.get(), &NVMailCore106::delivered);
    const QByteArray data = message(QStringLiteral("one@test"));
    post(QStringLiteral("NVSendMessageNotification"),
         {{QStringLiteral("message"), data}, {QStringLiteral("showMessageWindow"), false}, {QStringLiteral("messageType"), 0}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return delivered.size() == 1; }, 10000));
    EXPECT_EQ(delivered.first().at(0).toInt(), int(NVMailCore106::Sent)) << delivered.first().at(2).toString().toStdString();
    ASSERT_EQ(server.messages().size(), 1);
    EXPECT_EQ(server.messages().first(), data);
    for (const SmtpCommand &command : server.commands()) {
        if (command.line.startsWith("AUTH") || command.line.startsWith("MAIL")) {
            EXPECT_TRUE(command.overTls) << command.line.toStdString();
        }
    }
    EXPECT_EQ(server.commandsStartingWith("RCPT").size(), 2);
    const QStringList sent = sentFiles();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_TRUE(sent.first().endsWith(QStringLiteral(":2,S")));
    EXPECT_EQ(onlySentCopy(), data);
    EXPECT_TRUE(notifications.texts.isEmpty());
    // The desktop's "sent" sound marks it.
    EXPECT_EQ(sounds, QStringList{QStringLiteral("message-sent-email")});
}

// The blind copies a message names in its Bcc header (folded over two
// lines here) are sent to, and neither the server nor the Sent copy sees
// the header.
TEST_F(MailBridgeTest, BlindCopiesGoIntoTheEnvelopeOnly)
{
    const std::unique_ptr<ScriptedSmtpServer> started = startTlsServer();
    const ScriptedSmtpServer &server = *started;
    QSignalSpy delivered(core.get(), &NVMailCore106::delivered);
    const QByteArray plain = message(QStringLiteral("blind@test"));
    QByteArray data = plain;
    data.insert(data.indexOf("Subject:"), "Bcc: Hidden <hidden@example.org>,\r\n other@example.org\r\n");
    post(QStringLiteral("NVSendMessageNotification"), {{QStringLiteral("message"), data}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return delivered.size() == 1; }, 10000));
    EXPECT_EQ(delivered.first().at(0).toInt(), int(NVMailCore106::Sent)) << delivered.first().at(2).toString().toStdString();
    const QStringList recipients = server.commandsStartingWith("RCPT");
    EXPECT_EQ(recipients.size(), 4) << recipients.join(u'|').toStdString();
    EXPECT_EQ(recipients.filter(QStringLiteral("hidden@example.org")).size(), 1);
    EXPECT_EQ(recipients.filter(QStringLiteral("other@example.org")).size(), 1);
    ASSERT_EQ(server.messages().size(), 1);
    EXPECT_EQ(server.messages().first(), plain);
    EXPECT_EQ(onlySentCopy(), plain);
}

TEST_F(MailBridgeTest, ASendRequestWithoutItsMessageIsOnlyLogged)
{
    QSignalSpy delivered(core.get(), &NVMailCore106::delivered);
    post(QStringLiteral("NVSendMessageNotification"), {{QStringLiteral("showMessageWindow"), false}});
    settle();
    EXPECT_TRUE(log.contains(QStringLiteral("the notification does not contain any message!")));
    EXPECT_TRUE(delivered.isEmpty()) << "nothing was queued";
    EXPECT_TRUE(notifications.texts.isEmpty()) << "nothing is told to the user";
}

// Data that is no message at all cannot go: the request is answered as not
// sent and the user is told, rather than dropped unseen; the server sees
// nothing and the next request still goes.
TEST_F(MailBridgeTest, AMessageThatCannotBeReadIsToldAsNotSent)
{
    const std::unique_ptr<ScriptedSmtpServer> started = startTlsServer();
    const ScriptedSmtpServer &server = *started;
    QSignalSpy delivered(core.get(), &NVMailCore106::delivered);
    post(QStringLiteral("NVSendMessageNotification"), {{QStringLiteral("message"), QByteArray()}});
    post(QStringLiteral("NVSendMessageNotification"), {{QStringLiteral("message"), message(QStringLiteral("after@test"))}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return delivered.size() == 2; }, 10000));
    EXPECT_EQ(delivered.at(0).at(0).toInt(), int(NVMailCore106::Failed));
    EXPECT_EQ(delivered.at(1).at(0).toInt(), int(NVMailCore106::Sent)) << delivered.at(1).at(2).toString().toStdString();
    ASSERT_EQ(server.messages().size(), 1);
    EXPECT_TRUE(server.messages().first().contains("Message-ID: <after@test>"));
    EXPECT_EQ(sounds, QStringList{QStringLiteral("message-sent-email")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return notifications.texts.size() == 1; }, 5000));
    EXPECT_EQ(notifications.texts.first(),
              QStringLiteral("An error occured while sending a message!\nThe message with subject: \"No Subject\"\n"
                             "recipients: \n\ncould not be sent for an unknown reason! Please check you are connected "
                             "to the network and retry!"))
        << notifications.texts.first().toStdString();
}

TEST_F(MailBridgeTest, RefusedLoginGivesOneAndTellsTheUserAndOrderIsKept)
{
    SmtpScript script;
    script.offerStartTls = true;
    ScriptedSmtpServer server(QStringLiteral(":/nvsmtp"), script);
    useServer(server);
    QSignalSpy delivered(core.get(), &NVMailCore106::delivered);
    core->sendMessage(message(QStringLiteral("first@test"), QStringLiteral("me@example.com"), "First"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return delivered.size() == 1; }, 10000));
    server.script().authReply = 535;
    core->sendMessage(message(QStringLiteral("second@test"), QStringLiteral("me@example.com"), "Second"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return delivered.size() == 2; }, 10000));
    server.script().authReply = 235;
    // Queued together: they leave one at a time, in order.
    core->sendMessage(message(QStringLiteral("third@test"), QStringLiteral("other@example.com"), "Third"));
    core->sendMessage(message(QStringLiteral("fourth@test"), QStringLiteral("me@example.com"), "Fourth"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return delivered.size() == 4; }, 10000));

    QStringList ids;
    QList<int> results;
    for (const auto &call : delivered) {
        results.append(call.at(0).toInt());
        ids.append(call.at(1).toString());
    }
    EXPECT_EQ(ids, (QStringList{"first@test", "second@test", "third@test", "fourth@test"}));
    EXPECT_EQ(results, (QList<int>{5, 1, 5, 5}));
    // One "sent" sound per message sent, none for the refused one.
    EXPECT_EQ(sounds.size(), 3);
    ASSERT_EQ(server.messages().size(), 3);
    EXPECT_TRUE(server.messages().at(1).contains("Subject: Third"));
    // The third went through the default account for another sender: it
    // is kept in no account's sent messages.
    QStringList kept;
    for (const QString &name : QDir(inbox + QStringLiteral("/.Sent/cur")).entryList(QDir::Files)) {
        QFile copy(inbox + QStringLiteral("/.Sent/cur/") + name);
        if (copy.open(QIODevice::ReadOnly))
            kept << QString::fromLatin1(copy.readAll().contains("Subject: Third") ? "Third" : "other");
    }
    EXPECT_EQ(kept.size(), 2);
    EXPECT_FALSE(kept.contains(QStringLiteral("Third")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return notifications.texts.size() == 1; }, 5000));
    // The user is told which message did not go, to whom (its To
    // recipients, not the copies), and why.
    EXPECT_EQ(notifications.texts.first(),
              QStringLiteral("An error occured while sending a message!\nThe message with subject: \"Second\"\nrecipients: "
                             "you@example.org\n\ncould not be sent because authentication with "
                             "Outgoing Mail Server (SMTP) failed. You should send an email with Mail to authenticate and "
                             "save the password in Keychain, or check the server is working."))
        << notifications.texts.first().toStdString();
}

TEST_F(MailBridgeTest, TrashMovesExactlyTheMatchingFilesAndDeletesNone)
{
    maildir.deliver(QStringLiteral("Maildir"), QStringLiteral("1.a.host"), message(QStringLiteral("keep@test")));
    maildir.deliver(QStringLiteral("Maildir"), QStringLiteral("2.b.host"), message(QStringLiteral("gone@test")));
    maildir.deliver(QStringLiteral("Maildir/.Work"), QStringLiteral("3.c.host"), message(QStringLiteral("gone@test")));
    maildir.deliver(QStringLiteral("Maildir/.Work"), QStringLiteral("4.d.host"), message(QStringLiteral("also@test")));
    const int before = filesUnder(inbox).size();
    post(QStringLiteral("NVTrashMessagesNotification"),
         {{QStringLiteral("messageIDs"), QStringList{"<gone@test>", "also@test", "unknown@test"}},
          {QStringLiteral("moveToTrash"), true}});
    settle();
    const QStringList after = filesUnder(inbox);
    EXPECT_EQ(after.size(), before);
    EXPECT_TRUE(after.contains(QStringLiteral("new/1.a.host")));
    QStringList trashed = after.filter(QStringLiteral(".Trash/cur/"));
    ASSERT_EQ(trashed.size(), 3) << after.join(' ').toStdString();
    for (const QString &file : trashed)
        EXPECT_TRUE(file.section(QStringLiteral(":2,"), 1).contains(QLatin1Char('T'))) << file.toStdString();
}

TEST_F(MailBridgeTest, ColoursSetReplaceAndClear)
{
    const QString file = maildir.write(QStringLiteral("Maildir/cur/5.e.host:2,S"), message(QStringLiteral("col@test")));
    const QString folder = QFileInfo(file).absolutePath();
    auto current = [&] {
        const QStringList names = QDir(folder).entryList(QDir::Files);
        EXPECT_EQ(names.size(), 1);
        return folder + QLatin1Char('/') + names.value(0);
    };
    struct Case {
        QVariant colour;
        QStringList keywords;
    };
    const Case cases[] = {
        {QStringLiteral("#FF0000"), {QStringLiteral("$PelmoraColor_FF0000")}},
        {QStringLiteral("00ff80"), {QStringLiteral("$PelmoraColor_00FF80")}},
        {QStringLiteral("#000000"), {}},
        {QStringLiteral("#3366CC"), {QStringLiteral("$PelmoraColor_3366CC")}},
        {QStringLiteral("#12345"), {}},
        {QStringLiteral("#AABBCC"), {QStringLiteral("$PelmoraColor_AABBCC")}},
        {QVariant(), {}},
    };
    for (const Case &c : cases) {
        QVariantMap info{{QStringLiteral("messageIDs"), QStringList{QStringLiteral("col@test")}}};
        if (c.colour.isValid())
            info.insert(QStringLiteral("colorToApply"), c.colour);
        post(QStringLiteral("NVColorMessagesNotification"), info);
        settle();
        const QString path = current();
        EXPECT_EQ(platform::MaildirKeywords::keywordsOfFile(path), c.keywords) << c.colour.toString().toStdString();
        EXPECT_TRUE(path.section(QStringLiteral(":2,"), 1).contains(QLatin1Char('S'))) << "the seen flag stays";
    }
}

TEST_F(MailBridgeTest, AnotherSenderIsIgnored)
{
    const QString file = maildir.deliver(QStringLiteral("Maildir"), QStringLiteral("6.f.host"), message(QStringLiteral("x@test")));
    post(QStringLiteral("NVTrashMessagesNotification"), {{QStringLiteral("messageIDs"), QStringList{"x@test"}}}, false);
    post(QStringLiteral("NVColorMessagesNotification"),
         {{QStringLiteral("colorToApply"), QStringLiteral("#FF0000")}, {QStringLiteral("messageIDs"), QStringList{"x@test"}}},
         false);
    ASSERT_TRUE(strangerTurnedDown(2));
    EXPECT_TRUE(QFile::exists(file));
    // The stranger's own marker is not acted upon either.
    const QString marker = maildir.deliver(QStringLiteral("Maildir"), QStringLiteral("7.g.host"), message(QStringLiteral("y@test")));
    post(QStringLiteral("NVColorMessagesNotification"),
         {{QStringLiteral("colorToApply"), QStringLiteral("#FF0000")}, {QStringLiteral("messageIDs"), QStringList{"y@test"}}},
         false);
    ASSERT_TRUE(strangerTurnedDown(3));
    EXPECT_TRUE(QFile::exists(marker));
}

TEST_F(MailBridgeTest, AnOwnerOfTheNameRunningAnotherProgramIsIgnored)
{
    // Whoever took the main program's name first: the right user, the right
    // name, another executable.
    NVMailSettings impostor = settings;
    impostor.mainExecutable = QStringLiteral("/bin/sh");
    core = std::make_unique<NVMailCore106>(impostor);
    const QString file = maildir.deliver(QStringLiteral("Maildir"), QStringLiteral("8.h.host"), message(QStringLiteral("z@test")));
    LogCapture log;
    post(QStringLiteral("NVTrashMessagesNotification"), {{QStringLiteral("messageIDs"), QStringList{"z@test"}}});
    EXPECT_TRUE(QTest::qWaitFor([&] { return log.contains(QStringLiteral("ignored NVTrashMessagesNotification")); }, 5000));
    EXPECT_TRUE(QFile::exists(file));

    // The same request from the program itself is acted upon (the control).
    core = std::make_unique<NVMailCore106>(settings);
    post(QStringLiteral("NVTrashMessagesNotification"), {{QStringLiteral("messageIDs"), QStringList{"z@test"}}});
    EXPECT_TRUE(QTest::qWaitFor([&] { return !QFile::exists(file); }, 5000));
}

} // namespace

#include "MailBridgeTest.moc"

TEST(MailBridgeService, AnswersItsVersionUnderItsName)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        GTEST_SKIP() << "no session bus";
    if (bus.interface()->isServiceRegistered(QString::fromLatin1(platform::mailbridge::serviceName)).value())
        GTEST_SKIP() << "a mail bridge already runs on this bus";
    auto service = std::make_unique<NVMailBridgeService>(bus);
    ASSERT_TRUE(service->claim());
    NVMailBridgeService second(bus);
    EXPECT_FALSE(second.claim()) << "one bridge per session";

    // Asked as the main program asks, from a connection of its own.
    QDBusConnection caller = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("bridgeCaller"));
    const QDBusMessage call = QDBusMessage::createMethodCall(
        QString::fromLatin1(platform::mailbridge::serviceName), QString::fromLatin1(platform::mailbridge::objectPath),
        QString::fromLatin1(platform::mailbridge::interfaceName), QStringLiteral("Version"));
    QDBusPendingCall pending = caller.asyncCall(call, 5000);
    QDBusPendingCallWatcher watcher(pending);
    QSignalSpy done(&watcher, &QDBusPendingCallWatcher::finished);
    ASSERT_TRUE(done.wait(5000));
    const QDBusMessage answer = pending.reply();
    ASSERT_EQ(answer.type(), QDBusMessage::ReplyMessage) << answer.errorMessage().toStdString();
    EXPECT_FALSE(answer.arguments().value(0).toString().isEmpty());

    service.reset();
    EXPECT_FALSE(bus.interface()->isServiceRegistered(QString::fromLatin1(platform::mailbridge::serviceName)).value())
        << "the name goes with the bridge";
    QDBusConnection::disconnectFromBus(QStringLiteral("bridgeCaller"));
}

// The reason follows the result; a message without subject is named "No Subject".
TEST(MailBridgeFailureText, TheReasonFollowsTheResult)
{
    const struct
    {
        int result;
        QString subject;
        QString expected;
    } cases[] = {
        {NVMailCore106::Failed, QStringLiteral("Hello"),
         QStringLiteral("The message with subject: \"Hello\"\nrecipients: a@x.org, b@y.org\n\ncould not be sent for an unknown "
                        "reason! Please check you are connected to the network and retry!")},
        {2, QString(),
         QStringLiteral("The message with subject: \"No Subject\"\nrecipients: a@x.org, b@y.org\n\ncould not be sent for an "
                        "unknown reason! Please check you are connected to the network and retry!")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(NVMailCore106::failureText(c.result, c.subject, {QStringLiteral("a@x.org"), QStringLiteral("b@y.org")}),
                  c.expected)
            << c.result;
}
