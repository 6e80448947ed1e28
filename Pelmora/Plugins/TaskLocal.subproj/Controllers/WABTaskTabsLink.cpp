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

WABPaneTabsLink::Kind taskTabsKind(WABTaskLocalController &pane)
{
    WABPaneTabsLink::Kind kind;
    kind.identifier = QStringLiteral("3_TaskTabIdentifier");
    kind.listMinimum = 100;
    kind.collapseWithin = 150;
    kind.makeLinks = [] { return std::make_unique<WABTaskLinksController>(); };
    kind.makeAttachments = [] { return std::make_unique<WABTaskAttachmentController>(); };
    kind.makeInvitations = [&pane] { return new WABTaskInvitationController(pane.todoManager()); };
    kind.loadInvitations = [](WABInvitationTab *tab, const QList<QObject *> &records) {
        static_cast<WABTaskInvitationController *>(tab)->setSourcesArray(WABRecordTabs::recordsOfKind<WBRKTodo>(records));
    };
    kind.selection = [&pane] {
        const QList<WBRKTodo *> tasks = pane.selectedTasks();
        return QList<QObject *>(tasks.cbegin(), tasks.cend());
    };
    return kind;
}

} // namespace

template class WABPaneTabsLinkOf<WABTaskLinksController, WABTaskAttachmentController, WABTaskInvitationController>;

WABTaskTabsLink::WABTaskTabsLink(WABTaskLocalController &pane)
    : WABPaneTabsLinkOf(pane, taskTabsKind(pane))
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
