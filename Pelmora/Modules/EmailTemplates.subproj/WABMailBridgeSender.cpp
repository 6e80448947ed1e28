#include "WABMailBridgeSender.h"

#include "WCMKConstants.h"
#include "WCMKEmail.h"
#include "WEMKError.h"
#include "WEMKSendEmailWithMailController.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/ipc/DistributedNotificationCenter.h"
#include "platform/ipc/MailBridgeProtocol.h"
#include "platform/mail/MailMessage.h"

#include <QDBusConnection>
#include <QTimer>

namespace {

const QString kNoBridge = QStringLiteral("The mail bridge is not running.");
const QString kNoBridgeSuggestion
    = QStringLiteral("Check that NVMailBundle is installed beside Pelmora, or choose another way to send in Preferences.");
const QString kBridgeFailed = QStringLiteral("The mail bridge could not send the message.");
const QString kBridgeSuggestion = QStringLiteral("Check the account of the sender's address in the bridge's settings.");

} // namespace

WABMailBridgeSender::WABMailBridgeSender(QObject *parent)
    : WEMKSendEmailController(parent)
    , m_timeout(new QTimer(this))
{
    m_timeout->setSingleShot(true);
    connect(m_timeout, &QTimer::timeout, this, [this] {
        if (m_pendingId.isEmpty())
            return;
        m_pendingId.clear();
        finishCurrent(WEMKError::make(kBridgeFailed, QStringLiteral("The mail bridge did not answer.")));
    });
    platform::DistributedNotificationCenter::defaultCenter().addObserver(
        this, platform::mailbridge::sendResultNotification,
        [this](const QString &, const QVariantMap &userInfo) { answered(userInfo); });
}

WABMailBridgeSender::~WABMailBridgeSender()
{
    platform::DistributedNotificationCenter::defaultCenter().removeObserver(this);
}

bool WABMailBridgeSender::hasBridgeAccount()
{
    return !platform::UserDefaults::standardUserDefaults().arrayForKey(QStringLiteral("NVMailBundleAccounts")).isEmpty();
}

QStringList WABMailBridgeSender::bridgeAccountAddresses()
{
    QStringList addresses;
    const QVariantList accounts
        = platform::UserDefaults::standardUserDefaults().arrayForKey(QStringLiteral("NVMailBundleAccounts"));
    for (const QVariant &account : accounts) {
        const QString address = account.toMap().value(QStringLiteral("address")).toString().trimmed();
        if (!address.isEmpty() && !addresses.contains(address))
            addresses.append(address);
    }
    return addresses;
}

void WABMailBridgeSender::sendEmail(std::shared_ptr<WCMKEmail> email)
{
    enqueue(std::move(email));
}

void WABMailBridgeSender::deliver(const std::shared_ptr<WCMKEmail> &email)
{
    QByteArray bytes;
    if (const std::optional<WEMKError> error = WEMKSendEmailWithMailController::messageData(*email, &bytes)) {
        finishCurrent(error);
        return;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!platform::mailbridge::ensureRunning(bus, 3000)) {
        finishCurrent(WEMKError::make(kNoBridge, kNoBridgeSuggestion));
        return;
    }
    // The bridge answers for the Message-ID it reads in the bytes.
    m_pendingId = platform::MailMessage::fromBytes(bytes).messageId();
    m_timeout->start(m_answerTimeoutMs);
    // The bridge reads the bytes alone; the message's edition mode and the
    // wish to see no message window travel beside them for its use.
    const QVariantMap request{
        {QStringLiteral("message"), bytes},
        {QStringLiteral("showMessageWindow"), false},
        {QStringLiteral("messageType"), qint32(email->valueForProperty(kWCMKEmailEditionTextModeProperty).toInt())},
    };
    if (!platform::DistributedNotificationCenter::defaultCenter().postNotification(platform::mailbridge::sendNotification,
                                                                                   request)) {
        m_pendingId.clear();
        m_timeout->stop();
        finishCurrent(WEMKError::make(kNoBridge, kNoBridgeSuggestion));
    }
}

void WABMailBridgeSender::answered(const QVariantMap &userInfo)
{
    // The bridge answers every program's messages: only ours count.
    if (m_pendingId.isEmpty() || userInfo.value(QStringLiteral("messageID")).toString() != m_pendingId)
        return;
    m_pendingId.clear();
    m_timeout->stop();
    if (userInfo.value(QStringLiteral("result")).toInt() == platform::mailbridge::sentResult)
        finishCurrent(std::nullopt);
    else
        finishCurrent(WEMKError::make(kBridgeFailed, kBridgeSuggestion));
}
