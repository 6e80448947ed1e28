#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace platform {

// Messages dropped from a mail program (message files, or message/rfc822
// data) as the items of "NVMailBundlePasteboardType": one dictionary per
// message with exactly "subject", "sender" (bare address), "path",
// "persistentID" (the Maildir unique name; the Message-ID for data without a
// file) and "recipients" (bare addresses); "" or an empty list where the
// message gives nothing. A message dropped twice is listed once, at its
// first place.
namespace MailPasteboard {

inline constexpr const char *typeName = "NVMailBundlePasteboardType";

QVariantList itemsForFiles(const QStringList &paths);
QVariantList itemsForData(const QList<QByteArray> &messages);

} // namespace MailPasteboard
} // namespace platform
