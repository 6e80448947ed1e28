#pragma once

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>

// The host names of peers' addresses, for the lists that name a peer which
// advertises no name of its own. The reverse lookup runs in the background;
// until it ends, and when it finds no name, the address names the peer.
// Each address is looked up once per process. For the thread the instance
// lives on (the main thread's for the shared one).
class WDOPKHostNames : public QObject
{
    Q_OBJECT

public:
    explicit WDOPKHostNames(QObject *parent = nullptr);
    ~WDOPKHostNames() override;

    // The process's one table.
    static WDOPKHostNames *sharedInstance();

    // The host name of the address (IPv4 or IPv6 text) when its lookup has
    // ended, else the address itself; the first ask starts the lookup.
    // Anything that is not an address comes back as it is.
    QString hostNameForAddressData(const QString &address);
    // Whether the address's lookup has ended (with or without a name).
    bool isResolved(const QString &address) const { return m_names.contains(address); }

Q_SIGNALS:
    // A lookup ended; hostName is the address when none was found.
    void hostNameResolved(const QString &address, const QString &hostName);

private:
    QHash<QString, QString> m_names;
    QSet<QString> m_pending;
};
