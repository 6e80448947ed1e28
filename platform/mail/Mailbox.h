#pragma once

#include "platform/mail/MessageFile.h"

#include <QList>
#include <QString>

namespace platform {

// One mailbox of a mail account: a Maildir folder (cur/, new/, tmp/) inside the
// account's root. Its identity is its full path, the account root joined with
// its relative path; the same folder always gives the same identifier.
class Mailbox
{
public:
    enum class Layout {
        Root,            // the account root itself (the inbox)
        MaildirPlusPlus, // ".Sent", ".Work.Clients" directly below the root
        Nested,          // "Sent", "Work/Clients": Maildirs inside folders of the root
    };
    // Outbox: messages queued by a mail program, not yet sent.
    enum class Role { Inbox, Sent, Drafts, Junk, Trash, Outbox, Other };

    Mailbox() = default;
    // relativePath: "" for the root, ".Work.Clients" or "Work/Clients".
    Mailbox(const QString &accountPath, const QString &relativePath, Layout layout);

    bool isValid() const { return !m_accountPath.isEmpty(); }

    QString accountPath() const { return m_accountPath; }
    QString relativePath() const { return m_relativePath; }
    QString fullPath() const;
    QString identifier() const { return fullPath(); }
    Layout layout() const { return m_layout; }

    // The folder's own name: "INBOX" for the root, "Clients" for ".Work.Clients" or "Work/Clients".
    QString name() const;
    // "Inbox" for the root; the folder hierarchy with "/" otherwise: "Work/Clients".
    QString displayName() const;
    // From the name, as the common mail clients spell their special folders.
    Role role() const;

    // The message files of cur/ and new/ (regular files only; links and
    // hidden names are left out), in no particular order.
    QList<MessageFile> messageFiles() const;

    // A folder with cur/ and new/ sub-folders.
    static bool isMaildir(const QString &folder);

    friend bool operator==(const Mailbox &a, const Mailbox &b)
    {
        return a.m_accountPath == b.m_accountPath && a.m_relativePath == b.m_relativePath;
    }

private:
    QString m_accountPath;
    QString m_relativePath;
    Layout m_layout = Layout::Root;
};

} // namespace platform
