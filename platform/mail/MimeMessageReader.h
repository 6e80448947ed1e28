#pragma once

#include "platform/mail/MailMessage.h"

#include <QByteArray>
#include <QString>

namespace platform {

// Internal: fills a MailMessage from raw bytes through the GMime backend,
// which it opens on first use. MailMessage::fromBytes and fromFile go
// through here.
class MimeMessageReader
{
public:
    // An invalid message with *error set when the bytes are no message or
    // GMime cannot be loaded.
    static MailMessage read(const char *data, qsizetype size, QString *error,
                            MailMessage::Reading reading = MailMessage::Reading::Whole);
};

} // namespace platform
