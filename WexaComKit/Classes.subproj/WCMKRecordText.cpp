#include "WCMKRecordText.h"

#include "WCMKConstants.h"

#include "platform/foundation/ClassRegistry.h"

#include <QMetaObject>
#include <QObject>

namespace WCMKRecordText {

QString duration(double seconds, bool withSeconds)
{
    const qint64 total = qint64(seconds);
    const qint64 hours = total / 3600;
    const qint64 minutes = (total % 3600) / 60;
    const qint64 rest = total % 60;
    if (withSeconds)
        return QString::asprintf("%02lld:%02lld:%02lld", hours, minutes, rest);
    return QString::asprintf("%02lld:%02lld", hours, minutes);
}

QString orPlaceholder(const QString &value, const char *placeholder)
{
    return value.isEmpty() ? WCMKLocalized(QString::fromLatin1(placeholder)) : value;
}

QString phoneNumber(const QString &number)
{
    if (number.isEmpty())
        return {};
    QObject *formatModel = platform::ClassRegistry::sharedInstance(QStringLiteral("WABPhoneFormatModel"));
    QString formatted;
    if (formatModel
        && QMetaObject::invokeMethod(formatModel, "autoFormatPhoneNumber", Qt::DirectConnection,
            Q_RETURN_ARG(QString, formatted), Q_ARG(QString, number))
        && !formatted.isEmpty())
        return formatted;
    return number;
}

} // namespace WCMKRecordText
