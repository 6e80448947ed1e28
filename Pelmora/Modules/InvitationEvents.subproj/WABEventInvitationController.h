#pragma once

#include "WABInvitationTabOf.h"

#include "WBRKEvent.h"
#include "WBRKEventManager.h"

// The invitations tab of the events pane (see WABInvitationTab), over the
// event store: the filter and the sort are remembered; files
// dropped between rows go to the calendar's invitation receiver; Delete
// removes the selected row (see WABEventInvitationDeletion).
class WABEventInvitationController : public WABInvitationTabOf<WBRKEvent, WBRKEventManager>
{
    Q_OBJECT
public:
    explicit WABEventInvitationController(WBRKEventManager *store, QWidget *parent = nullptr);

    QWidget *invitEventView() { return this; }
    QList<WBRKEvent *> events() const { return records(); }
    WBRKEvent *eventAt(int row) const { return recordAt(row); }
    void showRelatedEventActivated() { showRelatedActivated(); }

    // The rows' texts and images, shared with the pending invitations list.
    static WABInvitationListModel::Rows rows();

    static const QString kFilterDefault; // "3_EventInvitsFilter"
    // The table's sort, kept between launches.
    static const QString kSortDefault; // "3_EventInvitationTableViewDescriptors"

private:
    static Kind kind(WBRKEventManager *store);
};
