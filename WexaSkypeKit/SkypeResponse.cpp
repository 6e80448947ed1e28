#include "SkypeResponse.h"

#include <QStringList>

namespace {

// A dictionary as "{key = value; …}", keys in order; nested dictionaries and
// lists written the same way.
QString describe(const QVariant &value)
{
    if (value.typeId() == QMetaType::QVariantMap) {
        const QVariantMap map = value.toMap();
        QStringList entries;
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            entries << QStringLiteral("%1 = %2;").arg(it.key(), describe(it.value()));
        return entries.isEmpty() ? QStringLiteral("{}") : QStringLiteral("{%1}").arg(entries.join(QLatin1Char(' ')));
    }
    if (value.typeId() == QMetaType::QVariantList || value.typeId() == QMetaType::QStringList) {
        QStringList items;
        for (const QVariant &item : value.toList())
            items << describe(item);
        return QStringLiteral("(%1)").arg(items.join(QStringLiteral(", ")));
    }
    return value.toString();
}

} // namespace

QString SkypeResponse::description() const
{
    return QStringLiteral("SkypeResponse: prefix:%1 message:%2 response:%3 userInfo:%4")
        .arg(responseID, message, response, describe(userInfo));
}
