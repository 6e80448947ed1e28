#pragma once

#include "platform/mail/MailMessage.h"

#include <QByteArray>
#include <QString>

namespace platform {

// Internal: fills a MailMessage from raw bytes with GMime. Keeps GMime out of
// the public headers; MailMessage::fromBytes and fromFile go through here.
class MimeMessageReader
{
public:
    // Makes GMime ready (once per process, thread-safe).
    static void initialize();
    static MailMessage read(const char *data, qsizetype size, QString *error,
                            MailMessage::Reading reading = MailMessage::Reading::Whole);
};

} // namespace platform
