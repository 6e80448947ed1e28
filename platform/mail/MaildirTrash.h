#pragma once

#include "platform/mail/MailAccount.h"

#include <QString>

namespace platform {

// "Move to trash" for a Maildir account: the message file goes into cur/ of the
// account's trash folder (".Trash" beside Maildir++ folders, "Trash" in the
// nested layout; created when the account has none) with the T flag added.
class MaildirTrash
{
public:
    // messagePath comes from outside: it must be absolute, name a file of
    // cur/ or new/ of one of the account's mailboxes, and contain no "." or
    // ".." element. The folders from the account root down to the file are
    // opened one by one without following links, so a link anywhere below
    // the root is refused. When the file is no longer there (a mail client
    // marked it read, which renames it), the file with the same unique name
    // in the same mailbox is taken. A file already in a trash folder stays.
    // Answers the new path, or empty with *error set; never overwrites.
    static QString moveToTrash(const MailAccount &account, const QString &messagePath,
                               QString *error = nullptr);
};

} // namespace platform
