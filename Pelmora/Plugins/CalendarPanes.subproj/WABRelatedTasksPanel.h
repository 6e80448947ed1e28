#pragma once

#include <QtPlugin>

class QDateTime;
class QWidget;

// The tasks panel the events pane shows under its inspector: the tasks
// module makes it, the events module finds it by its class name and drives
// it through this interface (qobject_cast on the object found).
class WABRelatedTasksPanel
{
public:
    virtual ~WABRelatedTasksPanel() = default;

    // The period the event source list shows: every task in the All mode
    // (`allMode`), else those of start to end.
    virtual void prepareFetchPredicate(bool allMode, const QDateTime &start, const QDateTime &end) = 0;
    // Enabled, the panel shows what it fetched; disabled, it keeps the
    // fetch for later.
    virtual void setEnabled(bool enabled) = 0;
    // The panel's view, and the grip along its title that moves the
    // divider above it (none when it has no grip).
    virtual QWidget *taskForEventView() = 0;
    virtual QWidget *taskForEventHandlerView() = 0;

protected:
    WABRelatedTasksPanel() = default;
    WABRelatedTasksPanel(const WABRelatedTasksPanel &) = default;
    WABRelatedTasksPanel &operator=(const WABRelatedTasksPanel &) = default;
};

#define WABRelatedTasksPanel_iid "org.pelmora.WABRelatedTasksPanel"
Q_DECLARE_INTERFACE(WABRelatedTasksPanel, WABRelatedTasksPanel_iid)
