#include "WABDavAccount.h"

#include "platform/foundation/LocalizedString.h"
#include "platform/foundation/UserDefaults.h"


namespace {

QString davText(const char *key)
{
    return platform::localizedString(key, QStringLiteral("NV4Strings"));
}

const struct
{
    WABDavCollection::Kind kind;
    const char *name;
} kindNames[] = {
    {WABDavCollection::Kind::Events, "events"},
    {WABDavCollection::Kind::Tasks, "tasks"},
    {WABDavCollection::Kind::Contacts, "contacts"},
};

// Paths compare without their trailing slash: servers write them either way.
QString comparablePath(const QString &path)
{
    return path.endsWith(QLatin1Char('/')) ? path.chopped(1) : path;
}

} // namespace

bool WABDavAccountCollection::isSameAs(const WABDavAccountCollection &other) const
{
    return collection.kind == other.collection.kind
        && comparablePath(collection.path) == comparablePath(other.collection.path);
}

QVariantMap WABDavAccountCollection::toVariant() const
{
    QVariantMap map;
    map.insert(QStringLiteral("path"), collection.path);
    for (const auto &entry : kindNames)
        if (entry.kind == collection.kind)
            map.insert(QStringLiteral("kind"), QString::fromLatin1(entry.name));
    map.insert(QStringLiteral("name"), collection.displayName);
    if (collection.color.isValid())
        map.insert(QStringLiteral("color"), collection.color.name(QColor::HexArgb));
    map.insert(QStringLiteral("synced"), synced);
    return map;
}

WABDavAccountCollection WABDavAccountCollection::fromVariant(const QVariantMap &map)
{
    WABDavAccountCollection entry;
    entry.collection.path = map.value(QStringLiteral("path")).toString();
    const QString kind = map.value(QStringLiteral("kind")).toString();
    for (const auto &known : kindNames)
        if (kind == QLatin1String(known.name))
            entry.collection.kind = known.kind;
    entry.collection.displayName = map.value(QStringLiteral("name")).toString();
    if (const QString color = map.value(QStringLiteral("color")).toString(); !color.isEmpty())
        entry.collection.color = QColor(color);
    entry.synced = map.value(QStringLiteral("synced")).toBool();
    return entry;
}

QString WABDavAccountCollection::kindTitle(WABDavCollection::Kind kind)
{
    switch (kind) {
    case WABDavCollection::Kind::Events:
        return davText("Calendar");
    case WABDavCollection::Kind::Tasks:
        return davText("Task list");
    case WABDavCollection::Kind::Contacts:
        return davText("Address book");
    }
    return {};
}

QString WABDavAccount::title() const
{
    return davText("%1 on %2").arg(username, serverUrl.host());
}

QList<WABDavAccountCollection> WABDavAccount::syncedCollections() const
{
    QList<WABDavAccountCollection> synced;
    for (const WABDavAccountCollection &collection : collections)
        if (collection.synced)
            synced.append(collection);
    return synced;
}

void WABDavAccount::mergeDiscovered(const QList<WABDavAccountCollection> &discovered)
{
    const QList<WABDavAccountCollection> known = collections;
    collections = discovered;
    for (WABDavAccountCollection &entry : collections) {
        entry.synced = false;
        for (const WABDavAccountCollection &before : known)
            if (before.synced && before.isSameAs(entry))
                entry.synced = true;
    }
}

QString WABDavAccount::keychainService()
{
    return QStringLiteral("Pelmora CalDAV and CardDAV");
}

QString WABDavAccount::keychainAccount() const
{
    const int port = serverUrl.port(serverUrl.scheme() == QLatin1String("http") ? 80 : 443);
    return QStringLiteral("%1@%2:%3").arg(username, serverUrl.host()).arg(port);
}

QVariantMap WABDavAccount::toVariant() const
{
    QVariantList list;
    for (const WABDavAccountCollection &collection : collections)
        list.append(collection.toVariant());
    return {{QStringLiteral("identifier"), identifier},
            {QStringLiteral("server"), serverUrl.toString()},
            {QStringLiteral("user"), username},
            {QStringLiteral("collections"), list}};
}

WABDavAccount WABDavAccount::fromVariant(const QVariantMap &map)
{
    WABDavAccount account;
    account.identifier = map.value(QStringLiteral("identifier")).toString();
    account.serverUrl = QUrl(map.value(QStringLiteral("server")).toString());
    account.username = map.value(QStringLiteral("user")).toString();
    for (const QVariant &collection : map.value(QStringLiteral("collections")).toList())
        account.collections.append(WABDavAccountCollection::fromVariant(collection.toMap()));
    return account;
}

namespace WABDavAccounts {

const char *const settingsKey = "DavAccounts";

QList<WABDavAccount> load(const platform::UserDefaults &defaults)
{
    QList<WABDavAccount> accounts;
    for (const QVariant &entry : defaults.arrayForKey(QLatin1String(settingsKey))) {
        WABDavAccount account = WABDavAccount::fromVariant(entry.toMap());
        // An entry without a server or an identifier is of no use: skipped.
        if (account.serverUrl.isValid() && !account.identifier.isEmpty())
            accounts.append(account);
    }
    return accounts;
}

void save(platform::UserDefaults &defaults, const QList<WABDavAccount> &accounts)
{
    QVariantList list;
    for (const WABDavAccount &account : accounts)
        list.append(account.toVariant());
    defaults.setObject(list, QLatin1String(settingsKey));
    defaults.synchronize();
}

} // namespace WABDavAccounts
