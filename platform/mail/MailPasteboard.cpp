#include "platform/mail/MailPasteboard.h"

#include "platform/mail/MailMessage.h"
#include "platform/mail/MessageFile.h"

#include <QFileInfo>
#include <QSet>
#include <QVariantMap>

namespace platform::MailPasteboard {

namespace {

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

} // namespace

QVariantList itemsForFiles(const QStringList &paths)
{
    QVariantList items;
    QSet<QString> seen;
    for (const QString &path : paths) {
        const MailMessage message = MailMessage::fromFile(path);
        if (!message.isValid())
            continue;
        const QString absolute = QFileInfo(path).absoluteFilePath();
        appendOnce(items, seen, item(message, absolute, MessageFile::uniqueIdForFileName(QFileInfo(path).fileName())));
    }
    return items;
}

QVariantList itemsForData(const QList<QByteArray> &messages)
{
    QVariantList items;
    QSet<QString> seen;
    for (const QByteArray &data : messages) {
        const MailMessage message = MailMessage::fromBytes(data);
        if (message.isValid())
            appendOnce(items, seen, item(message, QString(), message.messageId()));
    }
    return items;
}

} // namespace platform::MailPasteboard
