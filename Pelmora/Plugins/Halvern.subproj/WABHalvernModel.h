#pragma once

#include "WABSHPeerModel.h"

#include <memory>

class WABHalvernWindowController;
class WBRKRemoteEventManager;

// The events of one remote peer's shared calendar: an in-memory event store
// filled from the peer's iCalendar data, the peer's categories and its node
// in the events source list. Made with the peer's record, so the events
// views show a remote peer like the local events.
class WABHalvernModel : public WABSHPeerModel
{
    Q_OBJECT

public:
    explicit WABHalvernModel(QObject *parent = nullptr);
    ~WABHalvernModel() override;

    // The store, made empty on first use; a new store gets the model's
    // category controller. No store drops it (a lost peer).
    WBRKRemoteEventManager *eventManager();
    void setEventManager(std::unique_ptr<WBRKRemoteEventManager> store);
    bool hasEventManager() const { return bool(m_eventManager); }
    // The windows of the peer's events, made on first use.
    WABHalvernWindowController *windowController();
    // The windows when they were made, else null.
    WABHalvernWindowController *madeWindowController() const { return m_windowController; }
    // WABCalendarModel: the store the browser and its filter pane show.
    QObject *calendarStore() const override;

protected:
    QObject *peerWindows() const override;

private:
    std::unique_ptr<WBRKRemoteEventManager> m_eventManager;
    WABHalvernWindowController *m_windowController = nullptr;
};
