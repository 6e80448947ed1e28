#pragma once

#include "platform/mail/MailStore.h"

#include <QList>
#include <QString>

class WCMKCoreEmail;

// The user's mail accounts and mailboxes as the e-mail import sees them: the
// Maildir roots of the mail store, each one account, with the mailboxes whose
// messages may be observed.
class WEMKMailAppWrapper
{
public:
    // Over the configured mail store (the common Maildir roots and the user's
    // own). Each logs the mailboxes it leaves out of the observable ones.
    WEMKMailAppWrapper();
    explicit WEMKMailAppWrapper(platform::MailStore store);

    // Reads the mail store again (accounts and mailboxes may have changed on disk).
    void reload();
    const platform::MailStore &store() const { return m_store; }

    QList<platform::MailAccount> observableAccounts() const;
    // The account's mailboxes without its outbox (messages queued, not yet
    // sent), drafts, junk and trash folders and without folders whose own
    // name, or the name of a folder it is in, begins with "." (each logged).
    QList<platform::Mailbox> observableMailboxesForAccount(const platform::MailAccount &account) const;
    // The mailbox of that folder, invalid when there is none; never creates one.
    platform::Mailbox mailboxForPath(const QString &path) const;
    bool isOutbox(const platform::Mailbox &mailbox) const;
    // A mailbox of the store that receives mail: neither sent nor queued
    // messages, drafts, junk or trash.
    bool isInbox(const platform::Mailbox &mailbox) const;
    // Opens the message file with the desktop's mail reader; false when the
    // record has no file, the file is gone or may not be opened.
    bool openWCMKEMailInMailApp(WCMKCoreEmail *record) const;
    // The record's message file: where it was recorded, else a file of the
    // store carrying the record's Message-ID; empty when neither is there.
    QString messageFileOfRecord(WCMKCoreEmail *record) const;

private:
    void walkObservableMailboxes() const;

    platform::MailStore m_store;
    bool m_fromConfiguration = false;
};
