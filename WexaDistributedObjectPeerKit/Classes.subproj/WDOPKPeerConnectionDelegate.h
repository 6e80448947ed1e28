#pragma once

#include "WDOPKMessageSchema.h"
#include "WDOPKPeerMetadata.h"

#include <QPointer>

class WDOPKConnection;

// The gate of one connection: for every call that arrives it finds the
// sender's record (the record that holds this connection), and decides by
// the call's type and the sender's authentication level whether the call is
// performed, dropped without reply, or refused with the not-authenticated
// notice. Subclasses add the rules of their own calls.
//
// The level of a sender is the outcome of the password proof of this
// connection, stored in its record; a sender with no record yet is at level 0.
class WDOPKPeerConnectionDelegate
{
public:
    enum Verdict { NotClassified = -1, Rejected = 0, NeedsAuthentication = 1, Allowed = 2 };

    WDOPKPeerConnectionDelegate(const WDOPKPeerMetadataPtr &localPeerMetadata, WDOPKConnection *connection);
    virtual ~WDOPKPeerConnectionDelegate();
    WDOPKPeerConnectionDelegate(const WDOPKPeerConnectionDelegate &) = delete;
    WDOPKPeerConnectionDelegate &operator=(const WDOPKPeerConnectionDelegate &) = delete;

    WDOPKConnection *connection() const;
    WDOPKPeerMetadataPtr localPeerMetadata() const;

    // The classification of a call; subclasses call this first and classify
    // only what it answers NotClassified for.
    virtual int validateInvocation(const WDOPKMessage &invocation, const WDOPKPeerMetadataPtr &sender) const;

    // Decides on an incoming call (on the connection's thread): false lets the
    // peer perform it, true means it was dealt with here (dropped or refused).
    bool handleRequest(const WDOPKMessage &invocation);

    // Seconds between a refusal and the notice to the sender.
    static constexpr int noticeDelayMs = 1000;

private:
    // The delayed notice: tells the sender which of its calls was refused.
    static void informPeerOfAuthenticationProblem(const WDOPKPeerMetadataPtr &local, WDOPKConnection *connection,
        const WDOPKPeerMetadataPtr &sender, const WDOPKMessage &invocation);

    std::weak_ptr<WDOPKPeerMetadata> m_localPeerMetadata;
    QPointer<WDOPKConnection> m_connection;
};
