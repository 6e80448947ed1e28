#include "KeychainBackend_p.h"

#include "platform/foundation/ModuleLoader.h"

#include <QMetaObject>
#include <QObject>

namespace platform {

namespace keychain {

const Backend *backend(QString *error)
{
    // Never closed: the jobs it starts may outlive any caller.
    return moduleTableOnce<Backend>("PELMORA_KEYCHAIN_LIBRARY", reinterpret_cast<const void *>(&backend),
                                    QStringLiteral("libplatform_keychainbackend.so"), PELMORA_KEYCHAIN_BACKEND_SYMBOL,
                                    QStringLiteral("QtKeychain"), error);
}

namespace {

// Without the backend a call still answers later on context's thread, as a
// job of the backend would, with the reason it could not be loaded.
void answerUnavailable(const QString &error, QObject *context, Keychain::Done done)
{
    if (!done)
        return;
    QMetaObject::invokeMethod(
        context,
        [error, done = std::move(done)] {
            Keychain::Result result;
            result.error = error;
            done(result);
        },
        Qt::QueuedConnection);
}

} // namespace

} // namespace keychain

void Keychain::readPassword(const QString &service, const QString &account, QObject *context, Done done)
{
    QString error;
    if (const keychain::Backend *b = keychain::backend(&error))
        b->readPassword(service, account, context, std::move(done));
    else
        keychain::answerUnavailable(error, context, std::move(done));
}

void Keychain::writePassword(const QString &service, const QString &account, const QString &password,
    QObject *context, Done done)
{
    QString error;
    if (const keychain::Backend *b = keychain::backend(&error))
        b->writePassword(service, account, password, context, std::move(done));
    else
        keychain::answerUnavailable(error, context, std::move(done));
}

void Keychain::deletePassword(const QString &service, const QString &account, QObject *context, Done done)
{
    QString error;
    if (const keychain::Backend *b = keychain::backend(&error))
        b->deletePassword(service, account, context, std::move(done));
    else
        keychain::answerUnavailable(error, context, std::move(done));
}

} // namespace platform
