#include "WABMailSettings.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/keychain/Keychain.h"

#include <memory>

namespace WABMailSettings {

namespace {

PasswordWriter &passwordWriter()
{
    static PasswordWriter writer;
    return writer;
}

} // namespace

void setPasswordWriter(PasswordWriter writer)
{
    passwordWriter() = std::move(writer);
}

Settings load()
{
    const platform::UserDefaults &defaults = platform::UserDefaults::standardUserDefaults();
    Settings s;
    s.sender = defaults.objectForKey(kMailSenderInteger).toInt();
    s.server = defaults.objectForKey(kReminderSMTP).toString();
    s.authentication = defaults.boolForKey(kNeedsSMTPAuthentication);
    s.login = defaults.objectForKey(kSMTPLoginAuthentication).toString();
    s.ssl = defaults.boolForKey(kNeedsSSLAuthentication);
    return s;
}

void save(const Settings &settings, const QString &password, QObject *context,
          std::function<void(bool ok, const QString &error)> done)
{
    platform::UserDefaults &defaults = platform::UserDefaults::standardUserDefaults();
    const QVariant stored = defaults.objectForKey(kSMTPLoginAuthentication);
    const QString oldLogin = stored.toString();
    defaults.setObject(settings.server, kReminderSMTP);
    defaults.setBool(settings.authentication, kNeedsSMTPAuthentication);
    defaults.setBool(settings.effectiveSsl(), kNeedsSSLAuthentication);
    defaults.setInteger(settings.sender == 1 ? 1 : 0, kMailSenderInteger);

    // Keychain calls answer later; done runs after the last of them.
    struct Pending
    {
        int calls = 1; // the one released at the end of this function
        bool ok = true;
        QString error;
        std::function<void(bool, const QString &)> done;
    };
    auto pending = std::make_shared<Pending>();
    pending->done = std::move(done);
    const auto finishOne = [pending](bool ok, const QString &error = {}) {
        if (!ok && pending->ok)
            pending->error = error;
        pending->ok = pending->ok && ok;
        if (--pending->calls == 0 && pending->done)
            pending->done(pending->ok, pending->error);
    };
    const auto removeItem = [&](const QString &login) {
        ++pending->calls;
        platform::Keychain::deletePassword(kKeychainService, login, context,
            [finishOne](const platform::Keychain::Result &r) { finishOne(r.ok || r.notFound, r.error); });
    };

    if (!settings.authentication) {
        if (stored.isValid()) {
            removeItem(oldLogin);
            defaults.removeObjectForKey(kSMTPLoginAuthentication);
        }
    } else {
        if (stored.isValid() && oldLogin != settings.login)
            removeItem(oldLogin);
        defaults.setObject(settings.login, kSMTPLoginAuthentication);
        // An empty login is a login too: its password is kept under an
        // empty account, and shows again when the pane loads.
        if (password.isEmpty()) {
            // A cleared password is forgotten: the login's item goes, so no
            // old secret is kept and sent.
            if (settings.passwordKnown)
                removeItem(settings.login);
        } else {
            ++pending->calls;
            const platform::Keychain::Done written = [finishOne](const platform::Keychain::Result &r) {
                if (!r.ok)
                    platform::log(QStringLiteral("WABMailSettings - Can't store SMTP authentication password in keychain!"));
                finishOne(r.ok, r.error);
            };
            if (passwordWriter())
                passwordWriter()(kKeychainService, settings.login, password, context, written);
            else
                platform::Keychain::writePassword(kKeychainService, settings.login, password, context, written);
        }
    }
    finishOne(true);
}

} // namespace WABMailSettings
