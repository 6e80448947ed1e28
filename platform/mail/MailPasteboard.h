#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

class QMimeData;

namespace platform {

// Messages dropped from a mail program (message files, or message/rfc822
// data) as the items of "NVMailBundlePasteboardType": one dictionary per
// message with exactly "subject", "sender" (bare address), "path",
// "persistentID" (the Maildir unique name of a file of a Maildir; the
// Message-ID of data or of a message file elsewhere) and "recipients" (bare
// addresses); "" or an empty list where the message gives nothing. A message
// dropped twice is listed once, at its first place. Only the header block of
// a message is read.
namespace MailPasteboard {

inline constexpr const char *typeName = "NVMailBundlePasteboardType";
// The format the items travel under between programs (a JSON list of
// objects), the most bytes read of it and the most items it may list.
inline constexpr const char *mimeType = "application/x-pelmora-mail-bundle";
inline constexpr qsizetype maximumBytes = 256 * 1024;
inline constexpr qsizetype maximumItems = 1000;

QVariantList itemsForFiles(const QStringList &paths);
QVariantList itemsForData(const QList<QByteArray> &messages);

// Whether a path names a mail message by where it lies and how it is named,
// nothing read: a message file of a Maildir's "cur" or "new" folder (one
// beside a "tmp" folder), or an ".eml" file. Other files are not mail.
bool isMessageFile(const QString &path);

// Whether a drop brings mail messages, without reading a file: it carries
// the type, "message/rfc822" data or a file that isMessageFile().
bool offersMessages(const QMimeData *data);

// The mail messages a drop brings, read the same way wherever it falls:
// the type's items when it carries the type (itemsForBundle()); else the items
// of its "message/rfc822" data; else those of its regular files that are
// isMessageFile() (at most maximumItems). Nothing when the drop brings no
// message that can be read.
std::optional<QVariantList> itemsInDrop(const QMimeData *data);

// The items of the type's bytes: nothing unless they are a list of at most
// maximumItems objects within maximumBytes.
std::optional<QVariantList> itemsForBundle(const QByteArray &bytes);
// The items as the type's bytes.
QByteArray toBytes(const QVariantList &items);

} // namespace MailPasteboard
} // namespace platform
