#pragma once

#include "WABMosswickModification.h"
#include "WABMosswickPeerMetadata.h"

#include "WABSHPeer.h"

// The task sharing peer (see WABSHPeer): its records are tasks and it
// listens on a port of its own.
class WABMosswickPeer : public WABSHPeer
{
    Q_OBJECT

public:
    static constexpr qint32 sharingPortNumber = 6302;

    // An empty id: the id made from the stored defaults.
    explicit WABMosswickPeer(const QString &uniqueId = QString(), QObject *parent = nullptr);

    WDOPKPeerMetadataPtr makeMetadata() const override;
};
