#include "WCMKRecordText.h"

#include "WCMKConstants.h"

#include "platform/foundation/ClassRegistry.h"

#include <QByteArray>
#include <QHash>
#include <QMetaObject>
#include <QObject>

#include <charconv>

namespace WCMKRecordText {

QString duration(double seconds, bool withSeconds)
{
    const qint64 total = qint64(seconds);
    const qint64 hours = total / 3600;
    const qint64 minutes = (total % 3600) / 60;
    const qint64 rest = total % 60;
    if (total < 0) {
        if (withSeconds)
            return QString::asprintf("%02lld:%02lld:%02lld", hours, minutes, rest);
        return QString::asprintf("%02lld:%02lld", hours, minutes);
    }
    // Written by hand: lists write one per row, and a formatted print costs
    // far more than the few digits.
    char buffer[64];
    char *end = buffer;
    const auto put = [&end](qint64 value) {
        if (value < 10)
            *end++ = '0';
        end = std::to_chars(end, end + 24, value).ptr;
    };
    put(hours);
    *end++ = ':';
    put(minutes);
    if (withSeconds) {
        *end++ = ':';
        put(rest);
    }
    return QString::fromLatin1(buffer, end - buffer);
}

QString localized(const char *key)
{
    // The string tables never change once read, and a list asks for the
    // same few texts once per row: each is looked up once.
    thread_local QHash<QByteArray, QString> texts;
    const QByteArray name = QByteArray::fromRawData(key, qsizetype(qstrlen(key)));
    auto found = texts.constFind(name);
    if (found == texts.cend())
        found = texts.insert(QByteArray(key), WCMKLocalized(QString::fromLatin1(key)));
    return *found;
}

QString orPlaceholder(const QString &value, const char *placeholder)
{
    return value.isEmpty() ? localized(placeholder) : value;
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
