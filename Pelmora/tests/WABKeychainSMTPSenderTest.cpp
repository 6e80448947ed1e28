// The SMTP sender of the mail settings: the login's password comes from the
// keychain when the message goes, and travels only after STARTTLS.

#include "WABKeychainSMTPSender.h"
#include "WABMailSettings.h"

#include "WCMKConstants.h"
#include "WCMKEmail.h"

#include "platform/keychain/Keychain.h"
#include "platform/testmain/KeyringDaemon.h"

#include "../../WexaEmailKit/tests/ScriptedSmtpServer.h"

#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace {

struct SendOutcome : WEMKSendEmailDelegateProtocol
{
    std::optional<bool> sent;
    void messageServerWillSendEmail(WEMKSendEmailController *, const WCMKEmail &) override { }
    void messageServerDidSendEmail(WEMKSendEmailController *, const WCMKEmail &) override { sent = true; }
    void messageServerDidFailWithError(WEMKSendEmailController *, const WEMKError &) override { sent = false; }
};

} // namespace

TEST(WABKeychainSMTPSender, SendsTheKeychainPasswordOverTlsOnly)
{
    if (const QString why = KeyringDaemon::startShared(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    QObject context;
    std::optional<bool> stored;
    platform::Keychain::writePassword(WABMailSettings::kKeychainService, QStringLiteral("user@example.org"),
                                      QStringLiteral("s3cret"), &context,
                                      [&stored](const platform::Keychain::Result &r) { stored = r.ok; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return stored.has_value(); }, 15000));
    ASSERT_TRUE(*stored);

    SmtpScript script;
    script.offerStartTls = true;
    script.authMechanisms = "PLAIN";
    ScriptedSmtpServer server(QStringLiteral(":/templates-smtp"), script);
    ASSERT_TRUE(server.isListening());
    QFile ca(QStringLiteral(":/templates-smtp/ca.pem"));
    ASSERT_TRUE(ca.open(QIODevice::ReadOnly));

    WABKeychainSMTPSender sender;
    sender.setSmtp(QStringLiteral("127.0.0.1:%1").arg(server.serverPort()));
    sender.setKeychainLogin(QStringLiteral("user@example.org"));
    sender.setEnableSSL(true);
    sender.setExtraCaCertificates(QSslCertificate::fromData(ca.readAll()));
    sender.setStepTimeout(5000);
    SendOutcome outcome;
    sender.setDelegate(&outcome);
    auto email = std::make_shared<WCMKEmail>();
    email->setValueForProperty(QStringLiteral("user@example.org"), kWCMKEmailSenderProperty);
    email->setValueForProperty(QVariantList{ QStringLiteral("a@example.org") }, kWCMKEmailRecipientsProperty);
    email->setValueForProperty(QStringLiteral("Hello"), kWCMKEmailTitleProperty);
    email->setValueForProperty(QStringLiteral("Body"), kWCMKEmailTextBodyProperty);
    sender.sendEmail(email);
    ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.sent.has_value(); }, 20000));
    EXPECT_TRUE(*outcome.sent);

    bool sawAuth = false;
    for (const SmtpCommand &c : server.commands()) {
        if (!c.line.startsWith("AUTH"))
            continue;
        sawAuth = true;
        EXPECT_TRUE(c.overTls) << "credentials only after STARTTLS";
        const QByteArray plain = QByteArray::fromBase64(c.line.split(' ').value(2));
        EXPECT_EQ(plain, QByteArray("\0user@example.org\0s3cret", 24));
    }
    EXPECT_TRUE(sawAuth);
}
