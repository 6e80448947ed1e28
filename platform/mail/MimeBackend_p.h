#pragma once

// Internal: the table of entry points of the GMime library of ours
// (platform/mime), which the mail layer opens the first time a message is
// read or built. GMime and the dozen libraries it needs are then loaded by a
// program only once it handles mail, not at its start. Never included by
// public headers.

#include "platform/mail/MailMessage.h"
#include "platform/mail/MimeEntity.h"
#include "platform/mail/OutgoingMessage.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace platform {

// One attachment of an outgoing message, read and typed by the mail layer;
// the backend only encodes it.
struct OutgoingAttachment
{
    QString fileName;   // base name, for the Content-Disposition
    QString mimeType;   // "type/subtype"
    QByteArray content;
};

struct MimeBackend
{
    // Raised whenever a signature below changes: a library of another build
    // is refused instead of being called with the wrong arguments.
    static constexpr int CurrentVersion = 2;
    int version;

    // Parses raw RFC 5322 bytes into a message. *htmlBody receives the first
    // HTML body when the message has no plain one (the mail layer flattens it).
    MailMessage (*readMessage)(const char *data, qsizetype size, QString *error, MailMessage::Reading reading,
                               QString *htmlBody);
    // Builds the RFC 5322 text of a message whose attachments are already read.
    QByteArray (*buildMessage)(const OutgoingMessage &message, const QList<OutgoingAttachment> &attachments,
                               QString *error);
    // The MIME tree of raw bytes; false with *error set when they hold no message.
    bool (*parseEntities)(const QByteArray &raw, MimeEntity *top, QString *error);
};

// The backend, opened on first use (once per process, thread-safe). Null with
// *error set when the library or GMime cannot be loaded; every caller then
// answers its own error value. PELMORA_MIME_LIBRARY, when set, names another
// file to open (a missing one stands for a system without GMime).
const MimeBackend *mimeBackend(QString *error);

// Opens the backend library at path, uncached: the loader behind mimeBackend().
const MimeBackend *loadMimeBackend(const QString &path, QString *error);

// The file name of the backend library, beside the mail layer's own.
QString mimeBackendPath();

} // namespace platform

// The one symbol the backend library exports for the mail layer to look up.
#define PELMORA_MIME_BACKEND_SYMBOL "pelmora_mime_backend"
extern "C" const platform::MimeBackend *pelmora_mime_backend();
