#pragma once

#include "WEMKSendEmailWithSMTPController.h"

// An SMTP sender whose password is read from the keychain (service
// "SMTPAuthentification", the login as account) when a message is about to
// go, never kept anywhere else. A login without a keychain item sends
// without a password; the server then answers for it.
class WABKeychainSMTPSender : public WEMKSendEmailWithSMTPController
{
    Q_OBJECT
public:
    using WEMKSendEmailWithSMTPController::WEMKSendEmailWithSMTPController;

    void setKeychainLogin(const QString &login);
    QString keychainLogin() const { return m_login; }

protected:
    void deliver(const std::shared_ptr<WCMKEmail> &email) override;

private:
    QString m_login;
    bool m_passwordRead = false;
};
