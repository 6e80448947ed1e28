// Sending through the e-mail kit's SMTP sender to a server on the loopback.

#include "MessageFixture.h"

#include "WMEKRecipient.h"

#include "../../WexaEmailKit/tests/ScriptedSmtpServer.h"

#include "platform/foundation/UserDefaults.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

class Sending : public MessageFixture
{
protected:
    void SetUp() override
    {
        MessageFixture::SetUp();
        if (HasFatalFailure())
            return;
        SmtpScript script;
        script.authMechanisms.clear();
        script.refusedRecipients = { QStringLiteral("bob@example.org") };
        server = std::make_unique<ScriptedSmtpServer>(QStringLiteral(":/none"), script);
        ASSERT_TRUE(server->isListening());
        delegate.smtpServer = QStringLiteral("127.0.0.1:%1").arg(server->serverPort());
        document->setSender(QStringLiteral("me@example.org"), QStringLiteral("Me"));
        ASSERT_TRUE(attachmentDir.isValid());
        attachment = attachmentDir.filePath(QStringLiteral("price-list.txt"));
        QFile f(attachment);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("prices");
    }
    bool sendAndWait()
    {
        // A template without sender empties the field: the sender is set last.
        document->setSender(QStringLiteral("me@example.org"), QStringLiteral("Me"));
        QSignalSpy finished(document.get(), &WMEKDocument::sendingFinished);
        document->sendActivated();
        return finished.count() > 0 || finished.wait(15000);
    }

    std::unique_ptr<ScriptedSmtpServer> server;
    QTemporaryDir attachmentDir;
    QString attachment;
};

TEST_F(Sending, MassMailingSendsEachItsOwnMessageAndResendsOnlyFailures)
{
    document->loadRecipientsAndEmails({ contact(alice), contact(bob), contact(carol) },
                                      { QStringLiteral("alice@work.example"), QStringLiteral("bob@example.org"),
                                        QStringLiteral("carol@work.example") });
    document->loadTemplate(templateOf(QStringLiteral("t"), QStringLiteral("Offer for ${contact.firstName}"),
                                      QStringLiteral("<p>Dear ${contact.firstName}</p>"), QStringLiteral("Dear ${contact.firstName}")));
    document->setAttachments({ attachment });
    document->massMailingButtonActivated(1);
    document->ui().useBccCheckButton->setChecked(true);

    ASSERT_TRUE(sendAndWait());
    const QList<WMEKRecipientPtr> &r = document->recipients();
    ASSERT_EQ(r.size(), 3);
    EXPECT_EQ(r[0]->deliveryStatus(), 100);
    EXPECT_EQ(r[1]->deliveryStatus(), 99);
    EXPECT_EQ(r[2]->deliveryStatus(), 100);
    EXPECT_FALSE(r[1]->deliveryLog().isEmpty());
    EXPECT_EQ(r[1]->toolTipDescription(), QStringLiteral("Email sent to bob@example.org failed, ") + r[1]->deliveryLog());
    EXPECT_EQ(r[0]->toolTipDescription(), QStringLiteral("Email sent to alice@work.example successfully"));
    EXPECT_FALSE(document->isSending());

    // Each accepted message went to its recipient alone, in Bcc: no To or Cc
    // header naming anyone, its own subject, the attachment.
    ASSERT_EQ(server->messages().size(), 2);
    const QStringList names = { QStringLiteral("Alice"), QStringLiteral("Carol") };
    for (int i = 0; i < 2; ++i) {
        const QString message = QString::fromUtf8(server->messages().at(i));
        EXPECT_TRUE(message.contains(QStringLiteral("Offer for ") + names[i])) << message.toStdString();
        for (const QString &other : { QStringLiteral("alice@work.example"), QStringLiteral("bob@example.org"),
                                      QStringLiteral("carol@work.example") })
            EXPECT_FALSE(message.contains(other)) << "no recipient's address shows in a Bcc message";
        EXPECT_FALSE(message.contains(QStringLiteral("\nCc:"), Qt::CaseInsensitive));
        EXPECT_FALSE(message.contains(QStringLiteral("\nBcc:"), Qt::CaseInsensitive));
        EXPECT_TRUE(message.contains(QStringLiteral("price-list.txt")));
    }
    const QStringList rcpt = server->commandsStartingWith("RCPT");
    EXPECT_EQ(rcpt, (QStringList{ "RCPT TO:<alice@work.example>", "RCPT TO:<bob@example.org>", "RCPT TO:<carol@work.example>" }));

    // Sending again reaches only the one that failed.
    server->script().refusedRecipients.clear();
    server->clearRecords();
    ASSERT_TRUE(sendAndWait());
    EXPECT_EQ(server->commandsStartingWith("RCPT"), QStringList{ "RCPT TO:<bob@example.org>" });
    EXPECT_EQ(r[1]->deliveryStatus(), 100);
    EXPECT_EQ(platform::UserDefaults::standardUserDefaults().stringForKey(QStringLiteral("LastEmailAccount")),
              QStringLiteral("me@example.org"));
}

// Send is offered only with a sender, at least one recipient and the merged
// view on screen; it follows each of the three as it changes.
TEST_F(Sending, SendIsOfferedOnlyWithASenderARecipientAndTheMergedView)
{
    QAction *send = document->ui().items.value(QStringLiteral("SendEmail"));
    ASSERT_NE(send, nullptr);
    document->setSender(QString(), QString());
    EXPECT_FALSE(send->isEnabled()) << "no sender, no recipient";
    document->addRecipient(std::make_shared<WMEKRecipient>(QStringLiteral("a@example.org"), nullptr, 0));
    EXPECT_FALSE(send->isEnabled()) << "a recipient, no sender";
    document->ui().fromComboBox->setEditText(QStringLiteral("me@example.org"));
    EXPECT_TRUE(send->isEnabled()) << "a sender and a recipient";
    document->setTemplateEditing(true);
    EXPECT_FALSE(send->isEnabled()) << "the template is being edited";
    document->setTemplateEditing(false);
    EXPECT_TRUE(send->isEnabled()) << "back in the merged view";
    document->removeRecipient(document->recipients().first());
    EXPECT_FALSE(send->isEnabled()) << "the last recipient removed";
    // Triggered while disabled, it checks nothing and tells the delegate nothing.
    document->sendActivated();
    EXPECT_TRUE(delegate.errors.isEmpty());
}

TEST_F(Sending, ChecksStopEverythingBeforeAnyMessage)
{
    struct Case { const char *what; QString sender; QStringList recipients; QString reason; QString suggestion; };
    const QList<Case> cases = {
        { "sender", QStringLiteral("me@@example"), { QStringLiteral("a@example.org") }, QStringLiteral("Invalid sender email address"),
          QStringLiteral("Please, check the sender email address \"me@@example\"") },
        { "recipient", QStringLiteral("me@example.org"), { QStringLiteral("a@example.org"), QStringLiteral("b@bad") },
          QStringLiteral("Invalid recipient email address"), QStringLiteral("Please, check the recipient email address \"b@bad\"") },
        { "recipient without address", QStringLiteral("me@example.org"), { QString() },
          QStringLiteral("Invalid recipient email address"), QStringLiteral("Please, check the recipient email address \"no email\"") },
    };
    for (const Case &c : cases) {
        delegate.errors.clear();
        document = std::make_unique<WMEKDocument>();
        document->setDocDelegate(&delegate);
        document->setSender(c.sender, QString());
        for (const QString &a : c.recipients)
            document->addRecipient(std::make_shared<WMEKRecipient>(a, nullptr, 0));
        document->sendActivated();
        ASSERT_EQ(delegate.errors.size(), 1) << c.what;
        EXPECT_EQ(delegate.errors[0].failureReason, c.reason) << c.what;
        EXPECT_EQ(delegate.errors[0].recoverySuggestion, c.suggestion) << c.what;
    }
    // No connection is made within the wait.
    QTest::qWait(50);
    EXPECT_EQ(server->connections(), 0);
}

TEST_F(Sending, SingleMessageClosesAfterSuccessAndWithoutServerReportsIt)
{
    document->loadRecipients({ contact(carol) });
    document->loadTemplate(templateOf(QStringLiteral("t"), QStringLiteral("Hello"), QStringLiteral("<p>Hi</p>")));
    QSignalSpy closed(document.get(), &WMEKDocument::closed);
    ASSERT_TRUE(sendAndWait());
    EXPECT_EQ(closed.count(), 1);
    ASSERT_EQ(server->messages().size(), 1);

    document = std::make_unique<WMEKDocument>();
    document->setDocDelegate(&delegate);
    document->setSender(QStringLiteral("me@example.org"), QString());
    document->loadRecipients({ contact(carol) });
    delegate.smtpServer.clear();
    document->sendActivated();
    ASSERT_EQ(delegate.errors.size(), 1);
    EXPECT_EQ(delegate.errors[0].failureReason, QStringLiteral("Outgoing server not defined !"));
    EXPECT_FALSE(document->isSending());
}

TEST_F(Sending, MassMailingWithoutServerMarksEveryoneFailedAndEndsTheSheet)
{
    document->loadRecipients({ contact(bob), contact(carol) });
    document->massMailingButtonActivated(1);
    delegate.smtpServer.clear();
    ASSERT_TRUE(sendAndWait());
    EXPECT_FALSE(document->isSending());
    EXPECT_EQ(delegate.errors.size(), 2);
    for (const WMEKRecipientPtr &r : document->recipients())
        EXPECT_EQ(r->deliveryStatus(), 99);
}

// Senders that take the message and keep it: the sheet stays up to be read.
class HeldSmtpSender : public WEMKSendEmailWithSMTPController
{
public:
    void sendEmail(std::shared_ptr<WCMKEmail>) override { }
};

class HeldMailProgramSender : public WEMKSendEmailController
{
public:
    explicit HeldMailProgramSender(bool closes)
        : m_closes(closes)
    {
    }
    bool canClose() const override { return m_closes; }

private:
    bool m_closes;
};

// A single message's sheet names the way it goes (a server, or the mail
// program) over an indeterminate bar that says "Processing...", and offers
// its Close button only when the sender allows it.
TEST_F(Sending, TheSingleMessageSheetNamesItsSenderAndOffersCloseOnlyWhenAllowed)
{
    struct Case {
        const char *name;
        std::function<std::unique_ptr<WEMKSendEmailController>()> make;
        QString label;
        bool closeOffered;
    };
    const Case cases[] = {
        { "SMTP", [] { return std::make_unique<HeldSmtpSender>(); }, QStringLiteral("Sending email to recipients..."), false },
        { "mail program", [] { return std::make_unique<HeldMailProgramSender>(false); },
          QStringLiteral("Handing over to the mail program..."), false },
        { "mail program that may close", [] { return std::make_unique<HeldMailProgramSender>(true); },
          QStringLiteral("Handing over to the mail program..."), true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        document = std::make_unique<WMEKDocument>();
        document->setDocDelegate(&delegate);
        delegate.makeSender = c.make;
        document->setSender(QStringLiteral("me@example.org"), QString());
        document->loadRecipients({ contact(carol) });
        document->sendActivated();
        ASSERT_TRUE(document->isSending());
        const WMEKDocumentUi &ui = document->ui();
        EXPECT_EQ(ui.sendMainLabel->text(), c.label);
        EXPECT_EQ(ui.sendStatusTextField->text(), QStringLiteral("Processing..."));
        EXPECT_EQ(ui.sendProgressIndicator->maximum(), 0) << "indeterminate";
        EXPECT_EQ(!ui.sendCloseButton->isHidden(), c.closeOffered);
        EXPECT_FALSE(document->ui().items.value(QStringLiteral("SendEmail"))->isEnabled());
        // Close ends the sheet; the message stays, ready to be sent again.
        ui.sendCloseButton->click();
        EXPECT_FALSE(document->isSending());
        EXPECT_TRUE(document->ui().items.value(QStringLiteral("SendEmail"))->isEnabled());
    }
    delegate.makeSender = nullptr;
}

} // namespace
