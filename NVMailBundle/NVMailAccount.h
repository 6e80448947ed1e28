#pragma once

#include <QList>
#include <QString>

namespace platform {
class UserDefaults;
}

// An outgoing mail account of the bridge: the address it sends as, its SMTP
// server and the Maildir that keeps its sent messages. Kept in the user
// default accountsKey as a list of dictionaries ("address", "host", "port",
// "tls", "login", "maildir", "default"); the password is in the secret store
// under passwordService, account login.
struct NVMailAccount
{
    static constexpr const char *accountsKey = "NVMailBundleAccounts";
    static constexpr const char *passwordService = "Pelmora Mail";

    QString address;
    QString host;
    quint16 port = 0;
    bool tls = true;
    QString login;
    QString maildir;
    bool isDefault = false;

    bool isValid() const { return !host.isEmpty(); }

    static QList<NVMailAccount> fromDefaults(const platform::UserDefaults &defaults);
    // The account of the sender's address (case ignored), else the default
    // one, else the only one; invalid when there is none to choose.
    static NVMailAccount choose(const QList<NVMailAccount> &accounts, const QString &senderAddress);
};
