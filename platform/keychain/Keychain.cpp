#include "platform/keychain/Keychain.h"

#include <qt6keychain/keychain.h>

namespace platform {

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

} // namespace

void Keychain::readPassword(const QString &service, const QString &account, QObject *context, Done done)
{
    run(new QKeychain::ReadPasswordJob(service), account, context, std::move(done),
        [](QKeychain::Job *job, Result &result) {
            result.password = static_cast<QKeychain::ReadPasswordJob *>(job)->textData();
        });
}

void Keychain::writePassword(const QString &service, const QString &account, const QString &password,
    QObject *context, Done done)
{
    auto *job = new QKeychain::WritePasswordJob(service);
    job->setTextData(password);
    run(job, account, context, std::move(done));
}

void Keychain::deletePassword(const QString &service, const QString &account, QObject *context, Done done)
{
    run(new QKeychain::DeletePasswordJob(service), account, context, std::move(done));
}

} // namespace platform
