#include "WABAttachmentFiles.h"

#include "Pelmora/Controllers/WABStringTables.h"
#include "platform/ui/PasteboardTypes.h"

#include <QFileInfo>
#include <QMimeData>

namespace WABAttachmentFiles {

namespace {

const QString kSchemeSeparator = QStringLiteral("://");

// The record drags of the program; a drop of records is not an attachment.
QStringList recordMimeTypes()
{
    QStringList types{QStringLiteral("application/x-pelmora-uid-person"), QStringLiteral("text/vcard"),
                      QStringLiteral("text/x-vcard"), QStringLiteral("application/x-pelmora-uid-task"),
                      QStringLiteral("application/x-pelmora-uid-event")};
    for (const char *name : {"WABUIDPerson", "Apple VCard pasteboard type", "WABUIDTask", "WABUIDEvent"}) {
        const QString registered = platform::mimeTypeForPasteboardType(QLatin1String(name));
        if (!registered.isEmpty() && !types.contains(registered))
            types.append(registered);
    }
    return types;
}

// Any scheme a dropped address may have; malformed entries are skipped.
QList<QUrl> droppedAddresses(const QMimeData *data)
{
    QList<QUrl> addresses;
    const auto bytes = platform::decodePasteboardData(data, QString::fromLatin1(platform::PasteboardTypeName::URL));
    if (!bytes)
        return addresses;
    for (const QByteArray &line : bytes->split('\n')) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith('#'))
            continue;
        const QUrl url = QUrl::fromEncoded(trimmed, QUrl::StrictMode);
        if (url.isValid() && !url.scheme().isEmpty())
            addresses.append(url);
    }
    return addresses;
}

// A size in one of the formats of the contacts strings table: the number
// takes the place of the table text's "%0.1f" (a table text is never used
// as a printf format).
QString sizeTitle(const char *format, double value)
{
    return abString(format).replace(QLatin1String("%0.1f"), QString::number(value, 'f', 1));
}

} // namespace

bool attachedFileIsURL(const QString &attachment)
{
    return attachment.contains(kSchemeSeparator) || attachment.startsWith(QLatin1String("message:"));
}

bool isWebAddress(const QString &attachment)
{
    return attachment.contains(kSchemeSeparator);
}

bool attachmentMatchesType(const QString &attachment, qint64 type)
{
    switch (type) {
    case AllTypes:
        return true;
    case FileTypes:
        return !isWebAddress(attachment);
    case URLTypes:
        return isWebAddress(attachment);
    default:
        return false;
    }
}

QStringList filterUsingType(const QStringList &attachments, qint64 type)
{
    if (type == AllTypes)
        return attachments;
    QStringList matching;
    for (const QString &attachment : attachments) {
        if (attachmentMatchesType(attachment, type))
            matching.append(attachment);
    }
    return matching;
}

QString displayNameForFile(const QString &attachment)
{
    if (isWebAddress(attachment))
        return attachment;
    return QFileInfo(attachment).fileName();
}

bool fileExists(const QString &attachment)
{
    return isWebAddress(attachment) || QFileInfo::exists(attachment);
}

QString sizeTitleForBytes(qint64 bytes)
{
    const double kilobytes = double(bytes) / 1024.0;
    if (kilobytes > 1000)
        return sizeTitle("%0.1f MB", kilobytes / 1024.0);
    if (kilobytes > 0)
        return sizeTitle("%0.1f KB", kilobytes);
    return {};
}

std::optional<QString> addressToAddForTypedText(const QString &text)
{
    if (text.isEmpty() || text.startsWith(QLatin1String("file://")))
        return std::nullopt;
    if (text.contains(kSchemeSeparator))
        return text;
    return QStringLiteral("http://") + text;
}

std::optional<QUrl> addressToVisitForTypedText(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    if (!text.contains(kSchemeSeparator) && !text.startsWith(QLatin1String("message:")))
        return QUrl(QStringLiteral("http://") + text);
    return QUrl(text);
}

bool canSendByFax(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix();
    return suffix == QLatin1String("txt") || suffix == QLatin1String("rtf") || suffix == QLatin1String("pdf");
}

bool acceptsDrop(const QMimeData *data)
{
    if (!data)
        return false;
    for (const QString &type : recordMimeTypes()) {
        if (data->hasFormat(type))
            return false;
    }
    return data->hasFormat(platform::mimeTypeForPasteboardType(QString::fromLatin1(platform::PasteboardTypeName::URL)));
}

QStringList attachmentsFromDrop(const QMimeData *data)
{
    QStringList attachments = platform::decodePasteboardFilenames(data);
    for (const QUrl &url : droppedAddresses(data)) {
        const QString address = url.toString(QUrl::FullyEncoded);
        if (!address.isEmpty() && !address.startsWith(QLatin1String("file://")))
            attachments.append(address);
    }
    return attachments;
}

} // namespace WABAttachmentFiles
