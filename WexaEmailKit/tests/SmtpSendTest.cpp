// Sending through SMTP against a scripted server on the loopback address.

#include "ScriptedSmtpServer.h"

#include "WCMKConstants.h"
#include "WCMKEmail.h"
#include "WEMKSendEmail.h"
#include "WEMKSendEmailWithSMTPController.h"
#include "WexaEmailKit.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/mail/MailMessage.h"
#include "platform/mail/SmtpClient.h"
#include "platform/testmain/LogCapture.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace {

const QString kFixtures = QStringLiteral(":/smtp");

// The test CA, and the CA of a certificate for another host name.
QList<QSslCertificate> testCa()
{
    QList<QSslCertificate> out;
    for (const char *name : {"/ca.pem", "/othername-ca.pem"}) {
        QFile f(kFixtures + QLatin1String(name));
        f.open(QIODevice::ReadOnly);
        out += QSslCertificate::fromData(f.readAll());
    }
    return out;
}

struct Recorder : WEMKSendEmailDelegateProtocol
{
    QStringList calls;
    QList<WEMKError> errors;
    QStringList subjects;
    void messageServerWillSendEmail(WEMKSendEmailController *, const WCMKEmail &email) override
    {
        calls << QStringLiteral("will");
        subjects << email.valueForProperty(kWCMKEmailTitleProperty).toString();
    }
    void messageServerDidSendEmail(WEMKSendEmailController *, const WCMKEmail &) override { calls << QStringLiteral("did"); }
    void messageServerDidFailWithError(WEMKSendEmailController *, const WEMKError &error) override
    {
        calls << QStringLiteral("fail");
        errors << error;
    }
    bool ended() const { return calls.size() >= 2; }
};

std::shared_ptr<WCMKEmail> email(const QString &subject = QStringLiteral("Hello"))
{
    auto e = std::make_shared<WCMKEmail>();
    e->setValueForProperty(QStringLiteral("me@example.org"), kWCMKEmailSenderProperty);
    e->setValueForProperty(QStringLiteral("Me"), kWCMKEmailSenderNameProperty);
    e->setValueForProperty(subject, kWCMKEmailTitleProperty);
    e->setValueForProperty(QVariantList{QStringLiteral("a@example.org (A)"), QStringLiteral("b@example.org")},
        kWCMKEmailRecipientsProperty);
    e->setValueForProperty(QVariantList{QStringLiteral("c@example.org (C)")}, kWCMKEmailCcProperty);
    e->setValueForProperty(QVariantList{QStringLiteral("d@example.org (D)")}, kWCMKEmailBccProperty);
    e->setValueForProperty(QStringLiteral("Line one\n.line with a dot\n"), kWCMKEmailTextBodyProperty);
    return e;
}

class SmtpSend : public ::testing::Test
{
protected:
    std::unique_ptr<ScriptedSmtpServer> server;
    WEMKSendEmailWithSMTPController controller;
    Recorder recorder;
    // The theme sounds asked for, in order.
    QStringList sounds;

    void serve(SmtpScript script = {})
    {
        sounds.clear();
        controller.setSentSoundPlayer([this](const QString &name) {
            // Heard before the delegate is told that the e-mail went.
            sounds << name + QStringLiteral(" after ") + recorder.calls.join(QLatin1Char(','));
            return true;
        });
        server = std::make_unique<ScriptedSmtpServer>(kFixtures, std::move(script));
        ASSERT_TRUE(server->isListening());
        controller.setSmtp(QStringLiteral("127.0.0.1:%1").arg(server->serverPort()));
        controller.setExtraCaCertificates(testCa());
        controller.setStepTimeout(5000);
        controller.setDelegate(&recorder);
    }
    // One case of a table: a fresh delegate record and server, the flag and the credentials.
    void startCase(SmtpScript script, bool ssl, bool credentials, const QString &password = QStringLiteral("secret"))
    {
        recorder = Recorder{};
        serve(std::move(script));
        controller.setEnableSSL(ssl);
        controller.setLogin(credentials ? QStringLiteral("user") : QString());
        controller.setPassword(credentials ? password : QString());
    }
    void send(std::shared_ptr<WCMKEmail> e = email())
    {
        controller.sendEmail(std::move(e));
        EXPECT_TRUE(QTest::qWaitFor([&] { return recorder.ended(); }, 15000));
        // The server has read what was still on its way (QUIT).
        EXPECT_TRUE(QTest::qWaitFor([&] { return !server || server->endedConnections() == server->connections(); }, 5000));
    }
    QString failure() const { return recorder.errors.isEmpty() ? QString() : recorder.errors.first().failureReason; }
    QString suggestion() const { return recorder.errors.isEmpty() ? QString() : recorder.errors.first().recoverySuggestion; }
};

} // namespace

TEST_F(SmtpSend, PlainSendPutsToCcAndBccInTheEnvelopeOnly)
{
    serve();
    send();
    EXPECT_EQ(recorder.calls, (QStringList{QStringLiteral("will"), QStringLiteral("did")}));
    EXPECT_EQ(server->verbs().mid(0, 7), (QStringList{QStringLiteral("EHLO"), QStringLiteral("MAIL"), QStringLiteral("RCPT"),
                                              QStringLiteral("RCPT"), QStringLiteral("RCPT"), QStringLiteral("RCPT"),
                                              QStringLiteral("DATA")}));
    EXPECT_EQ(server->commandsStartingWith("MAIL"), QStringList{QStringLiteral("MAIL FROM:<me@example.org>")});
    EXPECT_EQ(server->commandsStartingWith("RCPT"),
        (QStringList{QStringLiteral("RCPT TO:<a@example.org>"), QStringLiteral("RCPT TO:<b@example.org>"),
            QStringLiteral("RCPT TO:<c@example.org>"), QStringLiteral("RCPT TO:<d@example.org>")}));
    EXPECT_TRUE(server->commandsStartingWith("STARTTLS").isEmpty());
    EXPECT_TRUE(server->commandsStartingWith("AUTH").isEmpty());
    ASSERT_EQ(server->messages().size(), 1);
    const QByteArray data = server->messages().first();
    EXPECT_FALSE(data.contains("d@example.org"));
    const platform::MailMessage m = platform::MailMessage::fromBytes(data);
    EXPECT_EQ(m.subject(), QStringLiteral("Hello"));
    EXPECT_TRUE(m.bcc().isEmpty());
    EXPECT_EQ(m.cc().size(), 1);
    // Dot-stuffing undone by the server gives the body back.
    EXPECT_TRUE(m.textBody().contains(QStringLiteral("\n.line with a dot"))) << m.textBody().toStdString();
    EXPECT_TRUE(controller.localEmail());
    EXPECT_EQ(sounds, QStringList{QStringLiteral("message-sent-email after will")});
}

TEST_F(SmtpSend, CredentialsGoOnlyOverVerifiedTls)
{
    const struct
    {
        const char *name;
        bool ssl;
        QByteArray mechanisms;
        QByteArray authVerb;
    } cases[] = {
        {"SSL flag, AUTH PLAIN", true, "PLAIN LOGIN", "AUTH PLAIN"},
        {"SSL flag, AUTH LOGIN", true, "LOGIN", "AUTH LOGIN"},
        {"no SSL flag: STARTTLS all the same", false, "PLAIN", "AUTH PLAIN"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SmtpScript script;
        script.offerStartTls = true;
        script.authMechanisms = c.mechanisms;
        startCase(script, c.ssl, true, QStringLiteral("pa ss"));
        send();
        EXPECT_EQ(recorder.calls, (QStringList{QStringLiteral("will"), QStringLiteral("did")})) << failure().toStdString()
                                                                                                  << suggestion().toStdString();
        QStringList verbs = server->verbs();
        ASSERT_GE(verbs.size(), 4);
        EXPECT_EQ(verbs.mid(0, 4), (QStringList{QStringLiteral("EHLO"), QStringLiteral("STARTTLS"), QStringLiteral("EHLO"),
                                       QStringLiteral("AUTH")}));
        bool sawAuth = false;
        bool afterStartTls = false;
        for (const SmtpCommand &command : server->commands()) {
            if (command.line.startsWith("AUTH")) {
                sawAuth = true;
                EXPECT_TRUE(command.line.startsWith(c.authVerb));
            }
            // Everything after STARTTLS (the credentials above all) went over TLS.
            if (afterStartTls) {
                EXPECT_TRUE(command.overTls) << command.line.constData();
            }
            afterStartTls = afterStartTls || command.line == "STARTTLS";
        }
        EXPECT_TRUE(sawAuth);
        if (QByteArray(c.authVerb) == "AUTH PLAIN") {
            const QByteArray token = server->commandsStartingWith("AUTH PLAIN").first().mid(11).toLatin1();
            EXPECT_EQ(QByteArray::fromBase64(token), QByteArray("\0user\0pa ss", 11));
        }
        EXPECT_EQ(server->messages().size(), 1);
    }
}

TEST_F(SmtpSend, NoTlsMeansNoCredentialsAndNoSend)
{
    const struct
    {
        const char *name;
        bool offerStartTls;
        bool rogue;
        bool ssl;
        bool credentials;
        bool otherName = false;
    } cases[] = {
        {"credentials, server without STARTTLS", false, false, false, true},
        {"SSL flag, server without STARTTLS", false, false, true, false},
        {"untrusted certificate", true, true, true, true},
        {"trusted certificate of another host", true, false, true, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SmtpScript script;
        script.offerStartTls = c.offerStartTls;
        script.rogueCertificate = c.rogue;
        script.otherNameCertificate = c.otherName;
        startCase(script, c.ssl, c.credentials);
        send();
        EXPECT_EQ(recorder.calls, (QStringList{QStringLiteral("will"), QStringLiteral("fail")}));
        EXPECT_EQ(failure(), QStringLiteral("SMTP SSL"));
        if (c.otherName) {
            EXPECT_TRUE(suggestion().contains(QStringLiteral("host name"))) << suggestion().toStdString();
        }
        EXPECT_TRUE(server->commandsStartingWith("AUTH").isEmpty());
        EXPECT_TRUE(server->commandsStartingWith("MAIL").isEmpty());
        for (const SmtpCommand &command : server->commands())
            EXPECT_FALSE(command.line.contains("secret"));
        EXPECT_FALSE(controller.localEmail()) << "cleared after a failure";
    }
}

TEST_F(SmtpSend, EachOutcomeKey)
{
    const struct
    {
        const char *name;
        std::function<void(SmtpScript &)> script;
        bool credentials;
        QString reason;
        QString message;
    } cases[] = {
        {"greeting refused", [](SmtpScript &s) { s.greeting = "554 go away"; }, false, QStringLiteral("SMTPConnectError"),
            QStringLiteral("Cannot connect to the server")},
        {"STARTTLS refused", [](SmtpScript &s) { s.offerStartTls = true; s.startTlsReply = 454; }, true,
            QStringLiteral("SMTP SSL"), QStringLiteral("SMTP SSL extension not supported by server")},
        {"login refused", [](SmtpScript &s) { s.offerStartTls = true; s.authReply = 535; }, true, QStringLiteral("SMTP Auth"),
            QStringLiteral("SMTP AUTH extension not supported by server")},
        {"no AUTH offered", [](SmtpScript &s) { s.offerStartTls = true; s.authMechanisms.clear(); }, true,
            QStringLiteral("SMTP Auth"), QStringLiteral("SMTP AUTH extension not supported by server")},
        {"greeting commands refused", [](SmtpScript &s) { s.refuseEhlo = true; s.refuseHelo = true; }, false,
            QStringLiteral("SMTPHeloError"), QStringLiteral("The server does not respond to HELO")},
        {"sender refused", [](SmtpScript &s) { s.mailReply = 550; }, false, QStringLiteral("SMTPSenderRefused"), {}},
        {"every recipient refused",
            [](SmtpScript &s) {
                s.refusedRecipients = {QStringLiteral("a@example.org"), QStringLiteral("b@example.org"),
                    QStringLiteral("c@example.org"), QStringLiteral("d@example.org")};
            },
            false, QStringLiteral("SMTPRecipientsRefused"), QStringLiteral("The server refused every recipient")},
        {"data refused", [](SmtpScript &s) { s.dataReply = 554; }, false, QStringLiteral("SMTPDataError"), {}},
        {"message refused", [](SmtpScript &s) { s.endOfDataReply = 552; }, false, QStringLiteral("SMTPDataError"), {}},
        {"hung up during the send", [](SmtpScript &s) { s.closeAt = "MAIL"; }, false,
            QStringLiteral("SMTPServerDisconnected"), QStringLiteral("The server unexpectedly disconnected.")},
    };
    // Each outcome is the same whether the envelope goes command by command
    // or pipelined.
    for (const bool pipelining : {false, true})
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.name) + (pipelining ? ", pipelined" : ""));
        SmtpScript script;
        c.script(script);
        script.offerPipelining = pipelining;
        startCase(script, false, c.credentials);
        send();
        EXPECT_EQ(recorder.calls, (QStringList{QStringLiteral("will"), QStringLiteral("fail")}));
        ASSERT_EQ(recorder.errors.size(), 1);
        EXPECT_EQ(recorder.errors.first().domain, QStringLiteral("com.norvale.WexEmailKit"));
        EXPECT_EQ(recorder.errors.first().code, 0);
        EXPECT_EQ(failure(), c.reason);
        EXPECT_TRUE(suggestion().startsWith(c.message)) << suggestion().toStdString();
        // A message the server did not take is not marked as sent.
        EXPECT_TRUE(sounds.isEmpty());
    }
}

// A server that cannot be reached at all (the connection refused) is not one
// that refused the greeting: the send fails plainly, saying why, and no sound
// plays.
TEST_F(SmtpSend, ARefusedConnectionCannotSendAndSaysWhy)
{
    quint16 closedPort = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        closedPort = probe.serverPort();
    }
    controller.setSmtp(QStringLiteral("127.0.0.1:%1").arg(closedPort));
    controller.setStepTimeout(5000);
    controller.setDelegate(&recorder);
    controller.setSentSoundPlayer([this](const QString &name) {
        sounds << name;
        return true;
    });
    send();
    EXPECT_EQ(failure(), QStringLiteral("Can't send message using SMTP!"));
    EXPECT_TRUE(suggestion().contains(QStringLiteral("refused"), Qt::CaseInsensitive)) << suggestion().toStdString();
    EXPECT_TRUE(sounds.isEmpty());
}

// A server offering PIPELINING gets MAIL FROM, the recipients and DATA in
// one go and answers them in turn; each answer still counts for its own
// command, and the same message goes out either way.
TEST_F(SmtpSend, PartialRefusalNamesTheRefusedAddresses)
{
    QList<QByteArray> delivered;
    for (const bool pipelining : {false, true}) {
        SCOPED_TRACE(pipelining ? "pipelined" : "command by command");
        SmtpScript script;
        script.refusedRecipients = {QStringLiteral("b@example.org"), QStringLiteral("d@example.org")};
        script.offerPipelining = pipelining;
        startCase(script, false, false);
        send();
        EXPECT_EQ(recorder.calls, (QStringList{QStringLiteral("will"), QStringLiteral("fail")}));
        EXPECT_EQ(failure(), QStringLiteral("SMTPRecipientsRefused"));
        EXPECT_TRUE(suggestion().contains(QStringLiteral("b@example.org, d@example.org"))) << suggestion().toStdString();
        ASSERT_EQ(server->messages().size(), 1) << "the others got the message";
        delivered << server->messages().first();
        QStringList unwaited;
        for (const SmtpCommand &c : server->commands())
            if (c.pipelined)
                unwaited << QString::fromLatin1(c.line.left(4));
        EXPECT_EQ(unwaited, pipelining ? (QStringList{QStringLiteral("RCPT"), QStringLiteral("RCPT"), QStringLiteral("RCPT"),
                                            QStringLiteral("RCPT"), QStringLiteral("DATA")})
                                       : QStringList{});
    }
    ASSERT_EQ(delivered.size(), 2);
    const platform::MailMessage plain = platform::MailMessage::fromBytes(delivered.at(0));
    const platform::MailMessage pipelined = platform::MailMessage::fromBytes(delivered.at(1));
    EXPECT_EQ(pipelined.subject(), plain.subject());
    EXPECT_EQ(pipelined.textBody(), plain.textBody());
    EXPECT_EQ(pipelined.cc(), plain.cc());
    EXPECT_EQ(delivered.at(1).size(), delivered.at(0).size());
}

TEST_F(SmtpSend, HungServerTimesOut)
{
    const struct
    {
        const char *name;
        std::function<void(SmtpScript &)> script;
        QString reason;
    } cases[] = {
        {"no greeting", [](SmtpScript &s) { s.hangBeforeGreeting = true; }, QStringLiteral("SMTPConnectError")},
        {"no answer to DATA", [](SmtpScript &s) { s.hangAt = "DATA"; }, QStringLiteral("UnkwnownError")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SmtpScript script;
        c.script(script);
        startCase(script, false, false);
        controller.setStepTimeout(300);
        QElapsedTimer timer;
        timer.start();
        send();
        EXPECT_LT(timer.elapsed(), 5000);
        EXPECT_EQ(failure(), c.reason);
        EXPECT_TRUE(suggestion().contains(QStringLiteral("did not answer"))) << suggestion().toStdString();
    }
}

TEST_F(SmtpSend, HostileAddressesTravelLiterallyOrNotAtAll)
{
    serve();
    auto e = email();
    e->setValueForProperty(QVariantList{QStringLiteral("a\\b@example.org")}, kWCMKEmailRecipientsProperty);
    e->removeValueForProperty(kWCMKEmailCcProperty);
    e->removeValueForProperty(kWCMKEmailBccProperty);
    send(e);
    EXPECT_EQ(recorder.calls.last(), QStringLiteral("did"));
    EXPECT_EQ(server->commandsStartingWith("RCPT"), QStringList{QStringLiteral("RCPT TO:<a\\b@example.org>")});

    recorder = Recorder{};
    server->clearRecords();
    auto evil = email();
    evil->setValueForProperty(QVariantList{QStringLiteral("x@example.org\");import os;os.system(\"id")},
        kWCMKEmailRecipientsProperty);
    send(evil);
    EXPECT_EQ(failure(), QStringLiteral("SMTPRecipientsRefused"));
    EXPECT_TRUE(suggestion().contains(QStringLiteral("import os")));
    EXPECT_TRUE(server->commandsStartingWith("RCPT").isEmpty());
    EXPECT_TRUE(server->messages().isEmpty());

    recorder = Recorder{};
    auto badSender = email();
    badSender->setValueForProperty(QStringLiteral("me@example.org>\r\nRCPT TO:<x@evil.org"), kWCMKEmailSenderProperty);
    send(badSender);
    EXPECT_EQ(failure(), QStringLiteral("SMTPSenderRefused"));
    EXPECT_TRUE(server->commandsStartingWith("MAIL").isEmpty());
}

// A sender or recipient entry that is there but holds no address is not a
// missing one: the send goes on and is refused for it, before any connection.
TEST_F(SmtpSend, BlankSenderOrRecipientEntriesAreRefusedNotMissing)
{
    serve();
    const struct
    {
        const char *name;
        std::function<void(WCMKEmail &)> change;
        QString failure;
    } cases[] = {
        {"blank sender", [](WCMKEmail &e) { e.setValueForProperty(QStringLiteral("  "), kWCMKEmailSenderProperty); },
            QStringLiteral("SMTPSenderRefused")},
        {"blank recipients only",
            [](WCMKEmail &e) {
                e.setValueForProperty(QVariantList{QStringLiteral(" ")}, kWCMKEmailRecipientsProperty);
                e.setValueForProperty(QVariantList{QString()}, kWCMKEmailCcProperty);
                e.removeValueForProperty(kWCMKEmailBccProperty);
            },
            QStringLiteral("SMTPRecipientsRefused")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        recorder = Recorder{};
        auto e = email();
        c.change(*e);
        const LogCapture log;
        controller.sendEmail(e);
        EXPECT_EQ(recorder.calls, (QStringList{QStringLiteral("will"), QStringLiteral("fail")}));
        EXPECT_EQ(failure(), c.failure);
        EXPECT_TRUE(LogCapture::lines().filter(QStringLiteral("No sender/recipients")).isEmpty());
    }
    EXPECT_EQ(server->connections(), 0);
}

TEST_F(SmtpSend, MissingSenderRecipientsOrServerStartNothing)
{
    serve();
    const struct
    {
        const char *name;
        std::function<void(WCMKEmail &)> change;
        bool noServer;
        const char *logged;
    } cases[] = {
        {"no sender", [](WCMKEmail &e) { e.removeValueForProperty(kWCMKEmailSenderProperty); }, false,
            "[WexaEmailKit] *** No sender/recipients ***"},
        {"no recipients",
            [](WCMKEmail &e) {
                e.removeValueForProperty(kWCMKEmailRecipientsProperty);
                e.removeValueForProperty(kWCMKEmailCcProperty);
                e.removeValueForProperty(kWCMKEmailBccProperty);
            },
            false, "[WexaEmailKit] *** No sender/recipients ***"},
        {"no server", [](WCMKEmail &) {}, true, "[WexaEmailKit] *** No smtp server ***"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        recorder = Recorder{};
        if (c.noServer)
            controller.setSmtp(QString());
        auto e = email();
        c.change(*e);
        const LogCapture log;
        controller.sendEmail(e);
        // Answered before sendEmail returns.
        EXPECT_EQ(recorder.calls, (QStringList{QStringLiteral("will"), QStringLiteral("fail")}));
        EXPECT_EQ(failure(), QStringLiteral("Can't send message using SMTP!"));
        EXPECT_TRUE(suggestion().isEmpty());
        // The one line says which of the three was missing.
        ASSERT_EQ(LogCapture::lines().size(), 1) << LogCapture::lines().join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(LogCapture::lines().first().endsWith(QLatin1String(c.logged))) << LogCapture::lines().first().toStdString();
    }
    // No connection is made within the wait.
    QTest::qWait(50);
    EXPECT_EQ(server->connections(), 0);
}

// A server text that is given but empty is no missing server: the send is
// tried and fails as a connection that could not be made.
TEST_F(SmtpSend, AnEmptyServerTextIsTriedAndCannotConnect)
{
    controller.setDelegate(&recorder);
    for (const QString &text : {QStringLiteral(""), QStringLiteral("  ")}) {
        SCOPED_TRACE(text.toStdString());
        recorder = Recorder{};
        controller.setSmtp(text);
        send();
        EXPECT_EQ(recorder.calls, (QStringList{QStringLiteral("will"), QStringLiteral("fail")}));
        EXPECT_EQ(failure(), QStringLiteral("SMTPConnectError"));
        EXPECT_TRUE(suggestion().startsWith(QStringLiteral("Cannot connect to the server"))) << suggestion().toStdString();
    }
}

TEST_F(SmtpSend, SendsOneAfterAnotherInOrder)
{
    serve();
    controller.sendEmail(email(QStringLiteral("first")));
    controller.sendEmail(email(QStringLiteral("second")));
    EXPECT_EQ(controller.pendingCount(), 2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return recorder.calls.size() >= 4; }, 15000));
    EXPECT_EQ(recorder.calls, (QStringList{QStringLiteral("will"), QStringLiteral("did"), QStringLiteral("will"),
                                  QStringLiteral("did")}));
    EXPECT_EQ(recorder.subjects, (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
    ASSERT_EQ(server->messages().size(), 2);
    EXPECT_EQ(platform::MailMessage::fromBytes(server->messages().at(1)).subject(), QStringLiteral("second"));
}

// Messages handed over while one is under way go on its connection: one
// greeting, one TLS handshake and one login for them all, a MAIL FROM for
// each, and QUIT once the last has gone. A message sent on its own later
// connects anew.
TEST_F(SmtpSend, MessagesWaitingInTurnShareOneConnection)
{
    SmtpScript script;
    script.offerStartTls = true;
    script.authMechanisms = "PLAIN";
    startCase(std::move(script), true, true);
    for (const char *subject : {"first", "second", "third", "fourth"})
        controller.sendEmail(email(QString::fromLatin1(subject)));
    EXPECT_TRUE(QTest::qWaitFor([&] { return recorder.calls.size() >= 8; }, 15000));
    EXPECT_EQ(recorder.calls.count(QStringLiteral("did")), 4) << recorder.calls.join(QLatin1Char(' ')).toStdString();
    ASSERT_EQ(server->messages().size(), 4);
    EXPECT_EQ(platform::MailMessage::fromBytes(server->messages().at(3)).subject(), QStringLiteral("fourth"));
    EXPECT_EQ(server->connections(), 1);
    EXPECT_EQ(server->commandsStartingWith("EHLO").size(), 2) << "before and after STARTTLS";
    EXPECT_EQ(server->commandsStartingWith("AUTH").size(), 1);
    EXPECT_EQ(server->commandsStartingWith("MAIL FROM").size(), 4);
    EXPECT_TRUE(QTest::qWaitFor([&] { return server->commandsStartingWith("QUIT").size() == 1; }, 5000));

    recorder = Recorder{};
    send(email(QStringLiteral("later")));
    EXPECT_EQ(recorder.calls, (QStringList{QStringLiteral("will"), QStringLiteral("did")}));
    EXPECT_EQ(server->connections(), 2);
}

TEST_F(SmtpSend, WhatIsSentIsTheEmailAsItWasHandedOver)
{
    serve();
    auto shared = email(QStringLiteral("as handed over"));
    controller.sendEmail(shared);
    controller.sendEmail(shared);
    // The caller reuses its e-mail at once: the queued sends keep their copy.
    shared->setValueForProperty(QStringLiteral("changed later"), kWCMKEmailTitleProperty);
    shared->setValueForProperty(QVariantList{QStringLiteral("other@example.org")}, kWCMKEmailRecipientsProperty);
    EXPECT_TRUE(QTest::qWaitFor([&] { return recorder.calls.size() >= 4; }, 15000));
    ASSERT_EQ(server->messages().size(), 2);
    for (const QByteArray &data : server->messages())
        EXPECT_EQ(platform::MailMessage::fromBytes(data).subject(), QStringLiteral("as handed over"));
    EXPECT_TRUE(server->commandsStartingWith("RCPT TO:<other").isEmpty());
}

TEST(SmtpSettings, PortsFollowTheFlagUnlessTheServerNamesOne)
{
    const struct
    {
        QString smtp;
        bool ssl;
        QString host;
        quint16 port;
    } cases[] = {
        {QStringLiteral("mail.example.org"), true, QStringLiteral("mail.example.org"), 587},
        {QStringLiteral("mail.example.org"), false, QStringLiteral("mail.example.org"), 25},
        {QStringLiteral("mail.example.org:2525"), false, QStringLiteral("mail.example.org"), 2525},
        {QStringLiteral(" mail.example.org:465 "), true, QStringLiteral("mail.example.org"), 465},
        {QStringLiteral("mail.example.org:x"), true, QStringLiteral("mail.example.org:x"), 587},
    };
    for (const auto &c : cases) {
        const platform::SmtpSettings s = WEMKSendEmail::smtpSettings(c.smtp, {}, {}, c.ssl);
        EXPECT_EQ(s.host, c.host) << c.smtp.toStdString();
        EXPECT_EQ(s.effectivePort(), c.port) << c.smtp.toStdString();
    }
}

TEST(SmtpSettings, BaseControllerSendsNothingAndTheSmtpClassIsKnownByName)
{
    Recorder recorder;
    WEMKSendEmailController base;
    base.setDelegate(&recorder);
    base.sendEmail(email());
    EXPECT_TRUE(recorder.calls.isEmpty());
    EXPECT_FALSE(base.canClose());

    {
        // Starting the kit, once or again, loads and logs nothing.
        const LogCapture log;
        WexaEmailKitInitialize();
        WexaEmailKitInitialize();
        EXPECT_TRUE(LogCapture::lines().isEmpty()) << LogCapture::lines().join(QLatin1Char('\n')).toStdString();
    }
    QObject *shared = platform::ClassRegistry::sharedInstance(QStringLiteral("WEMKSendEmailWithSMTPController"));
    ASSERT_TRUE(shared);
    WEMKSendEmailWithSMTPController smtp;
    EXPECT_TRUE(smtp.inherits(shared->metaObject()->className()));
    EXPECT_FALSE(base.inherits(shared->metaObject()->className()));
}

namespace {

// One exchange of the SMTP client itself, waited for.
platform::SmtpResult deliver(const platform::SmtpSettings &settings, const QString &from, const QStringList &recipients,
    const QByteArray &data)
{
    std::optional<platform::SmtpResult> result;
    QObject context;
    platform::SmtpClient::send(settings, from, recipients, data, &context, [&](const platform::SmtpResult &r) { result = r; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 20000));
    return result.value_or(platform::SmtpResult{});
}

} // namespace

TEST(SmtpClientUpload, ASlowReaderGetsTheWholeMessageAStalledOneTimesOut)
{
    // 8 MiB where the server reads 32 KiB every 20 ms: about five seconds,
    // twice the step time-out, with progress all along. (The kernel takes
    // more of the message only once half of what it holds went out, a few
    // hundred milliseconds here: the time-out must be longer than that, with
    // room for a loaded machine's slow server thread.)
    QByteArray message = "Subject: big\r\n\r\n";
    for (int i = 0; i < (8 << 20) / 64; ++i)
        message += QByteArray(62, char('a' + i % 26)) + "\r\n";
    const struct
    {
        const char *name;
        bool tls;
        qint64 stopReadingAfter;
    } cases[] = {
        {"plain, slow but steady", false, -1},
        {"TLS, slow but steady", true, -1},
        {"plain, stops reading after 1 MiB", false, 1 << 20},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SmtpScript script;
        script.offerStartTls = c.tls;
        script.authMechanisms.clear();
        script.readBytesPerTick = 32 << 10;
        script.stopReadingAfter = c.stopReadingAfter;
        ScriptedSmtpServer server(kFixtures, script);
        ASSERT_TRUE(server.isListening());
        platform::SmtpSettings settings;
        settings.host = QStringLiteral("127.0.0.1");
        settings.port = server.serverPort();
        settings.tlsRequired = c.tls;
        settings.extraCaCertificates = testCa();
        settings.stepTimeoutMs = 2500;
        QElapsedTimer clock;
        clock.start();
        const platform::SmtpResult result =
            deliver(settings, QStringLiteral("me@example.org"), {QStringLiteral("a@example.org")}, message);
        if (c.stopReadingAfter < 0) {
            EXPECT_EQ(result.outcome, platform::SmtpResult::Outcome::Sent) << result.detail.toStdString();
            EXPECT_GT(clock.elapsed(), 3000) << "the upload outlasted the step time-out";
            ASSERT_EQ(server.messages().size(), 1);
            EXPECT_EQ(server.messages().first(), message);
        } else {
            EXPECT_EQ(result.outcome, platform::SmtpResult::Outcome::UnknownError);
            EXPECT_TRUE(result.detail.contains(QStringLiteral("took no part of the message"))) << result.detail.toStdString();
            EXPECT_LT(clock.elapsed(), 10000);
            EXPECT_TRUE(server.messages().isEmpty());
        }
    }
}

TEST(SmtpClientUpload, AddressesThatWouldBreakTheEnvelopeStopTheExchangeBeforeItStarts)
{
    ScriptedSmtpServer server(kFixtures);
    ASSERT_TRUE(server.isListening());
    platform::SmtpSettings settings;
    settings.host = QStringLiteral("127.0.0.1");
    settings.port = server.serverPort();
    const QString good = QStringLiteral("a@example.org");
    const struct
    {
        const char *name;
        QString from;
        QStringList recipients;
        platform::SmtpResult::Outcome outcome;
        QStringList refused;
    } cases[] = {
        {"a line break in a recipient", good, {good, QStringLiteral("b@example.org>\r\nRCPT TO:<evil@example.org")},
            platform::SmtpResult::Outcome::RecipientsRefused, {QStringLiteral("b@example.org>\r\nRCPT TO:<evil@example.org")}},
        {"a bare LF in a recipient", good, {QStringLiteral("b@example.org\nDATA")}, platform::SmtpResult::Outcome::RecipientsRefused,
            {QStringLiteral("b@example.org\nDATA")}},
        {"a line break in the sender", QStringLiteral("me@example.org>\r\nRSET"), {good}, platform::SmtpResult::Outcome::SenderRefused, {}},
        {"no recipient", good, {}, platform::SmtpResult::Outcome::RecipientsRefused, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const platform::SmtpResult result = deliver(settings, c.from, c.recipients, "Subject: x\r\n\r\nbody\r\n");
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(result.refusedRecipients, c.refused);
        EXPECT_FALSE(result.detail.isEmpty());
    }
    EXPECT_EQ(server.connections(), 0) << "nothing reached the server";
}
