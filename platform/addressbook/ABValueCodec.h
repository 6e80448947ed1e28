#pragma once

// Property values in their stored forms.
//
// Records are stored in a compact binary form of our own (encodeRecord):
// every value is length-prefixed, so a reader can check a whole row without
// building anything and fetch one property without decoding the others.
// Rows of the first, wider version of that form and rows written before it
// (CBOR maps) are still read.
//
// CBOR (encode/decode) stays the form of values exchanged in vCards, with
// tags of our own for multi-values and plain dates. Every decoder checks
// shapes and nesting depth.

#include <QByteArrayView>
#include <QCborValue>
#include <QVariant>

#include <optional>

namespace platform::ABValueCodec {

QCborValue encode(const QVariant &value);
std::optional<QVariant> decode(const QCborValue &value, int depth = 0);

// A record's map in the stored form.
QByteArray encodeRecord(const QVariantMap &map);
// The stored form of a record holding only properties ({"p": properties}),
// answering in *offset where the properties start, as checkRecord would,
// and in *exact (when given) whether every value comes back from it
// exactly, as keepsExactly would.
QByteArray encodePropertiesRecord(const QVariantMap &properties, qsizetype *offset, bool *exact = nullptr);
// A property given where it stands, read during the call only.
struct PropertyRef
{
    const QString *key;
    const QVariant *value;
};
// The same of properties given in key order, each key once, as a map holds
// them: a record's properties written without making their map.
QByteArray encodePropertiesRecord(const PropertyRef *properties, qsizetype count, qsizetype *offset,
                                  bool *exact = nullptr);
// Either stored form; nullopt when the bytes are damaged.
std::optional<QVariantMap> decodeMap(const QByteArray &bytes);

// Whether value comes back from the binary form exactly as it is, of the
// same type: not so for plain ints, float, string lists, date-times not in
// UTC or anything the form does not hold.
bool keepsExactly(const QVariant &value, int depth = 0);

// Whether the bytes are a record in the binary form (not the older CBOR one).
bool isRecordForm(QByteArrayView bytes);
// Checks a whole record in the binary form without building values: true
// exactly when decodeMap would succeed. Answers in *offset where the value of
// the top-level key `key` starts (-1 when absent).
bool checkRecord(QByteArrayView bytes, QStringView key, qsizetype *offset);
// The map value starting at offset in a checked record.
QVariantMap decodeMapAt(QByteArrayView bytes, qsizetype offset);
// One entry of the map value starting at offset in a checked record, built
// alone; an empty QVariant when the key is absent.
QVariant valueInMapAt(QByteArrayView bytes, qsizetype offset, QStringView key);

} // namespace platform::ABValueCodec
