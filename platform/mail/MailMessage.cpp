#include "platform/mail/MailMessage.h"

#include "platform/mail/MailShared_p.h"
#include "platform/mail/MessageFile.h"
#include "platform/mail/MimeMessageReader.h"

#include <QFile>
#include <QFileInfo>

namespace platform {

namespace {

// An .emlx file: "<byte count>\n", the message, then the mail client's own
// property list. The count bounds the message when it is sane; otherwise the
// whole rest of the file is the message.
QByteArrayView emlxMessage(const QByteArray &bytes, bool *ok)
{
    const qsizetype lineEnd = bytes.indexOf('\n');
    if (lineEnd < 0) {
        *ok = false;
        return {};
    }
    *ok = true;
    const QByteArrayView rest = QByteArrayView(bytes).sliced(lineEnd + 1);
    bool counted = false;
    const qlonglong count = bytes.left(lineEnd).trimmed().toLongLong(&counted);
    if (counted && count > 0 && count <= rest.size())
        return rest.first(count);
    return rest;
}

} // namespace

bool MailPart::isCalendar() const
{
    return mimeType == QLatin1String("text/calendar") || mimeType == QLatin1String("text/x-vcalendar")
        || mimeType == QLatin1String("text/x-vcal");
}

MailMessage MailMessage::fromBytes(const QByteArray &bytes, const QString &fileName, QString *error)
{
    MailMessage message = MimeMessageReader::read(bytes.constData(), bytes.size(), error);
    if (message.isValid() && !fileName.isEmpty()) {
        message.m_uniqueId = MessageFile::uniqueIdForFileName(fileName);
        message.m_flags = MessageFile::flagsForFileName(fileName);
    }
    return message;
}

MailMessage MailMessage::fromFile(const QString &path, QString *error, Reading reading)
{
    QFile file(path);
    // Read at once, in one piece: no buffer of the device's own.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        setError(error, QStringLiteral("cannot open %1: %2").arg(path, file.errorString()));
        return {};
    }
    // Size checked on the open file, so a file swapped after the check cannot grow past it.
    if (file.size() > MaximumFileSize) {
        setError(error, QStringLiteral("%1 is larger than %2 bytes").arg(path).arg(MaximumFileSize));
        return {};
    }
    // One byte more than the size found, so a file that grew meanwhile is still bounded.
    const QByteArray bytes = file.read(file.size() + 1);
    if (bytes.size() > MaximumFileSize) {
        setError(error, QStringLiteral("%1 is larger than %2 bytes").arg(path).arg(MaximumFileSize));
        return {};
    }
    const QString fileName = QFileInfo(path).fileName();
    QByteArrayView data(bytes);
    if (MessageFile::isEmlxFileName(fileName)) {
        bool ok = false;
        data = emlxMessage(bytes, &ok);
        if (!ok) {
            setError(error, QStringLiteral("%1 has no byte-count line").arg(path));
            return {};
        }
    }
    MailMessage message = MimeMessageReader::read(data.data(), data.size(), error, reading);
    if (message.isValid()) {
        message.m_uniqueId = MessageFile::uniqueIdForFileName(fileName);
        message.m_flags = MessageFile::flagsForFileName(fileName);
    } else if (error) {
        *error = QStringLiteral("%1: %2").arg(path, *error);
    }
    return message;
}

QString MailMessage::senderAddress() const
{
    return m_from.isEmpty() ? QString() : m_from.first().address;
}

QStringList MailMessage::recipientAddresses() const
{
    QStringList result;
    for (const QList<MailAddress> *list : {&m_to, &m_cc, &m_bcc}) {
        for (const MailAddress &a : *list)
            result.append(a.address);
    }
    return result;
}

QString MailMessage::mimeType() const
{
    return m_parts.isEmpty() ? QString() : m_parts.first().mimeType;
}

QList<int> MailMessage::calendarPartIndices() const
{
    QList<int> result;
    for (int i = 0; i < m_parts.size(); ++i) {
        if (m_parts.at(i).isCalendar())
            result.append(i);
    }
    return result;
}

} // namespace platform
