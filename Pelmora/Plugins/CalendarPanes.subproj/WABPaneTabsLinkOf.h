#pragma once

#include "WABPaneTabsLink.h"

// The tabs under a pane typed for one kind: its links, attachments and
// invitations controllers. The members are defined in
// WABPaneTabsLinkOf_impl.h and instantiated in the kind's file.
template<typename Links, typename Attachments, typename Invitations>
class WABPaneTabsLinkOf
{
public:
    WABRecordTabsPane *tabs() const { return m_core.tabs(); }
    Links *links() const;
    Attachments *attachments() const;
    Invitations *invitations() const;

    void start() { m_core.start(); }

protected:
    WABPaneTabsLinkOf(WABCalendarBrowser &pane, WABPaneTabsLink::Kind kind)
        : m_core(pane, std::move(kind))
    {
    }

    WABPaneTabsLink m_core;
};
