#pragma once

#include "WBRKRemoteManagerOf.h"
#include "WBRKTodoManager.h"

class WBRKTodoGroup;

// The tasks another running copy shares (WBRKRemoteManagerOf), with the
// filters heading and the "All Tasks" row. A peer's alarms are not read.
class WBRKRemoteTodoManager : public WBRKRemoteManagerOf<WBRKTodoManager, WBRKTodoGroup>
{
    Q_OBJECT

public:
    explicit WBRKRemoteTodoManager(
        const QByteArray &data = {}, const WBRKDayWindows &windows = {}, QObject *parent = nullptr);

    void setupTaskFilterNodes() { setupFilterNodes("setupTaskFilterNodes"); }
    WBRKTodoGroup *allTaskGroup() const { return allGroup(); }
    void setAllTaskGroup(WBRKTodoGroup *group) { setAllGroup(group); }
    QHash<QString, platform::ManagedObject *> &taskFilterNodes() { return filterNodes(); }
};
