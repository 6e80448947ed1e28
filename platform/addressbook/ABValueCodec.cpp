#include "platform/addressbook/ABValueCodec.h"

#include "platform/addressbook/ABMultiValue.h"

#include <QCborArray>
#include <QCborMap>
#include <QDate>
#include <QDateTime>

namespace platform::ABValueCodec {

namespace {
constexpr auto kMultiValueTag = QCborTag(0x50454c4d); // private-use range
constexpr auto kDateTag = QCborTag(1004);              // RFC 8943 full-date
constexpr int kMaxDepth = 16;
} // namespace

QCborValue encode(const QVariant &value)
{
    if (const auto mv = ABMultiValue::fromVariant(value)) {
        QCborArray values;
        for (const QVariant &v : mv->values())
            values.append(encode(v));
        const QCborArray parts{QCborArray::fromStringList(mv->identifiers()), QCborArray::fromStringList(mv->labels()),
                               values, mv->primaryIdentifier(), mv->propertyType()};
        return QCborValue(kMultiValueTag, parts);
    }
    switch (value.typeId()) {
    case QMetaType::QDate:
        return QCborValue(kDateTag, value.toDate().toString(Qt::ISODate));
    case QMetaType::QDateTime:
        return QCborValue(value.toDateTime().toUTC());
    case QMetaType::QVariantMap: {
        QCborMap m;
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            m.insert(it.key(), encode(it.value()));
        return m;
    }
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        QCborArray a;
        for (const QVariant &v : value.toList())
            a.append(encode(v));
        return a;
    }
    default:
        return QCborValue::fromVariant(value);
    }
}

std::optional<QVariant> decode(const QCborValue &value, int depth)
{
    if (depth > kMaxDepth)
        return std::nullopt;
    if (value.isTag() && value.tag() == kMultiValueTag) {
        const QCborArray parts = value.taggedValue().toArray();
        if (parts.size() != 5)
            return std::nullopt;
        QStringList ids, labels;
        for (const auto &v : parts.at(0).toArray())
            ids.append(v.toString());
        for (const auto &v : parts.at(1).toArray())
            labels.append(v.toString());
        QVariantList values;
        for (const auto &v : parts.at(2).toArray()) {
            auto decoded = decode(v, depth + 1);
            if (!decoded)
                return std::nullopt;
            values.append(*decoded);
        }
        auto mv = ABMultiValue::fromParts(ids, labels, values, parts.at(3).toString(), int(parts.at(4).toInteger()));
        if (!mv)
            return std::nullopt;
        return mv->toVariant();
    }
    if (value.isTag() && value.tag() == kDateTag) {
        const QDate date = QDate::fromString(value.taggedValue().toString(), Qt::ISODate);
        return date.isValid() ? std::optional<QVariant>(date) : std::nullopt;
    }
    if (value.isDateTime())
        return QVariant(value.toDateTime().toUTC());
    if (value.isMap()) {
        QVariantMap m;
        const QCborMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            auto decoded = decode(it.value(), depth + 1);
            if (!decoded)
                return std::nullopt;
            m.insert(it.key().toString(), *decoded);
        }
        return m;
    }
    if (value.isArray()) {
        QVariantList list;
        for (const auto &v : value.toArray()) {
            auto decoded = decode(v, depth + 1);
            if (!decoded)
                return std::nullopt;
            list.append(*decoded);
        }
        return list;
    }
    if (value.isString())
        return QVariant(value.toString());
    if (value.isInteger())
        return QVariant(qlonglong(value.toInteger()));
    if (value.isDouble())
        return QVariant(value.toDouble());
    if (value.isBool())
        return QVariant(value.toBool());
    if (value.isByteArray())
        return QVariant(value.toByteArray());
    return std::nullopt;
}

QByteArray encodeMap(const QVariantMap &map) { return encode(map).toCbor(); }

std::optional<QVariantMap> decodeMap(const QByteArray &bytes)
{
    QCborParserError error;
    const QCborValue value = QCborValue::fromCbor(bytes, &error);
    if (error.error != QCborError::NoError || !value.isMap())
        return std::nullopt;
    auto decoded = decode(value);
    if (!decoded)
        return std::nullopt;
    return decoded->toMap();
}

} // namespace platform::ABValueCodec
