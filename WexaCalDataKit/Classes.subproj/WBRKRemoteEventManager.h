#pragma once

#include "WBRKEventManager.h"
#include "WBRKRemoteManagerOf.h"

class WBRKEventGroup;

// The events another running copy shares (WBRKRemoteManagerOf), with the
// filters heading and the all-events row.
class WBRKRemoteEventManager : public WBRKRemoteManagerOf<WBRKEventManager, WBRKEventGroup>
{
    Q_OBJECT

public:
    explicit WBRKRemoteEventManager(
        const QByteArray &data = {}, const WBRKDayWindows &windows = {}, QObject *parent = nullptr);

    void setupEventFilterNodes() { setupFilterNodes("setupEventFilterNodes"); }
    WBRKEventGroup *allEventGroup() const { return allGroup(); }
    void setAllEventGroup(WBRKEventGroup *group) { setAllGroup(group); }
    QHash<QString, platform::ManagedObject *> &eventFilterNodes() { return filterNodes(); }
};
