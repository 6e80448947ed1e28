#include "PHStrings.h"

#include "platform/foundation/LocalizedString.h"

QString PHLocalized(const char *key, const char *fallback)
{
    const QString found = platform::localizedString(QString::fromUtf8(key), QStringLiteral("PelmoraHelper"));
    if (found.isEmpty() || found == QLatin1String(key))
        return QString::fromUtf8(fallback ? fallback : key);
    return found;
}
