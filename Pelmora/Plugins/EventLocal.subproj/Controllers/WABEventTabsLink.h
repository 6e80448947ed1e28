#pragma once

#include "WABPaneTabsLinkOf.h"

class WABEventAttachmentController;
class WABEventInvitationController;
class WABEventLinksController;
class WABEventLocalController;
class WABRecordTabsPane;

// The events' form of the tabs under a pane (see WABPaneTabsLink): the
// links, attachments and invitations of the selected events. The list
// keeps 230 points; within 150 of the bottom the tabs collapse; the list's
// remove button follows the delayed update of the selection. The height is
// restored once the views are in the window and stored at quit only when
// it was restored.
class WABEventTabsLink
    : public WABPaneTabsLinkOf<WABEventLinksController, WABEventAttachmentController, WABEventInvitationController>
{
public:
    explicit WABEventTabsLink(WABEventLocalController &pane);

    void restoreHeight(const QString &key);
    // The invitations tab's sort and the tabs' height, for the next launch.
    void storeAtQuit(const QString &key) const;
    // The tabs' controllers go with their views, before the view tree.
    void release();
};
