#pragma once

#include "platform/mail/MailMessage.h"

#include <QString>

namespace platform {

// One message file of a mailbox: a file of its cur/ or new/ folder. Maildir
// names look like "<unique>:2,<flags>"; ".emlx" files brought over from a Mac
// keep their "<number>.emlx" name.
struct MessageFile
{
    QString path;         // absolute path of the file
    QString mailboxPath;  // the mailbox's full path (its identifier)
    QString uniqueId;     // uniqueIdForFileName(file name)
    MailMessage::Flags flags;
    bool isNew = false;   // lies in new/

    // True for a name that can hold a message: not hidden, and for ".emlx"
    // files not a ".empty." placeholder.
    static bool isMessageFileName(const QString &fileName);
    static bool isEmlxFileName(const QString &fileName);
    // The Maildir unique name (everything before ":2,"); for an ".emlx" file
    // its name without the extension.
    static QString uniqueIdForFileName(const QString &fileName);
    // The flags of the ":2," information part; none without one.
    static MailMessage::Flags flagsForFileName(const QString &fileName);
    // The name with its information part replaced by ":2," and the given flags
    // in ASCII order; ".emlx" names are answered unchanged.
    static QString fileNameWithFlags(const QString &fileName, MailMessage::Flags flags);
};

} // namespace platform
