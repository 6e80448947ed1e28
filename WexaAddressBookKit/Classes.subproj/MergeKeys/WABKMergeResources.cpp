#include "WABKMergeResources.h"

#include "platform/foundation/LocalizedString.h"

#include <QFile>

namespace WABKMergeResources {

QString path(const QString &name, const QString &type)
{
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || type.contains(QLatin1Char('/')))
        return {};
    const QString file = QStringLiteral(":/WexaAddressBookKit/") + name
                         + (type.isEmpty() ? QString() : QLatin1Char('.') + type);
    return QFile::exists(file) ? file : QString();
}

QString localized(const QString &key) { return platform::localizedString(key, kStringsTable); }

} // namespace WABKMergeResources
