#pragma once

// The members of WABPaneTabsLinkOf; only the kind's file includes this, and
// instantiates the template there.

#include "WABPaneTabsLinkOf.h"
#include "WABRecordTabsPane.h"

#include <memory>

template<typename Links, typename Attachments, typename Invitations>
Links *WABPaneTabsLinkOf<Links, Attachments, Invitations>::links() const
{
    return static_cast<Links *>(m_core.links());
}

template<typename Links, typename Attachments, typename Invitations>
Attachments *WABPaneTabsLinkOf<Links, Attachments, Invitations>::attachments() const
{
    return static_cast<Attachments *>(m_core.attachments());
}

template<typename Links, typename Attachments, typename Invitations>
Invitations *WABPaneTabsLinkOf<Links, Attachments, Invitations>::invitations() const
{
    return static_cast<Invitations *>(m_core.invitations());
}

template<typename Links, typename Attachments, typename Invitations>
template<typename Record, typename Store, typename Selected>
WABPaneTabsLink::Kind WABPaneTabsLinkOf<Links, Attachments, Invitations>::typedKind(WABPaneTabsLink::Kind kind,
                                                                                   Store store, Selected selected)
{
    kind.makeLinks = [] { return std::make_unique<Links>(); };
    kind.makeAttachments = [] { return std::make_unique<Attachments>(); };
    kind.makeInvitations = [store] { return new Invitations(store()); };
    kind.loadInvitations = [](WABInvitationTab *tab, const QList<QObject *> &records) {
        static_cast<Invitations *>(tab)->setSourcesArray(WABRecordTabs::recordsOfKind<Record>(records));
    };
    kind.selection = [selected] {
        const QList<Record *> records = selected();
        return QList<QObject *>(records.cbegin(), records.cend());
    };
    return kind;
}
