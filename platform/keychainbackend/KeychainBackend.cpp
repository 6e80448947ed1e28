#include "platform/keychain/KeychainBackend_p.h"

#include <qt6keychain/keychain.h>

// The functions of Keychain.h on QtKeychain, reached through the table at the
// end.
namespace platform::keychain::qtkeychain {

namespace {

void run(QKeychain::Job *job, const QString &account, QObject *context, Keychain::Done done,
    std::function<void(QKeychain::Job *, Keychain::Result &)> fill = {})
{
    job->setAutoDelete(true);
    // A secret never goes to a plain file, whatever the backend offers.
    job->setInsecureFallback(false);
    job->setKey(account);
    QObject::connect(job, &QKeychain::Job::finished, context,
        [done = std::move(done), fill = std::move(fill)](QKeychain::Job *finished) {
            Keychain::Result result;
            result.ok = finished->error() == QKeychain::NoError;
            result.notFound = finished->error() == QKeychain::EntryNotFound;
            if (!result.ok)
                result.error = finished->errorString();
            if (result.ok && fill)
                fill(finished, result);
            if (done)
                done(result);
        });
    job->start();
}

void readPassword(const QString &service, const QString &account, QObject *context, Keychain::Done done)
{
    run(new QKeychain::ReadPasswordJob(service), account, context, std::move(done),
        [](QKeychain::Job *job, Keychain::Result &result) {
            result.password = static_cast<QKeychain::ReadPasswordJob *>(job)->textData();
        });
}

void writePassword(const QString &service, const QString &account, const QString &password, QObject *context,
    Keychain::Done done)
{
    auto *job = new QKeychain::WritePasswordJob(service);
    job->setTextData(password);
    run(job, account, context, std::move(done));
}

void deletePassword(const QString &service, const QString &account, QObject *context, Keychain::Done done)
{
    run(new QKeychain::DeletePasswordJob(service), account, context, std::move(done));
}

const Backend kBackend = {Backend::CurrentVersion, readPassword, writePassword, deletePassword};

} // namespace

} // namespace platform::keychain::qtkeychain

extern "C" Q_DECL_EXPORT const platform::keychain::Backend *pelmora_keychain_backend()
{
    return &platform::keychain::qtkeychain::kBackend;
}
