#include "WABEventTabsLink.h"
#include "WABPaneTabsLinkOf_impl.h"

#include "WABEventAttachmentController.h"
#include "WABEventInvitationController.h"
#include "WABEventLinksController.h"
#include "WABEventLocalController.h"
#include "WABRecordTabsPane.h"
#include "WBRKEvent.h"

namespace {

WABPaneTabsLink::Kind eventTabsKind()
{
    WABPaneTabsLink::Kind kind;
    kind.identifier = QStringLiteral("3_EventTabIdentifier");
    kind.listMinimum = 230;
    kind.collapseWithin = 150;
    return kind;
}

} // namespace

template class WABPaneTabsLinkOf<WABEventLinksController, WABEventAttachmentController, WABEventInvitationController>;

WABEventTabsLink::WABEventTabsLink(WABEventLocalController &pane)
    : WABPaneTabsLinkOf(pane, typedKind<WBRKEvent>(
                                  eventTabsKind(), [&pane] { return pane.eventManager(); },
                                  [&pane] { return pane.selectedEvents(); }))
{
}

void WABEventTabsLink::restoreHeight(const QString &key)
{
    WABRecordTabsPane *tabs = m_core.tabs();
    m_core.restoreHeight(key, tabs ? tabs->window()->height() : 0,
                         QStringLiteral("*** WABEventLocalController : splitter position value was ugly, so its "
                                        "has been reseted ***"));
}

void WABEventTabsLink::storeAtQuit(const QString &key) const
{
    if (WABEventInvitationController *invitations = this->invitations())
        invitations->storeSortDescriptors();
    // A layout never restored leaves the stored height as it was.
    if (m_core.heightRestored())
        m_core.storeHeight(key);
}

void WABEventTabsLink::release()
{
    m_core.release();
    delete m_core.invitations();
}
