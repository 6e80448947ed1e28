#include "WDOPKPeerConnectionDelegate.h"

#include "WDOPKConnection.h"
#include "WDOPKError.h"
#include "WDOPKPeer.h"
#include "WDOPKPeerIdentity.h"

#include "platform/foundation/Log.h"

#include <QTimer>

WDOPKPeerConnectionDelegate::WDOPKPeerConnectionDelegate(const WDOPKPeerMetadataPtr &localPeerMetadata,
    WDOPKConnection *connection)
    : m_localPeerMetadata(localPeerMetadata)
    , m_connection(connection)
{
}

WDOPKPeerConnectionDelegate::~WDOPKPeerConnectionDelegate() = default;

WDOPKConnection *WDOPKPeerConnectionDelegate::connection() const
{
    return m_connection.data();
}

WDOPKPeerMetadataPtr WDOPKPeerConnectionDelegate::localPeerMetadata() const
{
    return m_localPeerMetadata.lock();
}

int WDOPKPeerConnectionDelegate::validateInvocation(const WDOPKMessage &invocation, const WDOPKPeerMetadataPtr &sender) const
{
    namespace T = WDOPKMessageType;
    const int level = sender ? sender->authenticationLevel() : 0;
    const QString &type = invocation.type;
    if (type == T::uniqueId || type == T::peerMetadata || type == T::ping || type == T::pong || type == T::connectToPeer)
        return Allowed;
    if (type == T::backConnect || type == T::didNotAuthenticate)
        return level >= 1 ? Allowed : Rejected;
    if (type == T::disconnectFromPeer || type == T::didUpdateMetadatas)
        return level == 2 ? Allowed : Rejected;
    return NotClassified;
}

bool WDOPKPeerConnectionDelegate::handleRequest(const WDOPKMessage &invocation)
{
    WDOPKConnection *connection = m_connection.data();
    const WDOPKPeerMetadataPtr local = localPeerMetadata();
    Q_ASSERT_X(local, "WDOPKPeerConnectionDelegate::handleRequest", "Can not get local peer metadatas");
    if (!connection || !local)
        return true;
    WDOPKPeerIdentity::debugLog(QStringLiteral(">>>>>>>> [WDOPKPeer %1] <<<<<<<<<").arg(invocation.type));
    const WDOPKPeerMetadataPtr sender = WDOPKPeerMetadata::peerMetadatasForConnection(connection);
    const QString where = QStringLiteral("WDOPKPeerConnectionDelegate, handleRequest peer(%1:%2) with peer metadatas:%3")
                              .arg(connection->peerAddress().toString())
                              .arg(connection->peerPort())
                              .arg(sender ? sender->description() : QStringLiteral("(null)"));
    if (!sender)
        WDOPKPeerIdentity::debugLog(QStringLiteral("WDOPKPeerConnectionDelegate, handleRequest can not find a peerMetadatas for %1, the request may not be accepted")
                                        .arg(connection->description()));
    const int verdict = validateInvocation(invocation, sender);
    switch (verdict) {
    case Allowed:
        return false;
    case Rejected:
        WDOPKPeerIdentity::debugLog(QStringLiteral("%1 try to message us with REJECTED selector:%2").arg(where, invocation.type));
        return true;
    case NeedsAuthentication: {
        WDOPKPeerIdentity::debugLog(QStringLiteral("%1 try to message us with a selector that needs authentication:%2").arg(where, invocation.type));
        WDOPKPeer *peer = local->peer();
        const bool twoWay = peer && peer->isTwoWayCall(invocation.type);
        if (twoWay) {
            connection->reply(invocation.sequence,
                {{QStringLiteral("exceptionName"), WDOPKFailedAuthenticationException},
                    {QStringLiteral("exceptionReason"),
                        QStringLiteral("selector:%1 needs to be authenticated before execution!").arg(invocation.type)}});
        } else {
            // The timer dies with the connection; the delegate may go first.
            QTimer::singleShot(noticeDelayMs, connection, [weakLocal = m_localPeerMetadata, connection, sender, invocation] {
                informPeerOfAuthenticationProblem(weakLocal.lock(), connection, sender, invocation);
            });
        }
        if (peer)
            peer->peerDidNotAuthenticateIncomingCall(sender, invocation, connection);
        return true;
    }
    default:
        WDOPKPeerIdentity::debugLog(QStringLiteral("%1 try to message us with an UNKNOWN selector:%2").arg(where, invocation.type));
        if (sender && sender->authenticationLevel() == 2) {
            WDOPKPeerIdentity::debugLog(QStringLiteral("%1 try to message us with an UNKNOWN selector:%2, it will be performed because the peer is authenticated!")
                                            .arg(where, invocation.type));
            return false;
        }
        return true;
    }
}

void WDOPKPeerConnectionDelegate::informPeerOfAuthenticationProblem(const WDOPKPeerMetadataPtr &local,
    WDOPKConnection *connection, const WDOPKPeerMetadataPtr &sender, const WDOPKMessage &invocation)
{
    if (!connection || !connection->isValid() || !local) {
        platform::log(QStringLiteral("WDOPKPeerConnectionDelegate, _informPeerOfAuthenticationProblem: the connection is closed, the notice for %1 is not sent")
                          .arg(invocation.type));
        return;
    }
    QVariantMap refused;
    if (sender) {
        refused = sender->archive();
    } else {
        WDOPKPeerMetadata unknown;
        unknown.setUniqueId(connection->remoteUniqueId());
        refused = unknown.archive();
    }
    connection->send(WDOPKMessageType::didNotAuthenticate,
        {{QStringLiteral("metadata"), local->archive()}, {QStringLiteral("refusedMetadata"), refused},
            {QStringLiteral("selector"), invocation.type}, {QStringLiteral("invocationSequence"), qint64(invocation.sequence)}});
}
