#pragma once

#include "platform/foundation/LocalizedString.h"

#include <QCoreApplication>
#include <QString>

// A text of the kit's strings table.
inline QString WCLKLocalized(const char *key)
{
    return platform::localizedString(key, QStringLiteral("WCLKStrings"));
}

// A text of the kit's translation context, which the print panels use.
inline QString WCLKTranslated(const char *text)
{
    return QCoreApplication::translate("WCLKStrings", text);
}
