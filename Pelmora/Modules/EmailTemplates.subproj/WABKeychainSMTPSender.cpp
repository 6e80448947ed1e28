#include "WABKeychainSMTPSender.h"

#include "WABMailSettings.h"

#include "platform/foundation/Log.h"
#include "platform/keychain/Keychain.h"

void WABKeychainSMTPSender::setKeychainLogin(const QString &login)
{
    m_login = login;
    m_passwordRead = false;
    setLogin(login);
}

void WABKeychainSMTPSender::deliver(const std::shared_ptr<WCMKEmail> &email)
{
    if (m_login.isEmpty() || m_passwordRead) {
        WEMKSendEmailWithSMTPController::deliver(email);
        return;
    }
    platform::Keychain::readPassword(WABMailSettings::kKeychainService, m_login, this,
        [this, email](const platform::Keychain::Result &result) {
            m_passwordRead = true;
            if (result.ok)
                setPassword(result.password);
            else
                platform::log(QStringLiteral("WABKeychainSMTPSender - Can't get SMTP authentication password from keychain!"));
            WEMKSendEmailWithSMTPController::deliver(email);
        });
}
