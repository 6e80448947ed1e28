#include "WABKStrings.h"

#include "platform/foundation/LocalizedString.h"

QString WABKLocalized(const QString &key)
{
    return platform::localizedString(key, QStringLiteral("WABKStrings"));
}
