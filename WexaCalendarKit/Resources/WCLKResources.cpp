#include "WCLKResources.h"

#include <QFile>

namespace WCLKResources {

QString path(const QString &name, const QString &type)
{
    if (name.isEmpty() || name.contains(QLatin1Char('/')))
        return {};
    const QString file = QStringLiteral(":/WexaCalendarKit/") + name
                         + (type.isEmpty() ? QString() : QLatin1Char('.') + type);
    return QFile::exists(file) ? file : QString();
}

} // namespace WCLKResources
