#include "WABTaskTabsLink.h"
#include "WABPaneTabsLinkOf_impl.h"

#include "WABRecordTabsPane.h"
#include "WABTaskAttachmentController.h"
#include "WABTaskInvitationController.h"
#include "WABTaskLinksController.h"
#include "WABTaskLocalController.h"
#include "WBRKTodo.h"

#include "platform/ui/ResponderChain.h"

namespace {

WABPaneTabsLink::Kind taskTabsKind()
{
    WABPaneTabsLink::Kind kind;
    kind.identifier = QStringLiteral("3_TaskTabIdentifier");
    kind.listMinimum = 100;
    kind.collapseWithin = 150;
    return kind;
}

} // namespace

template class WABPaneTabsLinkOf<WABTaskLinksController, WABTaskAttachmentController, WABTaskInvitationController>;

WABTaskTabsLink::WABTaskTabsLink(WABTaskLocalController &pane)
    : WABPaneTabsLinkOf(pane, typedKind<WBRKTodo>(
                                  taskTabsKind(), [&pane] { return pane.todoManager(); },
                                  [&pane] { return pane.selectedTasks(); }))
{
}

void WABTaskTabsLink::restoreHeight(const QString &key)
{
    const QWidget *window = platform::ResponderChain::mainWindow();
    m_core.restoreHeight(key, window ? window->height() : 0,
                         QStringLiteral("*** WABTaskLocalController : splitter position value was ugly, so its has "
                                        "been reseted ***"));
}

void WABTaskTabsLink::storeAtQuit(const QString &key) const
{
    if (WABTaskInvitationController *invitations = this->invitations())
        invitations->applicationIsTerminating();
    m_core.storeHeight(key);
}
