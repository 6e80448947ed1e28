#pragma once

#include "WABPendingInvitationsList.h"

#include <QPointer>

class WABHeldInvitations;
class WBRKEvent;
class WBRKEventManager;

// The pending invitations of the event source list (see
// WABPendingInvitationsList): the invitations of the event store's own
// file, and after them the messages held because their sender was not the
// one who may send them. Opening an invitation shows it in its own window;
// opening a held message asks whether to apply it; Delete removes the
// invitation (see WABEventInvitationDeletion) or discards the held message.
class WABPendingInvitationsView : public WABPendingInvitationsList
{
    Q_OBJECT
public:
    explicit WABPendingInvitationsView(WBRKEventManager *store, QWidget *parent = nullptr);

    QList<WBRKEvent *> invitations() const;
    QStringList heldIdentifiers() const;

    // The held messages; the calendar's by default.
    void setHeldInvitations(WABHeldInvitations *held);

protected:
    QList<QStandardItem *> otherRows() override;
    bool openOtherRow(int row) override;
    bool deleteOtherRow(int row) override;

private:
    static Kind kind(WBRKEventManager *store);
    QString heldAt(int row) const;

    QPointer<WABHeldInvitations> m_held;
};
