#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>

class QToolButton;
class WABPendingInvitationsList;
class WABTileView;
class WTKPopUpButton;
namespace platform {
class ManagedObjectContext;
}

// The two segments of a calendar source list's bar: 0 shows the source list
// (the first view of the pane's tile view) and the actions button, 1 the
// pending invitations (its second view). The segments sit where the actions
// button was; the button moves right. Every save of the store reloads the
// invitations on the next pass of the event loop; each change of them sets
// the segment images and is told to the owner.
class WABPendingInvitationsSwitch : public QObject
{
    Q_OBJECT
public:
    // The list becomes the tile view's second view; `tips` are the two
    // segments' tool tips.
    WABPendingInvitationsSwitch(WABTileView *tiles, WTKPopUpButton *actions, WABPendingInvitationsList *list,
                                platform::ManagedObjectContext *store, const QStringList &tips, QObject *parent);

    WABPendingInvitationsList *list() const { return m_list; }
    QToolButton *segment(int segment) const;
    int shownSegment() const { return m_shown; }
    // The image names the two segments show now.
    QStringList segmentImageNames() const;
    void show(int segment);

Q_SIGNALS:
    // The invitations changed (after the segment images were set).
    void countChanged(int count);

private:
    void updateSegmentImages();

    QPointer<WABTileView> m_tiles;
    QPointer<WTKPopUpButton> m_actions;
    QPointer<WABPendingInvitationsList> m_list;
    QPointer<QToolButton> m_segments[2];
    int m_shown = 0;
    bool m_reloadScheduled = false;
};
