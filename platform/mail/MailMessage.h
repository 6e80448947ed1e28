#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QFlags>
#include <QList>
#include <QString>
#include <QStringList>

namespace platform {

// One correspondent of a message header: the display name as decoded (may be
// empty) and the address as written.
struct MailAddress
{
    QString name;
    QString address;

    friend bool operator==(const MailAddress &, const MailAddress &) = default;
};

// One leaf or container of a message's MIME tree, in document order.
struct MailPart
{
    QString mimeType;     // "type/subtype" in lower case, e.g. "text/calendar"
    QString contentType;  // the Content-Type as the message gives it, parameters included
    QString fileName;     // from Content-Disposition or the Content-Type "name"; may be empty
    qint64 size = -1;     // decoded size in bytes; -1 for containers, unreadable parts and parts not read
    int depth = 0;        // 0 for the message's top part
    int parent = -1;      // index of the enclosing multipart in MailMessage::parts(), -1 at the top
    bool isAttachment = false;
    bool readable = true; // false when the part's content could not be decoded
    QString text;         // decoded text of calendar parts (invitations); empty for others

    bool isMultipart() const { return mimeType.startsWith(QLatin1String("multipart/")); }
    // text/calendar, text/x-vcalendar or text/x-vcal. Inline: the GMime
    // backend, which does not link the mail layer, asks it too.
    bool isCalendar() const
    {
        return mimeType == QLatin1String("text/calendar") || mimeType == QLatin1String("text/x-vcalendar")
            || mimeType == QLatin1String("text/x-vcal");
    }
};

// A parsed e-mail: the header values and the parts that the communication
// store imports. Read from a message file of a Maildir (or an .emlx file
// brought over from a Mac) or from bytes. A value; copies are cheap enough
// for the import (no part content is kept except calendar text and the body).
class MailMessage
{
public:
    // Maildir information flags (":2,<flags>" at the end of a file name).
    enum Flag {
        NoFlags = 0,
        Seen = 1 << 0,     // S
        Replied = 1 << 1,  // R
        Flagged = 1 << 2,  // F
        Trashed = 1 << 3,  // T
        Draft = 1 << 4,    // D
        Passed = 1 << 5,   // P (forwarded)
    };
    Q_DECLARE_FLAGS(Flags, Flag)

    // Files larger than this are refused without being read.
    static constexpr qint64 MaximumFileSize = 64LL * 1024 * 1024;
    // Parts beyond this count, or nested deeper, are not listed.
    static constexpr int MaximumParts = 512;
    static constexpr int MaximumDepth = 32;

    MailMessage() = default;

    // How much of a message a read decodes: all of it, or only what the
    // communication store imports, its header values and calendar parts (no
    // body text, and no size for the other parts).
    enum class Reading { Whole, HeadersAndCalendars };

    // Reads a message file. An ".emlx" file starts with a byte-count line that
    // is skipped. Answers an invalid message (isValid() false) with *error set
    // when the file is missing, too large or not a message.
    static MailMessage fromFile(const QString &path, QString *error = nullptr, Reading reading = Reading::Whole);
    // Parses raw RFC 5322 bytes. fileName, when given, supplies the Maildir
    // flags and unique id.
    static MailMessage fromBytes(const QByteArray &bytes, const QString &fileName = {},
                                 QString *error = nullptr);

    bool isValid() const { return m_valid; }

    QString messageId() const { return m_messageId; }    // without the angle brackets
    QString subject() const { return m_subject; }        // decoded
    QDateTime date() const { return m_date; }            // invalid when missing or unreadable
    QList<MailAddress> from() const { return m_from; }
    QList<MailAddress> to() const { return m_to; }
    QList<MailAddress> cc() const { return m_cc; }
    QList<MailAddress> bcc() const { return m_bcc; }
    QList<MailAddress> replyTo() const { return m_replyTo; }

    // The first From address, empty without one.
    QString senderAddress() const;
    // Every To, Cc and Bcc address, in that order.
    QStringList recipientAddresses() const;

    // The message file's Maildir unique name; empty for a message read from bytes alone.
    QString uniqueId() const { return m_uniqueId; }
    Flags flags() const { return m_flags; }

    QString mimeType() const;  // of the top part, e.g. "multipart/mixed"
    bool isMultipart() const { return mimeType().startsWith(QLatin1String("multipart/")); }

    // The readable text: the first text/plain part that is not an attachment,
    // else the first text/html part flattened to plain text.
    QString textBody() const { return m_textBody; }

    QList<MailPart> parts() const { return m_parts; }
    // Indices in parts() of the calendar parts, in document order.
    QList<int> calendarPartIndices() const;
    // True when the parts were cut at MaximumParts or MaximumDepth.
    bool partsTruncated() const { return m_partsTruncated; }

private:
    friend class MimeMessageReader;
    friend class GMimeReader;

    bool m_valid = false;
    bool m_partsTruncated = false;
    QString m_messageId;
    QString m_subject;
    QDateTime m_date;
    QList<MailAddress> m_from, m_to, m_cc, m_bcc, m_replyTo;
    QString m_uniqueId;
    Flags m_flags;
    QString m_textBody;
    QList<MailPart> m_parts;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(MailMessage::Flags)

} // namespace platform
