#include "NVMailAccount.h"

#include "platform/foundation/UserDefaults.h"

QList<NVMailAccount> NVMailAccount::fromDefaults(const platform::UserDefaults &defaults)
{
    QList<NVMailAccount> accounts;
    for (const QVariant &value : defaults.arrayForKey(QString::fromLatin1(accountsKey))) {
        const QVariantMap map = value.toMap();
        NVMailAccount account;
        account.address = map.value(QStringLiteral("address")).toString().trimmed();
        account.host = map.value(QStringLiteral("host")).toString().trimmed();
        account.port = quint16(map.value(QStringLiteral("port")).toUInt());
        account.tls = map.value(QStringLiteral("tls"), true).toBool();
        account.login = map.value(QStringLiteral("login")).toString();
        account.maildir = map.value(QStringLiteral("maildir")).toString();
        account.isDefault = map.value(QStringLiteral("default")).toBool();
        if (account.isValid())
            accounts.append(account);
    }
    return accounts;
}

NVMailAccount NVMailAccount::choose(const QList<NVMailAccount> &accounts, const QString &senderAddress)
{
    for (const NVMailAccount &account : accounts) {
        if (!senderAddress.isEmpty() && account.address.compare(senderAddress, Qt::CaseInsensitive) == 0)
            return account;
    }
    for (const NVMailAccount &account : accounts) {
        if (account.isDefault)
            return account;
    }
    return accounts.size() == 1 ? accounts.first() : NVMailAccount{};
}
