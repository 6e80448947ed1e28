#pragma once

#include "platform/mail/MailStore.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

namespace platform {

// Finds message files by their Message-ID header in every mailbox of a store
// (cur/ and new/). Only the header block is read, at most HeaderLimit bytes.
class MessageIdLookup
{
public:
    static constexpr qint64 HeaderLimit = 256 * 1024;

    // The Message-ID of a message file, without angle brackets; empty when none.
    static QString messageIdOfFile(const QString &path);
    // For each wanted id (with or without angle brackets) the files that carry it.
    static QHash<QString, QStringList> find(const MailStore &store, const QSet<QString> &ids);
    // The id without surrounding blanks and angle brackets.
    static QString bareId(const QString &id);
};

} // namespace platform
