#include "WABPaneTabsLink.h"

#include "WABCalendarBrowser.h"
#include "WABInvitationTab.h"
#include "WABLinksTabController.h"
#include "WABMetalButton.h"
#include "WABRecordAttachmentController.h"
#include "WABRecordTabsPane.h"

#include <utility>

WABPaneTabsLink::WABPaneTabsLink(WABCalendarBrowser &pane, Kind kind)
    : m_kind(std::move(kind))
{
    WABRecordTabsPane::Hooks hooks;
    hooks.makeLinks = [this]() -> WABLinksTabController * {
        m_links = m_kind.makeLinks();
        return m_links.get();
    };
    hooks.makeAttachments = [this]() -> WABRecordAttachmentController * {
        m_attachments = m_kind.makeAttachments();
        return m_attachments.get();
    };
    hooks.makeInvitations = [this]() -> QWidget * {
        m_invitations = m_kind.makeInvitations();
        return m_invitations;
    };
    hooks.loadInvitations = [this](const QList<QObject *> &records) {
        if (m_invitations)
            m_kind.loadInvitations(m_invitations, records);
    };
    hooks.selection = m_kind.selection;
    // The list's remove button (when shown) follows the delayed update:
    // enabled while records are selected.
    hooks.selectionLoaded = [this, &pane](bool selected) {
        if (pane.removeButton())
            pane.removeButton()->setEnabled(selected);
        if (m_kind.selectionLoaded)
            m_kind.selectionLoaded(selected);
    };
    m_tabs = new WABRecordTabsPane(m_kind.identifier, std::move(hooks));
    m_tabs->installIn(&pane);
    m_tabs->setDividerLimits(m_kind.listMinimum, m_kind.collapseWithin);
}

WABPaneTabsLink::~WABPaneTabsLink()
{
    release();
}

WABInvitationTab *WABPaneTabsLink::invitations() const
{
    return m_invitations;
}

void WABPaneTabsLink::start()
{
    if (m_tabs)
        m_tabs->startTabViews();
}

void WABPaneTabsLink::restoreHeight(const QString &key, int windowHeight, const QString &uglyMessage)
{
    if (!m_tabs || std::exchange(m_restored, true))
        return;
    m_tabs->restoreHeight(key, windowHeight, uglyMessage);
}

void WABPaneTabsLink::storeHeight(const QString &key) const
{
    if (m_tabs)
        m_tabs->storeHeight(key);
}

void WABPaneTabsLink::release()
{
    m_links.reset();
    m_attachments.reset();
}
