#pragma once

// The map library's strings table "WMapStrings" (key = English text).

#include "platform/foundation/LocalizedString.h"

#include <QString>

inline QString mapString(const QString &key)
{
    return platform::localizedString(key, QStringLiteral("WMapStrings"));
}

// The table text with its "%@" filled.
inline QString mapString(const QString &key, const QString &argument)
{
    QString text = mapString(key);
    text.replace(QStringLiteral("%@"), argument);
    return text;
}
