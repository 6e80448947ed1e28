#include "WCMKConstants.h"

#include "platform/foundation/LocalizedString.h"

QString WCMKLocalized(const QString &key)
{
    return platform::localizedString(key, QStringLiteral("WCMKStrings"));
}

QString WCMKEmailLocalizedPropertyOrLabel(const QString &key)
{
    return WCMKLocalized(key);
}
