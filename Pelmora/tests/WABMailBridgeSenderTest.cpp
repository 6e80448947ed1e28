// The sender through the mail bridge: the message goes to the bridge as its
// bytes, and is sent or failed when the bridge answers for its Message-ID
// (answers for other messages are not ours); without a running bridge, or
// without an answer, it fails.

#include "WABMailBridgeSender.h"

#include "WCMKConstants.h"
#include "WCMKEmail.h"

#include "platform/ipc/DistributedNotificationCenter.h"
#include "platform/ipc/MailBridgeProtocol.h"
#include "platform/mail/MailMessage.h"

#include <QDBusConnection>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace {

struct BridgeOutcome : WEMKSendEmailDelegateProtocol
{
    std::optional<bool> sent;
    QString reason;
    void messageServerWillSendEmail(WEMKSendEmailController *, const WCMKEmail &) override { }
    void messageServerDidSendEmail(WEMKSendEmailController *, const WCMKEmail &) override { sent = true; }
    void messageServerDidFailWithError(WEMKSendEmailController *, const WEMKError &error) override
    {
        sent = false;
        reason = error.failureReason;
    }
};

std::shared_ptr<WCMKEmail> bridgeMessage(const QString &subject)
{
    auto email = std::make_shared<WCMKEmail>();
    email->setValueForProperty(QStringLiteral("me@example.org"), kWCMKEmailSenderProperty);
    email->setValueForProperty(QVariantList{QStringLiteral("ann@example.org")}, kWCMKEmailRecipientsProperty);
    email->setValueForProperty(subject, kWCMKEmailTitleProperty);
    email->setValueForProperty(QStringLiteral("Hello"), kWCMKEmailTextBodyProperty);
    return email;
}

// The bridge's side: it owns the bridge's name and answers each message
// with the result given (after a stray answer for another message).
class FakeBridge : public QObject
{
public:
    explicit FakeBridge(int result)
    {
        registered = QDBusConnection::sessionBus().registerService(QString::fromLatin1(platform::mailbridge::serviceName));
        platform::DistributedNotificationCenter::defaultCenter().addObserver(
            this, platform::mailbridge::sendNotification, [this, result](const QString &, const QVariantMap &info) {
                const QByteArray bytes = info.value(QStringLiteral("message")).toByteArray();
                received << platform::MailMessage::fromBytes(bytes);
                requests << info;
                auto &center = platform::DistributedNotificationCenter::defaultCenter();
                center.postNotification(platform::mailbridge::sendResultNotification,
                                        {{QStringLiteral("result"), platform::mailbridge::sentResult},
                                         {QStringLiteral("messageID"), QStringLiteral("someone-else")}});
                center.postNotification(platform::mailbridge::sendResultNotification,
                                        {{QStringLiteral("result"), result},
                                         {QStringLiteral("messageID"), received.last().messageId()}});
            });
    }
    ~FakeBridge() override
    {
        platform::DistributedNotificationCenter::defaultCenter().removeObserver(this);
        QDBusConnection::sessionBus().unregisterService(QString::fromLatin1(platform::mailbridge::serviceName));
    }
    bool registered = false;
    QList<platform::MailMessage> received;
    QList<QVariantMap> requests;
};

} // namespace

TEST(WABMailBridgeSender, TheBridgesAnswerForTheMessageDecides)
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus: run under dbus-run-session";
    for (const int result : {platform::mailbridge::sentResult, 0}) {
        FakeBridge bridge(result);
        ASSERT_TRUE(bridge.registered);
        WABMailBridgeSender sender;
        BridgeOutcome outcome;
        sender.setDelegate(&outcome);
        sender.sendEmail(bridgeMessage(QStringLiteral("Through the bridge")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.sent.has_value(); }, 10000)) << result;
        EXPECT_EQ(*outcome.sent, result == platform::mailbridge::sentResult);
        ASSERT_EQ(bridge.received.size(), 1);
        EXPECT_EQ(bridge.received.first().subject(), QStringLiteral("Through the bridge"));
    }
}

TEST(WABMailBridgeSender, WithoutABridgeOrAnAnswerItFails)
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus: run under dbus-run-session";
    {
        WABMailBridgeSender sender;
        BridgeOutcome outcome;
        sender.setDelegate(&outcome);
        sender.sendEmail(bridgeMessage(QStringLiteral("Nobody listens")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.sent.has_value(); }, 10000));
        EXPECT_FALSE(*outcome.sent);
        EXPECT_EQ(outcome.reason, QStringLiteral("The mail bridge is not running."));
    }
    // The bridge's name is owned, but nobody answers.
    ASSERT_TRUE(QDBusConnection::sessionBus().registerService(QString::fromLatin1(platform::mailbridge::serviceName)));
    WABMailBridgeSender sender;
    sender.setAnswerTimeout(300);
    BridgeOutcome outcome;
    sender.setDelegate(&outcome);
    sender.sendEmail(bridgeMessage(QStringLiteral("Lost")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.sent.has_value(); }, 10000));
    EXPECT_FALSE(*outcome.sent);
    QDBusConnection::sessionBus().unregisterService(QString::fromLatin1(platform::mailbridge::serviceName));
}

// Beside the message's bytes the request says how the message was edited
// (0 plain, 1 enriched, 2 HTML) and that no message window is wanted.
TEST(WABMailBridgeSender, TheRequestCarriesTheEditionModeAndNoMessageWindow)
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus: run under dbus-run-session";
    for (const int mode : {2, 1, 0}) {
        FakeBridge bridge(platform::mailbridge::sentResult);
        ASSERT_TRUE(bridge.registered);
        WABMailBridgeSender sender;
        BridgeOutcome outcome;
        sender.setDelegate(&outcome);
        const std::shared_ptr<WCMKEmail> email = bridgeMessage(QStringLiteral("Edited in mode %1").arg(mode));
        email->setValueForProperty(mode, kWCMKEmailEditionTextModeProperty);
        sender.sendEmail(email);
        ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.sent.has_value(); }, 10000)) << mode;
        ASSERT_EQ(bridge.requests.size(), 1);
        const QVariantMap &request = bridge.requests.first();
        EXPECT_EQ(request.value(QStringLiteral("messageType")).toInt(), mode);
        ASSERT_TRUE(request.contains(QStringLiteral("showMessageWindow"))) << mode;
        EXPECT_FALSE(request.value(QStringLiteral("showMessageWindow")).toBool()) << mode;
    }
}

// The bridge learns a message's blind copies from its Bcc header: without
// it they would never be sent. (The bridge takes the header out as it sends.)
TEST(WABMailBridgeSender, BlindCopiesReachTheBridge)
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus: run under dbus-run-session";
    FakeBridge bridge(platform::mailbridge::sentResult);
    ASSERT_TRUE(bridge.registered);
    WABMailBridgeSender sender;
    BridgeOutcome outcome;
    sender.setDelegate(&outcome);
    const std::shared_ptr<WCMKEmail> email = bridgeMessage(QStringLiteral("With a blind copy"));
    email->setValueForProperty(QVariantList{QStringLiteral("hidden@example.org (Secret)")}, kWCMKEmailBccProperty);
    sender.sendEmail(email);
    ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.sent.has_value(); }, 10000));
    ASSERT_EQ(bridge.received.size(), 1);
    EXPECT_EQ(bridge.received.first().recipientAddresses(),
              (QStringList{QStringLiteral("ann@example.org"), QStringLiteral("hidden@example.org")}));
}
