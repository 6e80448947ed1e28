#include "WABDavAccountStore.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/keychain/Keychain.h"

#include <QPointer>
#include <QUuid>

#include <memory>

namespace {

std::unique_ptr<WABDavAccountStore> &sharedStore()
{
    static std::unique_ptr<WABDavAccountStore> store;
    return store;
}

} // namespace

WABDavAccountStore *WABDavAccountStore::sharedInstance()
{
    std::unique_ptr<WABDavAccountStore> &store = sharedStore();
    if (!store) {
        store.reset(new WABDavAccountStore);
        store->reload();
    }
    return store.get();
}

void WABDavAccountStore::resetSharedInstance()
{
    sharedStore().reset();
}

WABDavAccount WABDavAccountStore::account(const QString &identifier) const
{
    for (const WABDavAccount &account : m_accounts)
        if (account.identifier == identifier)
            return account;
    return {};
}

void WABDavAccountStore::reload()
{
    m_accounts = WABDavAccounts::load(platform::UserDefaults::standardUserDefaults());
    emit accountsChanged();
}

bool WABDavAccountStore::contains(const QUrl &serverUrl, const QString &username) const
{
    WABDavAccount probe;
    probe.serverUrl = serverUrl;
    probe.username = username;
    for (const WABDavAccount &account : m_accounts)
        if (account.keychainAccount() == probe.keychainAccount())
            return true;
    return false;
}

void WABDavAccountStore::addAccount(WABDavAccount account, const QString &password,
                                    std::function<void(const QString &error)> done)
{
    if (account.identifier.isEmpty())
        account.identifier = QUuid::createUuid().toString(QUuid::WithoutBraces);
    QPointer<WABDavAccountStore> self(this);
    setPassword(account, password, [self, account, done](const QString &error) {
        if (!self)
            return;
        if (error.isEmpty()) {
            self->m_accounts.append(account);
            self->store();
        }
        done(error);
    });
}

void WABDavAccountStore::removeAccount(const QString &identifier)
{
    for (qsizetype i = 0; i < m_accounts.size(); ++i) {
        if (m_accounts[i].identifier != identifier)
            continue;
        const WABDavAccount gone = m_accounts.takeAt(i);
        // Another account of the same user and server would share the secret.
        if (!contains(gone.serverUrl, gone.username))
            platform::Keychain::deletePassword(WABDavAccount::keychainService(), gone.keychainAccount(), this,
                                               [](const platform::Keychain::Result &) {});
        store();
        return;
    }
}

void WABDavAccountStore::setSynced(const QString &identifier, const WABDavAccountCollection &collection, bool synced)
{
    for (WABDavAccount &account : m_accounts) {
        if (account.identifier != identifier)
            continue;
        for (WABDavAccountCollection &known : account.collections)
            if (known.isSameAs(collection) && known.synced != synced) {
                known.synced = synced;
                store();
            }
    }
}

void WABDavAccountStore::setCollectionLook(const QString &identifier, const WABDavCollection &collection)
{
    WABDavAccountCollection changed;
    changed.collection = collection;
    bool any = false;
    for (WABDavAccount &account : m_accounts) {
        if (account.identifier != identifier)
            continue;
        for (WABDavAccountCollection &known : account.collections)
            if (known.isSameAs(changed)
                && (known.collection.displayName != collection.displayName || known.collection.color != collection.color)) {
                known.collection.displayName = collection.displayName;
                known.collection.color = collection.color;
                any = true;
            }
    }
    if (any)
        store();
}

void WABDavAccountStore::updateCollections(const QString &identifier, const QList<WABDavAccountCollection> &discovered)
{
    for (WABDavAccount &account : m_accounts)
        if (account.identifier == identifier) {
            account.mergeDiscovered(discovered);
            store();
        }
}

void WABDavAccountStore::setPassword(const WABDavAccount &account, const QString &password,
                                     std::function<void(const QString &error)> done)
{
    platform::Keychain::writePassword(WABDavAccount::keychainService(), account.keychainAccount(), password, this,
                                      [done](const platform::Keychain::Result &result) {
                                          done(result.ok ? QString()
                                                         : result.error.isEmpty()
                                                             ? QStringLiteral("the secret store did not answer")
                                                             : result.error);
                                      });
}

void WABDavAccountStore::readPassword(const WABDavAccount &account,
                                      std::function<void(const QString &password, const QString &error)> done)
{
    platform::Keychain::readPassword(WABDavAccount::keychainService(), account.keychainAccount(), this,
                                     [done](const platform::Keychain::Result &result) {
                                         if (result.ok)
                                             done(result.password, {});
                                         else
                                             done({}, result.notFound ? QStringLiteral("no password is kept")
                                                                      : result.error);
                                     });
}

void WABDavAccountStore::store()
{
    WABDavAccounts::save(platform::UserDefaults::standardUserDefaults(), m_accounts);
    emit accountsChanged();
}
