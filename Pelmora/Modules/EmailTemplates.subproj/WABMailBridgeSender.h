#pragma once

#include "WEMKSendEmailController.h"

#include <QString>
#include <QStringList>

class QTimer;

// A sender through the mail bridge (NVMailBundle), used when the bridge has
// an outgoing account: each message goes to the bridge as its RFC 822 bytes,
// and is sent, or failed, when the bridge answers for its Message-ID. The
// bridge is started when it does not run; no answer within the wait is a
// failure.
class WABMailBridgeSender : public WEMKSendEmailController
{
    Q_OBJECT
public:
    explicit WABMailBridgeSender(QObject *parent = nullptr);
    ~WABMailBridgeSender() override;

    void sendEmail(std::shared_ptr<WCMKEmail> email) override;
    bool needsSenderAddress() const override { return true; }
    // How long an answer is waited for (two minutes by default).
    void setAnswerTimeout(int ms) { m_answerTimeoutMs = ms; }

    // Whether the bridge has an account to send with ("NVMailBundleAccounts").
    static bool hasBridgeAccount();
    // The addresses the bridge's accounts send as, each once, in their order.
    static QStringList bridgeAccountAddresses();

protected:
    void deliver(const std::shared_ptr<WCMKEmail> &email) override;

private:
    void answered(const QVariantMap &userInfo);

    QString m_pendingId;
    QTimer *m_timeout = nullptr;
    int m_answerTimeoutMs = 120000;
};
