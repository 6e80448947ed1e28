#include "WABOutgoingMailSettings.h"

void WABOutgoingMailSettings::setPasswordWriter(PasswordWriter writer)
{
    WABMailSettings::setPasswordWriter(std::move(writer));
}

WABOutgoingMailSettings WABOutgoingMailSettings::load()
{
    const WABMailSettings::Settings stored = WABMailSettings::load();
    WABOutgoingMailSettings settings;
    settings.sender = stored.sender;
    settings.server = stored.server;
    settings.needsLogin = stored.authentication;
    settings.tls = stored.ssl;
    settings.login = stored.login;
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
    WABMailSettings::Settings settings;
    settings.sender = sender == 1 ? 1 : 0;
    settings.server = server;
    // A login without TLS, or without a login, is not kept.
    settings.authentication = needsLogin && tls && !login.isEmpty();
    settings.login = login;
    settings.ssl = tls;
    settings.passwordKnown = passwordKnown;
    WABMailSettings::save(settings, password, context, std::move(done));
}
