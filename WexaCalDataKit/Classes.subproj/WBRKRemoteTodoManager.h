#pragma once

#include "WBRKDayWindows.h"
#include "WBRKTodoManager.h"

#include <QByteArray>
#include <QHash>

#include <memory>

class WBRKRemoteCalendarStore;
class WBRKTodoGroup;

// The tasks another running copy shares, held in memory only: a task store
// without file and without metadata files, loaded from the peer's iCalendar
// data, with the two group rows the sharing views show.
class WBRKRemoteTodoManager : public WBRKTodoManager
{
    Q_OBJECT

public:
    explicit WBRKRemoteTodoManager(
        const QByteArray &data = {}, const WBRKDayWindows &windows = {}, QObject *parent = nullptr);
    ~WBRKRemoteTodoManager() override;

    // Loads the data and saves; answers whether the store holds it now. Data
    // that cannot be decoded or that libical refuses loads nothing and
    // answers false; the store stays as it was. A peer's alarms are not read.
    bool loadFromData(const QByteArray &data, const WBRKDayWindows &windows);
    // Creates the filters heading and the "All Tasks" row in the in-memory store.
    void setupTaskFilterNodes();
    // Forgets everything loaded; always true.
    bool reset();

    bool isValid() const;
    void setIsValid(bool valid);
    WBRKTodoGroup *allTaskGroup() const;
    void setAllTaskGroup(WBRKTodoGroup *group);
    WBRKTodoGroup *filtersGroup() const;
    void setFiltersGroup(WBRKTodoGroup *group);
    // Smart groups of the shared list by criterion, filled by the sharing views.
    QHash<QString, platform::ManagedObject *> &taskFilterNodes();

private:
    std::unique_ptr<WBRKRemoteCalendarStore> m_remote;
};
