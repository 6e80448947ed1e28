#pragma once

#include "WABPaneTabsLinkOf.h"

class WABRecordTabsPane;
class WABTaskAttachmentController;
class WABTaskInvitationController;
class WABTaskLinksController;
class WABTaskLocalController;

// The tasks' form of the tabs under a pane (see WABPaneTabsLink): the
// links, attachments and invitations of the selected tasks. The list keeps
// 100 points; within 150 of the bottom the tabs collapse. The height is
// restored at start within the main window and stored at quit.
class WABTaskTabsLink
    : public WABPaneTabsLinkOf<WABTaskLinksController, WABTaskAttachmentController, WABTaskInvitationController>
{
public:
    explicit WABTaskTabsLink(WABTaskLocalController &pane);

    void restoreHeight(const QString &key);
    // The invitations tab stops and keeps its sort; the height is stored.
    void storeAtQuit(const QString &key) const;
    void release() { m_core.release(); }
};
