#include "platform/mail/MailMessage.h"

#include "platform/mail/MailShared_p.h"
#include "platform/mail/MessageFile.h"
#include "platform/mail/MimeMessageReader.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// The first read of a message file: most messages fit, larger ones are sized then.
constexpr qsizetype FirstReadSize = 16 * 1024;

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
    // Read with bare system calls, at once and in one piece: a QFile's
    // engine, buffers and checks cost as much as the parse of a small
    // message, and an import reads thousands.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        const int problem = errno;
        setError(error, QStringLiteral("cannot open %1: %2").arg(path, qt_error_string(problem)));
        return {};
    }
    const auto closeFile = qScopeGuard([fd] { ::close(fd); });
    const auto failed = [&](const char *what, int problem) {
        setError(error, QStringLiteral("cannot %1 %2: %3").arg(QLatin1String(what), path, qt_error_string(problem)));
        return MailMessage();
    };
    const auto tooLarge = [&] {
        setError(error, QStringLiteral("%1 is larger than %2 bytes").arg(path).arg(MaximumFileSize));
        return MailMessage();
    };
    // A message is most often a few kilobytes: a first read into a buffer of
    // that size takes it whole, and no stat of the file is needed. One that
    // fills the buffer is sized on the open file (so a file swapped meanwhile
    // cannot grow past the check), with one byte more than found, so that a
    // file that grew meanwhile is still bounded.
    QByteArray bytes(FirstReadSize, Qt::Uninitialized);
    qsizetype filled = 0;
    bool sized = false;
    while (filled < bytes.size()) {
        const ssize_t got = ::read(fd, bytes.data() + filled, size_t(bytes.size() - filled));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            // A folder under a message's name fails here, as if it could not be opened.
            const int problem = errno;
            return failed(problem == EISDIR ? "open" : "read", problem);
        }
        if (got == 0)
            break;
        filled += got;
        if (filled == bytes.size() && !sized) {
            sized = true;
            struct stat info {};
            if (::fstat(fd, &info) != 0)
                return failed("open", errno);
            if (info.st_size > MaximumFileSize)
                return tooLarge();
            bytes.resize(std::max(qsizetype(info.st_size), filled) + 1);
        }
    }
    bytes.truncate(filled);
    if (bytes.size() > MaximumFileSize)
        return tooLarge();
    const QString fileName = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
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
