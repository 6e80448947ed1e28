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
    // The typed part of `kind`: the links and attachments controllers made
    // as they are, the invitations controller over the pane's `store()`,
    // given the records of `Record` among those loaded, and the pane's
    // `selected()` records as the selection.
    template<typename Record, typename Store, typename Selected>
    static WABPaneTabsLink::Kind typedKind(WABPaneTabsLink::Kind kind, Store store, Selected selected);

    WABPaneTabsLinkOf(WABCalendarBrowser &pane, WABPaneTabsLink::Kind kind)
        : m_core(pane, std::move(kind))
    {
    }

    WABPaneTabsLink m_core;
};
