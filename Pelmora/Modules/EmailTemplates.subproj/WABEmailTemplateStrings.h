#pragma once

#include "platform/foundation/LocalizedString.h"

// A text of the strings table "EmailTemplateStrings".
inline QString emailTemplateString(const QString &key)
{
    return platform::localizedString(key, QStringLiteral("EmailTemplateStrings"));
}
