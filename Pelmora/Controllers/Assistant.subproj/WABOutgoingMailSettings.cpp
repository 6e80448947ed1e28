#include "WABOutgoingMailSettings.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/keychain/Keychain.h"

namespace {

using platform::defaults;

const QString loginKey = QStringLiteral("SMTPLoginAuthentication");

WABOutgoingMailSettings::PasswordWriter &passwordWriter()
{
    static WABOutgoingMailSettings::PasswordWriter writer;
    return writer;
}

} // namespace

void WABOutgoingMailSettings::setPasswordWriter(PasswordWriter writer)
{
    passwordWriter() = std::move(writer);
}

WABOutgoingMailSettings WABOutgoingMailSettings::load()
{
    WABOutgoingMailSettings settings;
    settings.sender = int(defaults().integerForKey(QStringLiteral("MailSenderInteger")));
    settings.server = defaults().stringForKey(QStringLiteral("ReminderSMTP"));
    settings.needsLogin = defaults().boolForKey(QStringLiteral("NeedsSMTPAuthentication"));
    settings.tls = defaults().boolForKey(QStringLiteral("NeedsSSLAuthentication"));
    settings.login = defaults().stringForKey(loginKey);
    return settings;
}

QString WABOutgoingMailSettings::problem() const
{
    if (needsLogin && !tls)
        return QStringLiteral("A login and password are sent only over an encrypted connection: turn on SSL/TLS "
                              "or turn off the login.");
    if (needsLogin && login.isEmpty())
        return QStringLiteral("Enter the login of the SMTP server.");
    return {};
}

void WABOutgoingMailSettings::save(QObject *context, std::function<void(bool, const QString &)> done) const
{
    const bool keepLogin = needsLogin && tls && !login.isEmpty();
    defaults().setObject(server, QStringLiteral("ReminderSMTP"));
    defaults().setBool(keepLogin, QStringLiteral("NeedsSMTPAuthentication"));
    defaults().setBool(tls, QStringLiteral("NeedsSSLAuthentication"));
    defaults().setInteger(sender == 1 ? 1 : 0, QStringLiteral("MailSenderInteger"));
    const QString service = QString::fromLatin1(keychainService);
    const QString storedLogin = defaults().stringForKey(loginKey);
    if (keepLogin) {
        defaults().setObject(login, loginKey);
        // A password kept under a former login goes.
        if (!storedLogin.isEmpty() && storedLogin != login)
            platform::Keychain::deletePassword(service, storedLogin, context, [](const platform::Keychain::Result &) {});
        const platform::Keychain::Done written = [done](const platform::Keychain::Result &result) {
            if (done)
                done(result.ok, result.error);
        };
        if (passwordWriter())
            passwordWriter()(service, login, password, context, written);
        else
            platform::Keychain::writePassword(service, login, password, context, written);
        return;
    }
    if (storedLogin.isEmpty()) {
        if (done)
            done(true, {});
        return;
    }
    defaults().removeObjectForKey(loginKey);
    platform::Keychain::deletePassword(service, storedLogin, context, [done](const platform::Keychain::Result &result) {
        if (done)
            done(result.ok || result.notFound, result.error);
    });
}
