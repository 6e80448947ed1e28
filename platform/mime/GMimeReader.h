#pragma once

#include "platform/mail/MailMessage.h"

namespace platform {

// Reads received messages with GMime (the backend's readMessage): header
// values, the part list and the plain body. *htmlBody receives the first
// HTML body of a message without a plain one.
class GMimeReader
{
public:
    static MailMessage read(const char *data, qsizetype size, QString *error, MailMessage::Reading reading,
                            QString *htmlBody);
};

} // namespace platform
