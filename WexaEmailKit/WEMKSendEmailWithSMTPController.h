#pragma once

#include "WEMKSendEmailController.h"
#include "WEMKError.h"

#include <QSslCertificate>
#include <QString>

#include <deque>
#include <functional>

// Sends through an SMTP server: port 587 with the SSL flag (and STARTTLS
// always before any login), else 25; "host:port" names another port. The
// password stays in memory, never in a file, a log or a command line.
class WEMKSendEmailWithSMTPController : public WEMKSendEmailController
{
    Q_OBJECT
public:
    using WEMKSendEmailController::WEMKSendEmailController;

    void setLogin(const QString &login) { m_login = login; }
    void setPassword(const QString &password) { m_password = password; }
    void setSmtp(const QString &smtp) { m_smtp = smtp; }
    void setEmail(std::shared_ptr<WCMKEmail> email) { m_localEmail = std::move(email); }
    void setEnableSSL(bool enable) { m_enableSSL = enable; }
    std::shared_ptr<WCMKEmail> localEmail() const { return m_localEmail; }
    QString smtp() const { return m_smtp; }
    QString login() const { return m_login; }
    bool enableSSL() const { return m_enableSSL; }
    bool hasPassword() const { return !m_password.isEmpty(); }

    // Each step of the exchange must end within this time.
    void setStepTimeout(int milliseconds) { m_stepTimeoutMs = milliseconds; }
    // Certificate authorities trusted beside the system's (a company CA).
    void setExtraCaCertificates(const QList<QSslCertificate> &certificates) { m_extraCa = certificates; }

    // What marks an e-mail the server took: a sound of the desktop's theme,
    // by name, played without waiting ("message-sent-email" through the
    // desktop's event sounds unless replaced).
    using SoundPlayer = std::function<bool(const QString &themeSoundName)>;
    static inline const QString kSentSoundName = QStringLiteral("message-sent-email");
    void setSentSoundPlayer(SoundPlayer player) { m_playSentSound = std::move(player); }

    void sendEmail(std::shared_ptr<WCMKEmail> email) override;
    bool needsSenderAddress() const override { return true; }

protected:
    void deliver(const std::shared_ptr<WCMKEmail> &email) override;
    void didFail() override { m_localEmail.reset(); }
    void willReportSent() override;

private:
    // An e-mail given to the SMTP client, and its answer once it came.
    struct Handed
    {
        std::shared_ptr<WCMKEmail> email;
        bool answered = false;
        std::optional<WEMKError> error;
    };
    std::shared_ptr<Handed> hand(const std::shared_ptr<WCMKEmail> &email, int queuedBehind, bool followsCurrent);
    void handAhead();

    // The e-mail under way, and the next few, built and handed over while
    // the current one is on the wire (an answer is kept until its turn).
    std::shared_ptr<Handed> m_underWay;
    std::deque<std::shared_ptr<Handed>> m_ahead;

    QString m_login;
    QString m_password;
    QString m_smtp;
    std::shared_ptr<WCMKEmail> m_localEmail;
    bool m_enableSSL = false;
    int m_stepTimeoutMs = 60000;
    QList<QSslCertificate> m_extraCa;
    SoundPlayer m_playSentSound;
};
