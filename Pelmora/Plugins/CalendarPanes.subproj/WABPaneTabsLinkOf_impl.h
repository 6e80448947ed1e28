#pragma once

// The members of WABPaneTabsLinkOf; only the kind's file includes this, and
// instantiates the template there.

#include "WABPaneTabsLinkOf.h"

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
