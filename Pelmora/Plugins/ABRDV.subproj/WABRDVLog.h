#pragma once

#include "platform/foundation/Log.h"

#include <QString>

// A line of the contacts sharing's log.
inline void rdvLog(const QString &text)
{
    platform::log(QStringLiteral("WABRDVController, ") + text);
}
