#pragma once

#include "platform/mail/MimeEntity.h"

namespace platform {

// The MIME tree of a message as plain values, with GMime (the backend's
// parseEntities).
class GMimeEntityReader
{
public:
    static bool parse(const QByteArray &raw, MimeEntity *top, QString *error);
};

} // namespace platform
