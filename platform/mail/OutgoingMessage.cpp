#include "platform/mail/OutgoingMessage.h"

#include "platform/mail/MailShared_p.h"
#include "platform/mail/MimeBackend_p.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>

namespace platform {

namespace {

constexpr qint64 kMaximumAttachmentSize = 64 * 1024 * 1024;

// Reads one attachment: nothing with *skipped set for a path that is no
// regular file, nothing with an error for a file that cannot be read.
std::optional<OutgoingAttachment> readAttachment(const QString &path, bool *skipped, QString *error)
{
    *skipped = false;
    const QFileInfo info(path);
    if (!info.isFile()) {
        *skipped = true;
        return std::nullopt;
    }
    QFile file(path);
    if (info.size() > kMaximumAttachmentSize || !file.open(QIODevice::ReadOnly)) {
        setError(error, QStringLiteral("cannot read the attachment %1").arg(path));
        return std::nullopt;
    }
    OutgoingAttachment attachment;
    attachment.content = file.readAll();
    attachment.fileName = info.fileName();
    attachment.mimeType = OutgoingMessage::attachmentMimeType(attachment.fileName);
    return attachment;
}

} // namespace

QString OutgoingMessage::attachmentMimeType(const QString &fileName)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QLatin1String("ics"))
        return QStringLiteral("text/calendar");
    if (suffix == QLatin1String("vcs"))
        return QStringLiteral("text/x-vcalendar");
    // A compressed file goes as opaque bytes, whatever it holds; the short
    // names of compressed archives (".tgz" for ".tar.gz" …) count as such.
    static const QStringList compressed = {QStringLiteral("gz"), QStringLiteral("z"), QStringLiteral("bz2"),
        QStringLiteral("xz"), QStringLiteral("br"), QStringLiteral("zst"), QStringLiteral("tgz"), QStringLiteral("taz"),
        QStringLiteral("tz"), QStringLiteral("tbz2"), QStringLiteral("txz")};
    if (compressed.contains(suffix))
        return QStringLiteral("application/octet-stream");
    static const QMimeDatabase database;
    const QMimeType type = database.mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
    return type.isValid() && !type.isDefault() ? type.name() : QStringLiteral("application/octet-stream");
}

QByteArray OutgoingMessage::toBytes(QString *error) const
{
    QList<OutgoingAttachment> attachments;
    for (const QString &path : attachmentPaths) {
        bool skipped = false;
        std::optional<OutgoingAttachment> attachment = readAttachment(path, &skipped, error);
        if (skipped)
            continue;
        if (!attachment)
            return {};
        attachments.append(std::move(*attachment));
    }
    const MimeBackend *backend = mimeBackend(error);
    if (!backend)
        return {};
    return backend->buildMessage(*this, attachments, error);
}

} // namespace platform
