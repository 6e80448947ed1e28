#pragma once

#include "WABDavCollection.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <QVariantMap>

namespace platform {
class UserDefaults;
}

// A collection the server offers (a calendar, a task list or an address
// book) and whether the user ticked it to be kept in step.
struct WABDavAccountCollection
{
    WABDavCollection collection;
    bool synced = false;

    // The same collection: same path and kind.
    bool isSameAs(const WABDavAccountCollection &other) const;
    QVariantMap toVariant() const;
    static WABDavAccountCollection fromVariant(const QVariantMap &map);
    // "Calendar", "Task list", "Address book", for people.
    static QString kindTitle(WABDavCollection::Kind kind);
};

// A server account: where it is, who signs in, and the collections found
// there. The password is not part of it: it lives in the secret store under
// keychainService() and keychainAccount().
struct WABDavAccount
{
    QString identifier;
    // Where discovery found the server; the collections' paths are on its host.
    QUrl serverUrl;
    QString username;
    QList<WABDavAccountCollection> collections;

    // "ann on dav.example.org".
    QString title() const;
    QList<WABDavAccountCollection> syncedCollections() const;
    // Replaces the collections with those just discovered, keeping the ticks
    // of the ones already known (matched by URL).
    void mergeDiscovered(const QList<WABDavAccountCollection> &discovered);

    static QString keychainService();
    // "user@host:port": one secret per user and server.
    QString keychainAccount() const;

    QVariantMap toVariant() const;
    static WABDavAccount fromVariant(const QVariantMap &map);
    };

// The accounts kept in the program's settings (never with a password).
namespace WABDavAccounts {

extern const char *const settingsKey;

QList<WABDavAccount> load(const platform::UserDefaults &defaults);
void save(platform::UserDefaults &defaults, const QList<WABDavAccount> &accounts);

} // namespace WABDavAccounts
