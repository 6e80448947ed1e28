#pragma once

#include <QByteArray>
#include <QString>

// The copy of a sent message in its account's Sent mailbox (".Sent" of a
// Maildir++ account, created when missing), written into tmp/ and then
// renamed into cur/ marked seen, as Maildir asks.
namespace NVSentCopy {

// Answers the new file's path, or empty with *error set.
QString store(const QString &maildirRoot, const QByteArray &message, QString *error);

} // namespace NVSentCopy
