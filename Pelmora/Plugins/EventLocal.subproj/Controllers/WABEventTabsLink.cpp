#include "WABEventTabsLink.h"
#include "WABPaneTabsLinkOf_impl.h"

#include "WABEventAttachmentController.h"
#include "WABEventInvitationController.h"
#include "WABEventLinksController.h"
#include "WABEventLocalController.h"
#include "WABMetalButton.h"
#include "WABRecordTabsPane.h"
#include "WBRKEvent.h"

namespace {

WABPaneTabsLink::Kind eventTabsKind(WABEventLocalController &pane)
{
    WABPaneTabsLink::Kind kind;
    kind.identifier = QStringLiteral("3_EventTabIdentifier");
    kind.listMinimum = 230;
    kind.collapseWithin = 150;
    // The list's remove button (when shown) follows the delayed update:
    // enabled while events are selected.
    kind.selectionLoaded = [&pane](bool selected) {
        if (pane.removeButton())
            pane.removeButton()->setEnabled(selected);
    };
    return kind;
}

} // namespace

template class WABPaneTabsLinkOf<WABEventLinksController, WABEventAttachmentController, WABEventInvitationController>;

WABEventTabsLink::WABEventTabsLink(WABEventLocalController &pane)
    : WABPaneTabsLinkOf(pane, typedKind<WBRKEvent>(
                                  eventTabsKind(pane), [&pane] { return pane.eventManager(); },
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
