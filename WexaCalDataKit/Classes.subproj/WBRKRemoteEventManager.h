#pragma once

#include "WBRKEventManager.h"

#include <QByteArray>
#include <QHash>

#include <memory>

class WBRKEventGroup;
class WBRKRemoteCalendarStore;

// The events another running copy shares, held in memory only: an event
// store without file and without metadata files, loaded from the peer's
// iCalendar data, with the two group rows the sharing views show.
class WBRKRemoteEventManager : public WBRKEventManager
{
    Q_OBJECT

public:
    explicit WBRKRemoteEventManager(
        const QByteArray &data = {}, const WBRKDayWindows &windows = {}, QObject *parent = nullptr);
    ~WBRKRemoteEventManager() override;

    // Loads the data and saves; answers whether the store holds it now. Data
    // that cannot be decoded or that libical refuses loads nothing and
    // answers false; the store stays as it was.
    bool loadFromData(const QByteArray &data, const WBRKDayWindows &windows);
    // Creates the filters heading and the all-events row in the in-memory store.
    void setupEventFilterNodes();
    // Forgets everything loaded; always true.
    bool reset();

    bool isValid() const;
    void setIsValid(bool valid);
    WBRKEventGroup *allEventGroup() const;
    void setAllEventGroup(WBRKEventGroup *group);
    WBRKEventGroup *filtersGroup() const;
    void setFiltersGroup(WBRKEventGroup *group);
    // Smart groups of the shared list by criterion, filled by the sharing views.
    QHash<QString, platform::ManagedObject *> &eventFilterNodes();

private:
    std::unique_ptr<WBRKRemoteCalendarStore> m_remote;
};
