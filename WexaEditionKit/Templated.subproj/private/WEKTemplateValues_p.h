#pragma once

//
//  W A R N I N G
//  -------------
//
// This file is not part of the WexaEditionKit API. It is an implementation detail
// of the sources in the folder and may change or disappear without notice; only
// WexaEditionKit itself and its own tests can include it.
//

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QVariantMap>

#include <optional>

// Reading the values of a template dictionary.
namespace WEKTemplateValues {

inline QColor color(const QVariantMap &map, const QString &key, const QColor &fallback)
{
    const QVariant value = map.value(key);
    if (value.canConvert<QColor>() && value.value<QColor>().isValid())
        return value.value<QColor>();
    return fallback;
}

inline QFont font(const QVariantMap &map, const QString &key, const QFont &fallback)
{
    const QVariant value = map.value(key);
    return value.typeId() == QMetaType::QFont ? value.value<QFont>() : fallback;
}

inline qint64 integer(const QVariantMap &map, const QString &key, qint64 fallback)
{
    const QVariant value = map.value(key);
    return value.isValid() ? value.toLongLong() : fallback;
}

// The frame of "blockOriginX", "blockOriginY", "blockWidth", "blockHeight"
// (read as floats); nothing without all four.
inline std::optional<QRectF> frame(const QVariantMap &map)
{
    const QString keys[] = {QStringLiteral("blockOriginX"), QStringLiteral("blockOriginY"),
                            QStringLiteral("blockWidth"), QStringLiteral("blockHeight")};
    for (const QString &key : keys)
        if (!map.contains(key))
            return std::nullopt;
    return QRectF(map.value(keys[0]).toFloat(), map.value(keys[1]).toFloat(), map.value(keys[2]).toFloat(),
                  map.value(keys[3]).toFloat());
}

} // namespace WEKTemplateValues
