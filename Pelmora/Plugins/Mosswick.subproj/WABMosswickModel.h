#pragma once

#include "WABSHPeerModel.h"

#include <memory>

class WABMosswickWindowController;
class WBRKRemoteTodoManager;

// The tasks of one remote peer: an in-memory task store filled from the
// peer's iCalendar data, the peer's categories and its node in the tasks
// source list. Made with the peer's record, so the task views show a remote
// peer like the local tasks.
class WABMosswickModel : public WABSHPeerModel
{
    Q_OBJECT

public:
    explicit WABMosswickModel(QObject *parent = nullptr);
    ~WABMosswickModel() override;

    // The store, made empty on first use; a new store reads its category
    // names and colours from the model's category controller. No store
    // drops it (a lost peer).
    WBRKRemoteTodoManager *todoManager();
    void setTodoManager(std::unique_ptr<WBRKRemoteTodoManager> store);
    bool hasTodoManager() const { return bool(m_todoManager); }
    // The card windows of the peer's tasks; the model owns them. Null until
    // the task sharing controller sets them (it makes them on first use).
    WABMosswickWindowController *windowController() const { return m_windowController.get(); }
    void setWindowController(std::unique_ptr<WABMosswickWindowController> windows);
    // WABCalendarModel: the store the browser and its filter pane show.
    QObject *calendarStore() const override;

protected:
    QObject *peerWindows() const override;

private:
    std::unique_ptr<WBRKRemoteTodoManager> m_todoManager;
    std::unique_ptr<WABMosswickWindowController> m_windowController;
};
