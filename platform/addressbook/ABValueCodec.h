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
#include <QDateTime>
#include <QVarLengthArray>
#include <QVariant>

#include <cstddef>
#include <initializer_list>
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

class Writer;

// The same stored form of a record holding only properties, written from the
// parts of its values as they come, with no value, list or map made on the
// way: for records made by the thousand from text (imports). The caller gives
// the properties in key order, and each entry of a dictionary in key order;
// the bytes are those encodePropertiesRecord writes of the same values, each
// multi-value entry under a new identifier and its first entry primary.
// Until it is finished, nothing else on its thread writes the stored form (a
// thread's rows are written in one buffer).
class PropertiesWriter
{
public:
    // A record of count properties.
    explicit PropertiesWriter(qsizetype count);
    ~PropertiesWriter();
    PropertiesWriter(const PropertiesWriter &) = delete;
    PropertiesWriter &operator=(const PropertiesWriter &) = delete;

    // A key or a label made ready once for the many rows it goes in.
    class Name
    {
    public:
        explicit Name(const QString &text);

    private:
        friend class Writer;
        qint32 m_known; // its index among the names the form knows, else -1
        QByteArray m_utf8;
        bool m_exact; // its UTF-8 form reads back the same
    };

    // The next property's key, or the next key of the dictionary begun last.
    void key(const Name &name);
    void string(const QString &text);
    void date(QDate date);
    void dateTime(const QDateTime &dateTime);
    // A multi-value of count entries of values of propertyType
    // (kABMulti...Property), each given by entry() then its value.
    void beginMultiValue(int propertyType, qsizetype count);
    void entry(const Name &label);
    // A dictionary of count entries, each given by key() then its value.
    void beginDictionary(qsizetype count);
    // Closes the multi-value or dictionary begun last.
    void end();

    // The row, once every property is written; *offset and *exact as
    // encodePropertiesRecord answers them. Nothing may be written after.
    QByteArray finish(qsizetype *offset, bool *exact);

private:
    // The writer lives in place, as one is made for every record written;
    // nullptr once finish() has ended it, freeing the thread's buffer.
    alignas(void *) std::byte m_writerSpace[4 * sizeof(void *)];
    Writer *m_writer;
    qsizetype m_recordBody;
    qsizetype m_properties; // where the property map starts
    qsizetype m_propertiesBody;
    QVarLengthArray<qsizetype, 4> m_open; // bodies of the values begun and not yet ended
};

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
// A copy of a checked record in the binary form whose map at offset holds
// every key of keys with a date-time, each set to when (in UTC) in place: the
// other bytes as they are. An empty array when the record is of the older
// form, a key is absent or holds something else, or when's stored form is
// not of the same size as a value it would replace.
QByteArray withDateTimesInMapAt(const QByteArray &bytes, qsizetype offset, std::initializer_list<QStringView> keys,
                                const QDateTime &when);

} // namespace platform::ABValueCodec
