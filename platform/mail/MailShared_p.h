#pragma once

// Internal: small helpers shared by the sources of the mail layer.

#include <QLatin1String>
#include <QString>

namespace platform {

// Ends a Maildir unique name and starts its information part: "<unique>:2,<flags>".
inline const QLatin1String MaildirInfoSeparator(":2,");

// Reports an error to a caller that asked for one.
inline void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

} // namespace platform
