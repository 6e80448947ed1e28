#include "platform/mail/MailPasteboard.h"

#include "platform/mail/MailMessage.h"
#include "platform/mail/MessageFile.h"
#include "platform/mail/MessageIdLookup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>
#include <QSet>
#include <QUrl>
#include <QVariantMap>

#include <algorithm>

namespace platform::MailPasteboard {

namespace {

const QString kMessageMime = QStringLiteral("message/rfc822");
// The most bytes of a file-name list read from a drop.
constexpr qsizetype kMaximumUriListBytes = 1024 * 1024;

QVariantMap item(const MailMessage &message, const QString &path, const QString &persistentId)
{
    return QVariantMap{{QStringLiteral("subject"), message.subject()},
                       {QStringLiteral("sender"), message.senderAddress()},
                       {QStringLiteral("path"), path},
                       {QStringLiteral("persistentID"), persistentId},
                       {QStringLiteral("recipients"), message.recipientAddresses()}};
}

void appendOnce(QVariantList &items, QSet<QString> &seen, const QVariantMap &entry)
{
    QString key = entry.value(QStringLiteral("persistentID")).toString();
    if (key.isEmpty())
        key = entry.value(QStringLiteral("path")).toString();
    if (!key.isEmpty() && seen.contains(key))
        return;
    seen.insert(key);
    items.append(entry);
}

// The header block of a message and the blank line that ends it, within the
// first HeaderLimit bytes (a message of headers alone is all header); empty
// when it is longer or there is no header.
QByteArray headerBlock(const QByteArray &bytes)
{
    const QByteArray head = bytes.left(MessageIdLookup::HeaderLimit);
    if (head.isEmpty() || head.startsWith("\r\n") || head.startsWith('\n'))
        return {};
    qsizetype end = -1;
    for (const QByteArray &blank : {QByteArray("\n\r\n"), QByteArray("\n\n")}) {
        const qsizetype at = head.indexOf(blank);
        if (at >= 0 && (end < 0 || at + blank.size() < end))
            end = at + blank.size();
    }
    if (end >= 0)
        return head.left(end);
    return bytes.size() < MessageIdLookup::HeaderLimit ? head + "\n" : QByteArray();
}

// The header block of a message file (after an ".emlx" file's byte-count line).
QByteArray headerBlockOfFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    if (MessageFile::isEmlxFileName(QFileInfo(path).fileName()))
        file.readLine(64);
    return headerBlock(file.read(MessageIdLookup::HeaderLimit));
}

bool inMaildir(const QString &path)
{
    const QFileInfo info(path);
    QDir folder = info.dir();
    const QString name = folder.dirName();
    return (name == QLatin1String("cur") || name == QLatin1String("new"))
        && MessageFile::isMessageFileName(info.fileName()) && folder.cdUp() && folder.exists(QStringLiteral("tmp"));
}

QStringList droppedFiles(const QMimeData *data)
{
    QStringList paths;
    if (!data->hasUrls() || data->data(QStringLiteral("text/uri-list")).size() > kMaximumUriListBytes)
        return paths;
    for (const QUrl &url : data->urls()) {
        if (paths.size() >= maximumItems)
            break;
        if (url.isLocalFile() && !url.toLocalFile().isEmpty())
            paths << url.toLocalFile();
    }
    return paths;
}

} // namespace

QVariantList itemsForFiles(const QStringList &paths)
{
    QVariantList items;
    QSet<QString> seen;
    for (const QString &path : paths) {
        const QFileInfo info(path);
        const MailMessage message = MailMessage::fromBytes(headerBlockOfFile(path), info.fileName());
        if (!message.isValid())
            continue;
        // A file of a Maildir is known by its unique name, as the
        // communication store knows it; another by its Message-ID.
        const QString id = inMaildir(path) ? message.uniqueId() : message.messageId();
        appendOnce(items, seen, item(message, info.absoluteFilePath(), id));
    }
    return items;
}

QVariantList itemsForData(const QList<QByteArray> &messages)
{
    QVariantList items;
    QSet<QString> seen;
    for (const QByteArray &data : messages) {
        const MailMessage message = MailMessage::fromBytes(headerBlock(data));
        if (message.isValid())
            appendOnce(items, seen, item(message, QString(), message.messageId()));
    }
    return items;
}

bool isMessageFile(const QString &path)
{
    return QFileInfo(path).suffix().compare(QLatin1String("eml"), Qt::CaseInsensitive) == 0 || inMaildir(path);
}

bool offersMessages(const QMimeData *data)
{
    if (!data)
        return false;
    if (data->hasFormat(QLatin1String(mimeType)) || data->hasFormat(kMessageMime))
        return true;
    const QStringList files = droppedFiles(data);
    return std::any_of(files.begin(), files.end(), isMessageFile);
}

std::optional<QVariantList> itemsInDrop(const QMimeData *data)
{
    if (!data)
        return std::nullopt;
    if (data->hasFormat(QLatin1String(mimeType)))
        return itemsForBundle(data->data(QLatin1String(mimeType)));
    QVariantList items;
    if (data->hasFormat(kMessageMime)) {
        items = itemsForData({data->data(kMessageMime)});
    } else {
        QStringList messageFiles;
        for (const QString &path : droppedFiles(data)) {
            // Regular files only: no link is followed and no device opened.
            const QFileInfo info(path);
            if (isMessageFile(path) && info.isFile() && !info.isSymLink())
                messageFiles << path;
        }
        items = itemsForFiles(messageFiles);
    }
    if (items.isEmpty())
        return std::nullopt;
    return items;
}

std::optional<QVariantList> itemsForBundle(const QByteArray &bytes)
{
    if (bytes.size() > maximumBytes)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray() || document.array().size() > maximumItems)
        return std::nullopt;
    QVariantList items;
    QSet<QString> seen;
    for (const QJsonValue &value : document.array()) {
        if (!value.isObject())
            return std::nullopt;
        appendOnce(items, seen, value.toObject().toVariantMap());
    }
    return items;
}

QByteArray toBytes(const QVariantList &items)
{
    return QJsonDocument(QJsonArray::fromVariantList(items)).toJson(QJsonDocument::Compact);
}

} // namespace platform::MailPasteboard
