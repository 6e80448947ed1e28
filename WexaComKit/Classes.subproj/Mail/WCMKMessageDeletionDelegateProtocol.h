#pragma once

#include <QString>

class WCMKEmailManager;

// Follows the removal of stored e-mails by the e-mail manager. An empty
// mailbox name stands for all messages.
class WCMKMessageDeletionDelegateProtocol
{
public:
    virtual ~WCMKMessageDeletionDelegateProtocol() = default;

    virtual void managerWillDeleteMessagesForMailboxNamed(
        WCMKEmailManager *manager, const QString &mailboxName, quint64 count)
        = 0;
    virtual void managerDidDeleteMessageAtIndex(
        WCMKEmailManager *manager, quint64 index, const QString &mailboxName)
        = 0;
    virtual void managerWillSaveDeletionForMailboxNamed(WCMKEmailManager *manager, const QString &mailboxName)
        = 0;
    virtual void managerDidSaveDeletionForMailboxNamed(WCMKEmailManager *manager, const QString &mailboxName)
        = 0;
    // Asked between deletions of work the user may cancel (the layout
    // migration); true ends it and leaves the store as it was.
    virtual bool managerShouldStop(WCMKEmailManager *) { return false; }
};
