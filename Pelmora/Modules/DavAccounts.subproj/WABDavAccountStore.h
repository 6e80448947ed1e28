#pragma once

#include "WABDavAccount.h"

#include <QObject>

#include <functional>

// The program's server accounts: kept in its settings, their passwords in
// the secret store. One shared instance; the pane changes it, the sync
// follows its changes.
class WABDavAccountStore : public QObject
{
    Q_OBJECT
public:
    static WABDavAccountStore *sharedInstance();
    // Forgets the shared instance (tests).
    static void resetSharedInstance();

    QList<WABDavAccount> accounts() const { return m_accounts; }
    WABDavAccount account(const QString &identifier) const;
    // Reads the settings again.
    void reload();

    // Whether an account of this user on this server is kept already.
    bool contains(const QUrl &serverUrl, const QString &username) const;

    // Keeps the password in the secret store, then the account (a new
    // identifier is given when it has none); done gets the secret store's
    // error, empty when all went well. Nothing is kept when the password
    // could not be.
    void addAccount(WABDavAccount account, const QString &password, std::function<void(const QString &error)> done);
    // Forgets the account and its password. What was synced stays.
    void removeAccount(const QString &identifier);
    // Ticks or unticks one collection.
    void setSynced(const QString &identifier, const WABDavAccountCollection &collection, bool synced);
    // The name and colour a sync read from the server for one of the
    // account's collections (found by kind and path).
    void setCollectionLook(const QString &identifier, const WABDavCollection &collection);
    // The collections found by a new discovery (ticks kept).
    void updateCollections(const QString &identifier, const QList<WABDavAccountCollection> &discovered);

    // A new password for the account, in the secret store; done gets its
    // error, empty when it was kept.
    void setPassword(const WABDavAccount &account, const QString &password,
                     std::function<void(const QString &error)> done);
    // The account's password from the secret store (empty and an error when
    // there is none or no store answers).
    void readPassword(const WABDavAccount &account,
                      std::function<void(const QString &password, const QString &error)> done);

Q_SIGNALS:
    void accountsChanged();

private:
    WABDavAccountStore() = default;
    void store();

    QList<WABDavAccount> m_accounts;
};
