#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// Keywords of Maildir messages in Dovecot's form: the mailbox folder's
// "dovecot-keywords" file numbers the keyword names ("0 $Label1" per line),
// and a message carries keyword n as the letter 'a' + n in the information
// part of its file name (":2,Sa"). At most 26 keywords per mailbox.
class MaildirKeywords
{
public:
    static constexpr int MaximumKeywords = 26;

    // The mailbox's keyword names by number (an empty name where none is set).
    static QStringList keywordTable(const QString &mailboxPath);
    // The keywords a message file carries.
    static QStringList keywordsOfFile(const QString &messagePath);

    // Gives the message file exactly one keyword among those starting with
    // prefix: keyword (which must start with prefix), or none when keyword is
    // empty. Other keywords and flags are kept. The file is renamed in place
    // (never overwriting); answers its new path, or empty with *error set.
    static QString replaceKeyword(const QString &messagePath, const QString &prefix, const QString &keyword,
                                  QString *error = nullptr);
};

} // namespace platform
