#pragma once

//
//  W A R N I N G
//  -------------
//
// This file is not part of the WexaDistributedObjectPeerKit API. It is an implementation detail
// of the sources in the folder and may change or disappear without notice; only
// WexaDistributedObjectPeerKit itself and its own tests can include it.
//

#include "WDOPKConnection.h"
#include "WDOPKPeer.h"
#include "WDOPKPeerConnectionDelegate.h"

#include <QHash>
#include <QTcpServer>
#include <QTimer>

#include <unordered_map>

class QThread;

// The listening side of a started peer and the owner of its connections and
// their delegates; lives on the peer's server thread.
class WDOPKPeerServer : public QTcpServer
{
    Q_OBJECT

public:
    explicit WDOPKPeerServer(WDOPKPeer *peer);
    ~WDOPKPeerServer() override;

    // Makes the local metadata and listens; answers whether it listens.
    bool start();
    // Tells every peer, drops them, closes every connection.
    void stop();

    WDOPKConnection::Settings settings(std::function<QString(const QString &)> passwordForRemote) const;
    // Takes a new connection: gives it a connection delegate and routes its calls.
    void attach(WDOPKConnection *connection);
    void startPingTimer();

    QTimer pingTimer;

    int incomingCount() const { return int(m_incoming.size()); }

protected:
    void incomingConnection(qintptr socketDescriptor) override;

private:
    struct Incoming
    {
        QString address;
        quint64 order = 0;
    };
    struct Backoff
    {
        int failures = 0;
        qint64 until = 0; // ms since the epoch
    };

    // Whether a connection from that address may come in now, making room
    // for it when that is allowed.
    bool admit(const QString &address);
    // Closes the unauthenticated connection that should go first; false when
    // there is none.
    bool evictOne(const QString &fromAddress = QString());
    void proofChecked(WDOPKConnection *connection, bool passwordRequired);
    void checkIntroduced(WDOPKConnection *connection);

    WDOPKPeer *m_peer;
    QHash<WDOPKConnection *, Incoming> m_incoming;
    quint64 m_nextOrder = 0;
    QHash<QString, Backoff> m_backoff;
    std::unordered_map<WDOPKConnection *, std::unique_ptr<WDOPKPeerConnectionDelegate>> m_delegates;
    WDOPKTlsIdentity m_identity;
    WDOPKMessageSchema m_schema;
};

// Ends a server thread and deletes it with the server it ran. A thread still
// busy after waitMs (a call that does not come back) is not deleted under
// its feet, which would abort the process: both go once it ends.
// Answers whether the thread had ended in time.
bool endServerThread(QThread *thread, QObject *server, int waitMs);
