#pragma once

// Property values in the stored form: CBOR, with tags of our own for
// multi-values and plain dates. Decoding checks shapes and nesting depth.

#include <QCborValue>
#include <QVariant>

#include <optional>

namespace platform::ABValueCodec {

QCborValue encode(const QVariant &value);
std::optional<QVariant> decode(const QCborValue &value, int depth = 0);

QByteArray encodeMap(const QVariantMap &map);
std::optional<QVariantMap> decodeMap(const QByteArray &bytes);

} // namespace platform::ABValueCodec
