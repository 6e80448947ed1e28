#pragma once

// The plain parts of the card's actions: reading an e-mail template file,
// the mail default, and the birthday text.

#include "WCKPerson.h"

#include <QString>
#include <QVariantMap>

namespace WABKCardActions {

// Template files larger than this are refused unread.
inline constexpr qint64 kMaxTemplateFileSize = 8 * 1024 * 1024;

struct TemplateRead {
    QVariantMap dictionary; // the e-mail's dictionary form
    QString error;          // the alert's text; empty on success
};
// Reads a template: a property list of an e-mail's dictionary form, no
// larger than the limit. An unreadable file (missing, too large, not a
// property list) gives "Pelmora can not open file\n\n<path>"; a property
// list that is no e-mail dictionary (not a dictionary, or an empty one)
// gives "Pelmora can not create an email template from file.".
TemplateRead readMailTemplate(const QString &path, qint64 maxSize = kMaxTemplateFileSize);

// The template dictionary the composition window shows for a template file
// read by readMailTemplate: named after the file, identified by its path,
// with the message's subject, sender, bodies, text mode and attachments.
QVariantMap templateDictionaryForFile(const QString &path, const QVariantMap &emailDictionary);

// "MailActionIndex": 1 opens the composition window, anything else hands
// the message to the mail program.
inline bool mailOpensEditor(qint64 mailActionIndex)
{
    return mailActionIndex == 1;
}

// The contact's birthday as a long date without time; empty without one.
QString birthdayText(const WCKPersonPtr &contact);

} // namespace WABKCardActions
