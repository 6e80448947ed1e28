#pragma once

#include "platform/mail/MailMessage.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace platform {

// A message to be sent, as plain values. OutgoingMessage::toBytes() turns it
// into RFC 5322 text (MIME built by GMime, 7-bit clean).
//
// Structure: with attachments a multipart/mixed whose first part is the body;
// the body is multipart/alternative (text, then HTML) when there is an HTML
// body, else a single text part.
struct OutgoingMessage
{
    // An empty address makes "noemail@<host name>".
    MailAddress from;
    QString subject;
    QList<MailAddress> to;
    QList<MailAddress> cc;
    // Blind copies, written as a Bcc header for a mail client that sends the
    // message on: it reads them there and takes the header out. A message
    // this program sends over SMTP itself leaves the list empty and names
    // its blind copies in the envelope only.
    QList<MailAddress> bcc;

    QString textBody;
    // "plain" or "enriched".
    QString textSubtype = QStringLiteral("plain");
    std::optional<QString> htmlBody;

    // Files to attach; a path that is not a regular file is skipped, a
    // regular file that cannot be read fails the build.
    QStringList attachmentPaths;
    // The "method" parameter of calendar attachments (.ics, .vcs).
    QString calendarMethod = QStringLiteral("PUBLISH");

    // The Date header as it stands; empty: now, in RFC 5322 form.
    QString dateHeader;
    // Without angle brackets; empty: a new random one.
    QString messageId;

    // Answers an empty array and sets *error when the message cannot be built.
    QByteArray toBytes(QString *error = nullptr) const;

    // The MIME type an attachment of that file name is sent with.
    static QString attachmentMimeType(const QString &fileName);
};

} // namespace platform
