#pragma once

#include "platform/mail/MimeBackend_p.h"

namespace platform {

// Builds outgoing messages with GMime (the backend's buildMessage).
class GMimeWriter
{
public:
    static QByteArray build(const OutgoingMessage &message, const QList<OutgoingAttachment> &attachments,
                            QString *error);
};

} // namespace platform
