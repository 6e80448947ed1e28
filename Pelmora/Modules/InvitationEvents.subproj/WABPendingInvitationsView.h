#pragma once

#include "WABUserIdentity.h"

#include <QPointer>
#include <QSet>
#include <QWidget>

#include <functional>

class QLabel;
class QListView;
class QStandardItemModel;
class WABHeldInvitations;
class WBRKEvent;
class WBRKEventManager;

// The pending invitations of the event source list: the invitations of the
// event store's own file the user has neither answered nor deleted, and the
// messages held because their sender was not the one who may send them,
// under the title "PENDING NOTIFICATIONS". A row shows the summary with its
// headline below it when expanded (the info button, or the right arrow;
// the left arrow collapses); every change of the content collapses all
// rows. Opening a row shows the invitation in its own window, or, for a
// held message, asks whether to apply it; Delete removes the invitation
// (see WABEventInvitationDeletion) or discards the held message.
class WABPendingInvitationsView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int RowHeight = 19;
    static constexpr int ExpandedRowHeight = 45;

    explicit WABPendingInvitationsView(WBRKEventManager *store, QWidget *parent = nullptr);

    // Fetches the invitations again (after the event store saved).
    void reload();
    int invitationCount() const;
    QList<WBRKEvent *> invitations() const;
    QStringList heldIdentifiers() const;

    bool isExpanded(int row) const { return m_expanded.contains(row); }
    void toggleExpanded(int row);
    void moveRight();
    void moveLeft();
    void openRow(int row);
    void deleteSelectedRow();

    QListView *listView() const { return m_list; }
    QLabel *titleLabel() const { return m_title; }
    // Whether the invitations are shown (rather than the filters), for the segment image.
    void setShown(bool shown);
    QString segmentImageName() const;

    // The user, the held messages, and the receiver accepting them; the
    // defaults are the program's.
    void setUserIdentity(std::function<WABUserIdentity()> identity);
    void setHeldInvitations(WABHeldInvitations *held);

Q_SIGNALS:
    void contentChanged(int invitationCount);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int selectedRow() const;
    WBRKEvent *eventAt(int row) const;
    QString heldAt(int row) const;

    QPointer<WBRKEventManager> m_store;
    QPointer<WABHeldInvitations> m_held;
    QStandardItemModel *m_model = nullptr;
    QListView *m_list = nullptr;
    QLabel *m_title = nullptr;
    QSet<int> m_expanded;
    QList<QPointer<WBRKEvent>> m_events;
    bool m_shown = false;
    std::function<WABUserIdentity()> m_identity;
};
