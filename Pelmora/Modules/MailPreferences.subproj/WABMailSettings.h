#pragma once

#include <QString>

#include "platform/keychain/Keychain.h"

#include <functional>

class QObject;

// How messages leave the program: the user defaults the mail sending pane
// writes and every sender reads (the password lives in the keychain only).
namespace WABMailSettings {

inline const QString kMailSenderInteger = QStringLiteral("MailSenderInteger");             // 0 mail program, 1 SMTP
inline const QString kReminderSMTP = QStringLiteral("ReminderSMTP");                       // server, "host" or "host:port"
inline const QString kNeedsSMTPAuthentication = QStringLiteral("NeedsSMTPAuthentication"); // bool
inline const QString kSMTPLoginAuthentication = QStringLiteral("SMTPLoginAuthentication"); // login, only while authenticating
inline const QString kNeedsSSLAuthentication = QStringLiteral("NeedsSSLAuthentication");   // bool
// The keychain item: service name, with the login as account.
inline const QString kKeychainService = QStringLiteral("SMTPAuthentification");

struct Settings
{
    int sender = 0;
    QString server;
    bool authentication = false;
    QString login;
    bool ssl = false;
    // Whether the password given to save is the login's own (typed, or read
    // from the keychain): only then does an empty one remove the item.
    bool passwordKnown = true;

    // TLS is always used while credentials are: a login without SSL is
    // never honoured.
    bool effectiveSsl() const { return ssl || authentication; }
};

// The stored settings ("MailSenderInteger" absent reads 0).
Settings load();

// Stores the settings, and the password in the keychain under the login.
// Turning authentication off removes the stored login and its keychain
// item; a changed login removes the item of the old one. The password is
// written under the login, an empty one included; an empty password removes
// the login's item. done (when set) runs on
// context's thread once every keychain call has answered, with whether all
// of them worked and the secret store's first error. The first-run assistant
// stores its answers this way too.
void save(const Settings &settings, const QString &password, QObject *context,
          std::function<void(bool ok, const QString &error)> done = {});

// Replaces the secret store's write of the password (tests make it fail);
// empty restores it.
using PasswordWriter = std::function<void(const QString &service, const QString &account, const QString &password,
                                          QObject *context, platform::Keychain::Done done)>;
void setPasswordWriter(PasswordWriter writer);

} // namespace WABMailSettings
