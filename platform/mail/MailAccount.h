#pragma once

#include "platform/mail/Mailbox.h"

#include <QList>
#include <QString>

namespace platform {

// A mail account: one Maildir root. Its mailboxes are listed in both layouts
// that Maildir users meet: Maildir++ (".Sent", ".Work.Clients" directly below
// the root) and nested (Maildirs inside ordinary folders of the root).
class MailAccount
{
public:
    // Nested Maildirs deeper than this below the root are not listed.
    static constexpr int MaximumNestingDepth = 8;

    MailAccount() = default;
    // displayName defaults to the root folder's name.
    explicit MailAccount(const QString &path, const QString &displayName = {});

    bool isValid() const { return !m_path.isEmpty(); }
    QString path() const { return m_path; }
    QString displayName() const { return m_displayName; }

    // The root and its Maildir++ folders, by name; nothing when the root is
    // no Maildir (in Maildir++ the root is the inbox).
    QList<Mailbox> maildirPlusPlusMailboxes() const;
    // The root (when it is a Maildir) and the nested Maildirs, by relative path.
    QList<Mailbox> nestedMailboxes() const;
    // Both listings, the root once.
    QList<Mailbox> mailboxes() const;

    // The mailbox whose folder is path (cleaned, not resolved), or an invalid
    // one when path is no mailbox of this account. Never creates anything.
    Mailbox mailboxForPath(const QString &path) const;
    // The account's existing trash folder, the one of the given layout first
    // (".Trash" for Maildir++ and the root, "Trash" for nested); invalid when
    // there is none.
    Mailbox trashMailbox(Mailbox::Layout preferred) const;
    // True when path lies inside the account's root.
    bool contains(const QString &path) const;

private:
    QString m_path;
    QString m_displayName;
};

} // namespace platform
