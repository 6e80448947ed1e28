#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

class QMimeData;

// The decisions about one attachment string (a file path or an address),
// as plain functions: the attachment manager and its views ask these.
namespace WABAttachmentFiles {

// Filter values: 0 every attachment, 1 files only, 2 addresses only.
enum FilterType : qint64 { AllTypes = 0, FileTypes = 1, URLTypes = 2 };

// An address is a string with "://" or beginning with "message:".
bool attachedFileIsURL(const QString &attachment);
// What the filter, icons, names and previews treat as an address: "://"
// only, so a "message:" string is shown and filtered like a file.
bool isWebAddress(const QString &attachment);
bool attachmentMatchesType(const QString &attachment, qint64 type);
// The list itself for type 0, else the matching elements in order.
QStringList filterUsingType(const QStringList &attachments, qint64 type);

// An address unchanged, else the last path component.
QString displayNameForFile(const QString &attachment);
// An address always exists; a path when a file is there.
bool fileExists(const QString &attachment);
// The size shown beside a file: above 1000 kilobytes "%0.1f MB", above 0
// "%0.1f KB", nothing for an empty file.
QString sizeTitleForBytes(qint64 bytes);

// What the add-address sheet adds for a typed text: nothing for an empty
// text or one beginning with "file://"; a text with "://" as it is; any
// other with "http://" in front.
std::optional<QString> addressToAddForTypedText(const QString &text);
// What the sheet's "visit" button opens: nothing for an empty text; a text
// with neither "://" nor a "message:" start gets "http://" in front.
std::optional<QUrl> addressToVisitForTypedText(const QString &text);

// Only these files can be faxed.
bool canSendByFax(const QString &path);

// A drop is refused when it carries records (contacts, vCards, tasks,
// events) or neither file names nor addresses.
bool acceptsDrop(const QMimeData *data);
// What a drop adds, in order: the dropped files as paths, then the dropped
// addresses that are not "file://" ones (files arrive as paths already).
QStringList attachmentsFromDrop(const QMimeData *data);

} // namespace WABAttachmentFiles
