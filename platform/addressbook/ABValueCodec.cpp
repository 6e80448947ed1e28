#include "platform/addressbook/ABValueCodec.h"

#include "platform/addressbook/ABMultiValue.h"

#include <QCborArray>
#include <QCborMap>
#include <QDate>
#include <QDateTime>
#include <QVarLengthArray>

#include <algorithm>
#include <cstring>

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

// --- binary record form --------------------------------------------------
//
// A record is the byte kRecordMagic followed by one value. A value is a tag
// byte and its payload: integers, doubles, dates (Julian day) and date-times
// (UTC milliseconds) as 8 bytes little-endian; strings and byte arrays as a
// LEB128 length and the bytes (UTF-8 for strings); containers as a 4-byte
// count, a 4-byte body length and the body. A map's body is key/value pairs
// in key order; a multi-value's body is its property type (4 bytes), primary
// identifier, then identifier, label and value of each entry.

namespace {

constexpr char kRecordMagic = 0x01; // never the first byte of a CBOR map

enum Tag : uchar {
    TagNull = 0,
    TagString,
    TagInt,
    TagDouble,
    TagFalse,
    TagTrue,
    TagBytes,
    TagDate,
    TagDateTime,
    TagInvalidDateTime,
    TagMap,
    TagList,
    TagMulti,
};

constexpr qsizetype kKeptScratch = 64 * 1024;

class Writer
{
public:
    // Rows are written into one buffer per thread, kept from row to row, and
    // copied out at their exact size: no growing on the way, no slack kept.
    Writer()
        : m_out(scratch())
    {
        if (m_out.size() < 512)
            m_out.resize(512);
    }
    Writer(const Writer &) = delete;
    Writer &operator=(const Writer &) = delete;

    ~Writer()
    {
        if (m_out.size() > kKeptScratch)
            m_out = QByteArray(); // an unusually large row: not kept for the thread's life
    }

    QByteArray result() const { return QByteArray(m_out.constData(), m_size); }

    void byte(uchar b) { *room(1) = char(b); }
    void fixed64(quint64 v)
    {
        char *p = room(8);
        for (int i = 0; i < 8; ++i)
            p[i] = char(v >> (8 * i));
    }
    void fixed32(quint32 v)
    {
        char *p = room(4);
        for (int i = 0; i < 4; ++i)
            p[i] = char(v >> (8 * i));
    }
    void patch32(qsizetype at, quint32 v)
    {
        for (int i = 0; i < 4; ++i)
            m_out.data()[at + i] = char(v >> (8 * i));
    }
    void length(quint64 n)
    {
        do {
            byte(uchar((n & 0x7f) | (n > 0x7f ? 0x80 : 0)));
            n >>= 7;
        } while (n);
    }
    void bytes(QByteArrayView b)
    {
        length(quint64(b.size()));
        if (!b.isEmpty())
            std::memcpy(room(b.size()), b.data(), size_t(b.size()));
    }
    void string(const QString &s)
    {
        // ASCII text, nearly all of it, is copied unit by unit straight into
        // place; anything else goes through the UTF-8 encoder.
        const qsizetype n = s.size();
        if (n < 0x80) {
            const qsizetype mark = m_size;
            byte(uchar(n));
            char *p = room(n);
            const QChar *u = s.constData();
            qsizetype i = 0;
            while (i < n && u[i].unicode() < 0x80) {
                p[i] = char(u[i].unicode());
                ++i;
            }
            if (i == n)
                return;
            m_size = mark; // not ASCII: start over
        }
        bytes(s.toUtf8());
    }
    qsizetype size() const { return m_size; }

    // Opens a container; close() fills in its body length.
    qsizetype open(Tag tag, qsizetype count)
    {
        byte(tag);
        fixed32(quint32(count));
        fixed32(0);
        return m_size;
    }
    void close(qsizetype bodyStart) { patch32(bodyStart - 4, quint32(m_size - bodyStart)); }

    void map(const QVariantMap &map)
    {
        const qsizetype body = open(TagMap, map.size());
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            string(it.key());
            value(it.value());
        }
        close(body);
    }

    void value(const QVariant &v)
    {
        if (const auto mv = ABMultiValue::fromVariant(v)) {
            const QStringList ids = mv->identifiers(), labels = mv->labels();
            const QVariantList values = mv->values();
            const qsizetype body = open(TagMulti, ids.size());
            fixed32(quint32(mv->propertyType()));
            string(mv->primaryIdentifier());
            for (qsizetype i = 0; i < ids.size(); ++i) {
                string(ids.at(i));
                string(labels.at(i));
                value(values.at(i));
            }
            close(body);
            return;
        }
        switch (v.typeId()) {
        case QMetaType::QString:
            byte(TagString);
            string(v.toString());
            return;
        case QMetaType::Bool:
            byte(v.toBool() ? TagTrue : TagFalse);
            return;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
            byte(TagInt);
            fixed64(quint64(v.toLongLong()));
            return;
        case QMetaType::Double:
        case QMetaType::Float: {
            const double d = v.toDouble();
            quint64 bits;
            std::memcpy(&bits, &d, 8);
            byte(TagDouble);
            fixed64(bits);
            return;
        }
        case QMetaType::QByteArray:
            byte(TagBytes);
            bytes(v.toByteArray());
            return;
        case QMetaType::QDate:
            byte(TagDate);
            fixed64(quint64(v.toDate().toJulianDay()));
            return;
        case QMetaType::QDateTime: {
            const QDateTime dt = v.toDateTime();
            if (!dt.isValid()) {
                byte(TagInvalidDateTime);
                return;
            }
            byte(TagDateTime);
            fixed64(quint64(dt.toMSecsSinceEpoch()));
            return;
        }
        case QMetaType::QVariantMap:
            map(v.toMap());
            return;
        case QMetaType::QVariantList:
        case QMetaType::QStringList: {
            const QVariantList list = v.toList();
            const qsizetype body = open(TagList, list.size());
            for (const QVariant &item : list)
                value(item);
            close(body);
            return;
        }
        default:
            // Nothing a property may hold; kept as "no value" rather than
            // making the whole row unreadable.
            byte(TagNull);
            return;
        }
    }

private:
    // n more bytes at the end, growing the buffer by doubling.
    char *room(qsizetype n)
    {
        if (m_size + n > m_out.size())
            m_out.resize(std::max(m_out.size() * 2, m_size + n));
        char *p = m_out.data() + m_size;
        m_size += n;
        return p;
    }

    static QByteArray &scratch()
    {
        static thread_local QByteArray buffer;
        return buffer;
    }

    QByteArray &m_out;
    qsizetype m_size = 0;
};

// Walks values in the binary form: checks them, skips them or builds them.
class Reader
{
public:
    Reader(QByteArrayView bytes, qsizetype at)
        : m_p(reinterpret_cast<const uchar *>(bytes.data()) + at),
          m_end(reinterpret_cast<const uchar *>(bytes.data()) + bytes.size())
    {
    }

    qsizetype position(QByteArrayView bytes) const { return m_p - reinterpret_cast<const uchar *>(bytes.data()); }
    bool atEnd() const { return m_p == m_end; }

    bool fixed64(quint64 &v)
    {
        if (m_end - m_p < 8)
            return false;
        v = 0;
        for (int i = 0; i < 8; ++i)
            v |= quint64(m_p[i]) << (8 * i);
        m_p += 8;
        return true;
    }
    bool fixed32(quint32 &v)
    {
        if (m_end - m_p < 4)
            return false;
        v = quint32(m_p[0]) | quint32(m_p[1]) << 8 | quint32(m_p[2]) << 16 | quint32(m_p[3]) << 24;
        m_p += 4;
        return true;
    }
    bool bytes(QByteArrayView &b)
    {
        // Nearly every length fits in one byte.
        if (m_p != m_end && *m_p < 0x80) {
            const qsizetype n = *m_p++;
            if (n > m_end - m_p)
                return false;
            b = QByteArrayView(reinterpret_cast<const char *>(m_p), n);
            m_p += n;
            return true;
        }
        quint64 n = 0;
        for (int shift = 0;; shift += 7) {
            if (m_p == m_end || shift > 56)
                return false;
            const uchar c = *m_p++;
            n |= quint64(c & 0x7f) << shift;
            if (!(c & 0x80))
                break;
        }
        if (n > quint64(m_end - m_p))
            return false;
        b = QByteArrayView(reinterpret_cast<const char *>(m_p), qsizetype(n));
        m_p += n;
        return true;
    }
    bool string(QString &out)
    {
        QByteArrayView b;
        if (!bytes(b))
            return false;
        out = QString::fromUtf8(b);
        return true;
    }
    // A container's count and body; the reader moves past the body.
    bool container(quint32 &count, Reader &body)
    {
        quint32 length;
        if (!fixed32(count) || !fixed32(length) || length > quint64(m_end - m_p))
            return false;
        body.m_p = m_p;
        body.m_end = m_p + length;
        m_p += length;
        return true;
    }

    // Checks one value without building it: the shapes decoding relies on.
    bool check(int depth)
    {
        if (depth > kMaxDepth || m_p == m_end)
            return false;
        const uchar tag = *m_p++;
        QByteArrayView b;
        quint32 count, type;
        Reader body({}, 0);
        switch (tag) {
        case TagNull:
        case TagFalse:
        case TagTrue:
        case TagInvalidDateTime:
            return true;
        case TagString:
        case TagBytes:
            return bytes(b);
        case TagInt:
        case TagDouble:
        case TagDate:
        case TagDateTime:
            if (m_end - m_p < 8)
                return false;
            m_p += 8;
            return true;
        case TagMap:
            if (!container(count, body))
                return false;
            for (quint32 i = 0; i < count; ++i)
                if (!body.bytes(b) || !body.check(depth + 1))
                    return false;
            return body.atEnd();
        case TagList:
            if (!container(count, body))
                return false;
            for (quint32 i = 0; i < count; ++i)
                if (!body.check(depth + 1))
                    return false;
            return body.atEnd();
        case TagMulti: {
            if (!container(count, body) || !body.fixed32(type) || !body.bytes(b))
                return false;
            // What fromParts insists on: identifiers present and distinct.
            QVarLengthArray<QByteArrayView, 16> ids;
            for (quint32 i = 0; i < count; ++i) {
                QByteArrayView id, label;
                if (!body.bytes(id) || id.isEmpty() || !body.bytes(label) || !body.check(depth + 1))
                    return false;
                ids.append(id);
            }
            if (ids.size() <= 16) {
                for (qsizetype i = 1; i < ids.size(); ++i)
                    for (qsizetype j = 0; j < i; ++j)
                        if (ids[i] == ids[j])
                            return false;
            } else {
                std::sort(ids.begin(), ids.end());
                if (std::adjacent_find(ids.begin(), ids.end()) != ids.end())
                    return false;
            }
            return body.atEnd();
        }
        default:
            return false;
        }
    }

    // Moves past one value of a checked record without looking inside it.
    bool skip()
    {
        if (m_p == m_end)
            return false;
        const uchar tag = *m_p++;
        QByteArrayView b;
        quint32 count, length;
        switch (tag) {
        case TagString:
        case TagBytes:
            return bytes(b);
        case TagInt:
        case TagDouble:
        case TagDate:
        case TagDateTime:
            if (m_end - m_p < 8)
                return false;
            m_p += 8;
            return true;
        case TagMap:
        case TagList:
        case TagMulti:
            if (!fixed32(count) || !fixed32(length) || length > quint64(m_end - m_p))
                return false;
            m_p += length;
            return true;
        default:
            return tag <= TagTrue || tag == TagInvalidDateTime;
        }
    }

    // Builds one value; false when the bytes do not hold one.
    bool value(QVariant &out, int depth)
    {
        if (depth > kMaxDepth || m_p == m_end)
            return false;
        const uchar tag = *m_p++;
        quint64 n;
        QByteArrayView b;
        quint32 count;
        Reader body({}, 0);
        switch (tag) {
        case TagNull:
            out = QVariant();
            return true;
        case TagString:
            if (!bytes(b))
                return false;
            out = QString::fromUtf8(b);
            return true;
        case TagBytes:
            if (!bytes(b))
                return false;
            out = b.toByteArray();
            return true;
        case TagFalse:
        case TagTrue:
            out = tag == TagTrue;
            return true;
        case TagInt:
            if (!fixed64(n))
                return false;
            out = qlonglong(n);
            return true;
        case TagDouble: {
            if (!fixed64(n))
                return false;
            double d;
            std::memcpy(&d, &n, 8);
            out = d;
            return true;
        }
        case TagDate:
            if (!fixed64(n))
                return false;
            out = QDate::fromJulianDay(qint64(n));
            return true;
        case TagDateTime:
            if (!fixed64(n))
                return false;
            out = QDateTime::fromMSecsSinceEpoch(qint64(n), Qt::UTC);
            return true;
        case TagInvalidDateTime:
            out = QDateTime();
            return true;
        case TagMap: {
            QVariantMap map;
            if (!container(count, body) || !body.mapBody(count, map, depth))
                return false;
            out = map;
            return true;
        }
        case TagList: {
            if (!container(count, body))
                return false;
            QVariantList list;
            list.reserve(std::min<qsizetype>(count, 1024));
            for (quint32 i = 0; i < count; ++i) {
                QVariant item;
                if (!body.value(item, depth + 1))
                    return false;
                list.append(std::move(item));
            }
            if (!body.atEnd())
                return false;
            out = list;
            return true;
        }
        case TagMulti:
            return container(count, body) && body.multiBody(count, out, depth);
        default:
            return false;
        }
    }

    bool mapBody(quint32 count, QVariantMap &out, int depth)
    {
        for (quint32 i = 0; i < count; ++i) {
            QByteArrayView key;
            QVariant v;
            if (!bytes(key) || !value(v, depth + 1))
                return false;
            // Keys were written in order: each one goes at the end.
            out.insert(out.cend(), QString::fromUtf8(key), v);
        }
        return atEnd();
    }

    bool multiBody(quint32 count, QVariant &out, int depth)
    {
        quint32 type;
        QString primary;
        if (!fixed32(type) || !string(primary))
            return false;
        QStringList ids, labels;
        QVariantList values;
        const qsizetype reserve = std::min<qsizetype>(count, 1024);
        ids.reserve(reserve);
        labels.reserve(reserve);
        values.reserve(reserve);
        for (quint32 i = 0; i < count; ++i) {
            QString id, label;
            QVariant v;
            if (!string(id) || !string(label) || !value(v, depth + 1))
                return false;
            ids.append(std::move(id));
            labels.append(std::move(label));
            values.append(std::move(v));
        }
        if (!atEnd())
            return false;
        const auto mv = ABMultiValue::fromParts(ids, labels, values, primary, int(type));
        if (!mv)
            return false;
        out = mv->toVariant();
        return true;
    }

private:
    const uchar *m_p;
    const uchar *m_end;
};

bool sameKey(QByteArrayView utf8, QStringView key)
{
    // Property names are ASCII nearly always: compare units directly up to
    // the first character that is not.
    qsizetype i = 0;
    const qsizetype common = std::min(utf8.size(), key.size());
    for (; i < common; ++i) {
        const uchar c = uchar(utf8[i]);
        if (c >= 0x80 || key[i].unicode() >= 0x80)
            break;
        if (c != key[i].unicode())
            return false;
    }
    if (i == utf8.size() && i == key.size())
        return true;
    if (i == common)
        return false; // one is an ASCII prefix of the other
    // Every UTF-16 unit takes one to three UTF-8 bytes.
    if (utf8.size() < key.size() || utf8.size() > 3 * key.size())
        return false;
    return QAnyStringView::equal(QUtf8StringView(utf8), key);
}

// Positions a reader on the body of the map value at offset.
bool openMapAt(QByteArrayView bytes, qsizetype offset, quint32 &count, Reader &body)
{
    if (offset < 0 || offset >= bytes.size() || uchar(bytes[offset]) != TagMap)
        return false;
    Reader r(bytes, offset + 1);
    return r.container(count, body);
}

} // namespace

QByteArray encodeRecord(const QVariantMap &map)
{
    Writer w;
    w.byte(uchar(kRecordMagic));
    w.map(map);
    return w.result();
}

namespace {
// Text whose UTF-8 form reads back the same: no unpaired surrogates.
bool keepsExactly(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            return false;
    }
    return true;
}

bool keepsExactly(const QStringList &texts)
{
    for (const QString &t : texts)
        if (!keepsExactly(QStringView(t)))
            return false;
    return true;
}
} // namespace

bool keepsExactly(const QVariant &value, int depth)
{
    if (depth > kMaxDepth)
        return false;
    if (const auto mv = ABMultiValue::fromVariant(value)) {
        if (value.metaType() != QMetaType::fromType<ABMultiValue>())
            return false; // a mutable one comes back immutable
        if (!keepsExactly(mv->labels()) || !keepsExactly(mv->identifiers()))
            return false;
        for (const QVariant &v : mv->values())
            if (!keepsExactly(v, depth + 1))
                return false;
        return true;
    }
    switch (value.typeId()) {
    case QMetaType::QString:
        return keepsExactly(QStringView(*static_cast<const QString *>(value.constData())));
    case QMetaType::Bool:
    case QMetaType::LongLong:
    case QMetaType::Double:
    case QMetaType::QByteArray:
    case QMetaType::QDate:
        return true;
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        return !dt.isValid() || dt.timeSpec() == Qt::UTC;
    }
    case QMetaType::QVariantMap: {
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            if (!keepsExactly(QStringView(it.key())) || !keepsExactly(it.value(), depth + 1))
                return false;
        return true;
    }
    case QMetaType::QVariantList: {
        const QVariantList list = value.toList();
        for (const QVariant &v : list)
            if (!keepsExactly(v, depth + 1))
                return false;
        return true;
    }
    default:
        return false;
    }
}

bool isRecordForm(QByteArrayView bytes) { return !bytes.isEmpty() && bytes.front() == kRecordMagic; }

bool checkRecord(QByteArrayView bytes, QStringView key, qsizetype *offset)
{
    *offset = -1;
    quint32 count;
    Reader body({}, 0);
    if (!isRecordForm(bytes) || !openMapAt(bytes, 1, count, body))
        return false;
    for (quint32 i = 0; i < count; ++i) {
        QByteArrayView k;
        if (!body.bytes(k))
            return false;
        if (*offset < 0 && sameKey(k, key))
            *offset = body.position(bytes);
        if (!body.check(1))
            return false;
    }
    // Nothing may follow the record's map.
    return body.atEnd() && body.position(bytes) == bytes.size();
}

namespace {
QVariantMap decodeMapAt(QByteArrayView bytes, qsizetype offset, int depth)
{
    QVariantMap map;
    quint32 count;
    Reader body({}, 0);
    if (!openMapAt(bytes, offset, count, body) || !body.mapBody(count, map, depth))
        return {};
    return map;
}
} // namespace

QVariantMap decodeMapAt(QByteArrayView bytes, qsizetype offset) { return decodeMapAt(bytes, offset, 1); }

QVariant valueInMapAt(QByteArrayView bytes, qsizetype offset, QStringView key)
{
    quint32 count;
    Reader body({}, 0);
    if (!openMapAt(bytes, offset, count, body))
        return {};
    for (quint32 i = 0; i < count; ++i) {
        QByteArrayView k;
        if (!body.bytes(k))
            return {};
        if (!sameKey(k, key)) {
            if (!body.skip())
                return {};
            continue;
        }
        QVariant v;
        return body.value(v, 2) ? v : QVariant();
    }
    return {};
}

std::optional<QVariantMap> decodeMap(const QByteArray &bytes)
{
    if (isRecordForm(bytes)) {
        qsizetype unused;
        if (!checkRecord(bytes, {}, &unused))
            return std::nullopt;
        return decodeMapAt(bytes, 1, 0);
    }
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
