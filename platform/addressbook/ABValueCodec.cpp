#include "platform/addressbook/ABValueCodec.h"

#include "platform/addressbook/ABMultiValue.h"
#include "platform/addressbook/ABUuid.h"

#include <QCborArray>
#include <QCborMap>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <iterator>
#include <new>
#include <string>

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
// A record is a magic byte followed by one value. A value is a tag byte and
// its payload. Two versions of the form exist; both are read, the second is
// written.
//
// First form (magic 0x01): integers, doubles, dates (Julian day) and
// date-times (UTC milliseconds) as 8 bytes little-endian; strings and byte
// arrays as a LEB128 length and the bytes (UTF-8 for strings); containers as
// a 4-byte count, a 4-byte body length and the body. A map's body is
// key/value pairs in key order; a multi-value's body is its property type (4
// bytes), primary identifier, then identifier, label and value of each entry.
//
// Second form (magic 0x02), the same values in fewer bytes: integers, dates
// and date-times as zigzag LEB128; container counts and body lengths as
// LEB128; map keys and multi-value labels as names (LEB128 n: an even n is
// followed by n/2 bytes of UTF-8, an odd n is entry (n-1)/2 of kNames); a
// multi-value's type and primary entry (0 for none, else index + 1) as
// LEB128; each identifier as LEB128 n then n bytes, or, when n is 0, the 16
// bytes of an upper-case UUID written as text elsewhere.

namespace {

constexpr char kRecordMagicV1 = 0x01; // never the first byte of a CBOR map
constexpr char kRecordMagic = 0x02;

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

// Names written as their index in the second form. Stored rows refer to
// them by position: entries are only ever added at the end.
constexpr const char *kNames[] = {
    "p", "m", "s", "d", "e",
    "UID", "Creation", "Modification", "First", "Last", "Middle", "FirstPhonetic", "LastPhonetic",
    "MiddlePhonetic", "Title", "Suffix", "Nickname", "MaidenName", "Birthday", "Organization", "JobTitle",
    "ABDepartment", "URLs", "HomePage", "Email", "Address", "ABDate", "ABRelatedNames", "Phone", "AIMInstant",
    "JabberInstant", "MSNInstant", "YahooInstant", "ICQInstant", "Note", "EnrichedNote", "ABPersonFlags",
    "GroupName", "Street", "City", "State", "ZIP", "Country", "CountryCode",
    "_$!<Home>!$_", "_$!<Work>!$_", "_$!<Other>!$_", "_$!<HomePage>!$_", "_$!<Anniversary>!$_",
    "_$!<Father>!$_", "_$!<Mother>!$_", "_$!<Parent>!$_", "_$!<Child>!$_", "_$!<Brother>!$_",
    "_$!<Sister>!$_", "_$!<Friend>!$_", "_$!<Spouse>!$_", "_$!<Partner>!$_", "_$!<Assistant>!$_",
    "_$!<Manager>!$_", "_$!<Mobile>!$_", "_$!<Main>!$_", "_$!<HomeFAX>!$_", "_$!<WorkFAX>!$_",
    "_$!<Pager>!$_", "iPhone",
};
constexpr quint64 kNameCount = std::size(kNames);
// Their sizes, so that a known name's bytes are had without a strlen.
constexpr auto kNameSizes = [] {
    std::array<quint8, kNameCount> sizes {};
    for (quint64 i = 0; i < kNameCount; ++i)
        sizes[i] = quint8(std::char_traits<char>::length(kNames[i]));
    return sizes;
}();

// The names as shared strings (a decoded key or label costs no allocation),
// and their indexes by text for the writer, which looks up every key and
// label it writes: an open-addressed table over a hash of a few units,
// cheaper than hashing whole names.
struct NameTable
{
    static constexpr quint32 kSlots = 256; // a power of two, about four times the names
    QString strings[kNameCount];
    qint16 table[kSlots];
    qsizetype longest = 0;
    NameTable()
    {
        std::fill(std::begin(table), std::end(table), qint16(-1));
        for (quint32 i = 0; i < kNameCount; ++i) {
            strings[i] = QString::fromLatin1(kNames[i]);
            longest = std::max(longest, strings[i].size());
            quint32 at = slotOf(strings[i]);
            while (table[at] >= 0)
                at = (at + 1) & (kSlots - 1);
            table[at] = qint16(i);
        }
    }
    // Names as the form knows them are never empty. Labels share their first
    // and last units ("_$!<Home>!$_"): the middle and fifth ones tell them apart.
    static quint32 slotOf(QStringView name)
    {
        const qsizetype n = name.size();
        const char16_t *u = name.utf16();
        const quint32 h = quint32(n) * 131 + u[n / 2] * 31 + u[std::min<qsizetype>(4, n - 1)] * 7 + u[n - 1];
        return h & (kSlots - 1);
    }
    // The index of a known name, -1 for any other text.
    qint32 indexOf(QStringView name) const
    {
        if (name.isEmpty() || name.size() > longest)
            return -1;
        for (quint32 at = slotOf(name); table[at] >= 0; at = (at + 1) & (kSlots - 1))
            if (strings[table[at]] == name)
                return table[at];
        return -1;
    }
};

const NameTable &names()
{
    static const NameTable table;
    return table;
}

// The value of each upper-case hex digit, -1 for any other byte.
constexpr auto kHexValues = [] {
    std::array<signed char, 256> table {};
    for (int c = 0; c < 256; ++c)
        table[c] = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    return table;
}();

int hexValue(char16_t c) { return c < 0x100 ? kHexValues[c] : -1; }

// The 16 bytes of an upper-case UUID text ("8-4-4-4-12" hex digits);
// false for any other text.
// Kept out of line (and Writer::string in line) so that how the compiler
// lays out the writer does not hang on what else this file holds.
Q_NEVER_INLINE bool uuidBytes(QStringView text, uchar out[16])
{
    // Where each byte's two digits stand in the text.
    static constexpr quint8 kDigits[16] = {0, 2, 4, 6, 9, 11, 14, 16, 19, 21, 24, 26, 28, 30, 32, 34};
    if (text.size() != 36)
        return false;
    const char16_t *u = text.utf16();
    if (u[8] != u'-' || u[13] != u'-' || u[18] != u'-' || u[23] != u'-')
        return false;
    for (int i = 0; i < 16; ++i) {
        const int h = hexValue(u[kDigits[i]]), l = hexValue(u[kDigits[i] + 1]);
        if ((h | l) < 0)
            return false;
        out[i] = uchar(h << 4 | l);
    }
    return true;
}

// Whether 36 bytes are an upper-case UUID text, as uuidBytes reads one.
bool isUuidText(const uchar *p)
{
    for (int i = 0; i < 36; ++i) {
        if (i == 8 || i == 13 || i == 18 || i == 23 ? p[i] != '-' : kHexValues[p[i]] < 0)
            return false;
    }
    return true;
}

quint64 zigzag(qint64 v) { return (quint64(v) << 1) ^ quint64(v >> 63); }
qint64 unzigzag(quint64 v) { return qint64(v >> 1) ^ -qint64(v & 1); }

int lengthSize(quint64 n)
{
    int size = 1;
    while (n > 0x7f) {
        n >>= 7;
        ++size;
    }
    return size;
}

// Text whose UTF-8 form reads back the same: no unpaired surrogates.
bool utf8KeepsText(QStringView text)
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

constexpr qsizetype kKeptScratch = 64 * 1024;

} // namespace

// Writes the second form. Named outside this file only by PropertiesWriter,
// which holds one.
class Writer
{
public:
    // Rows are written into one buffer per thread, kept from row to row, and
    // copied out at their exact size: no growing on the way, no slack kept.
    Writer()
        : m_out(scratch())
    {
        Q_ASSERT(!writing()); // one writer at a time on a thread: they share the buffer
        writing() = true;
        if (m_out.size() < 512)
            m_out.resize(512);
    }
    Writer(const Writer &) = delete;
    Writer &operator=(const Writer &) = delete;

    ~Writer()
    {
        writing() = false;
        if (m_out.size() > kKeptScratch)
            m_out = QByteArray(); // an unusually large row: not kept for the thread's life
    }

    QByteArray result() const { return QByteArray(m_out.constData(), m_size); }
    qsizetype size() const { return m_size; }
    // Whether every value written so far reads back exactly as it was, of
    // the same type (see keepsExactly): worked out on the way, as the
    // writer looks at each value anyway.
    bool exact() const { return m_exact; }

    Q_ALWAYS_INLINE void byte(uchar b) { *room(1) = char(b); }
    void fixed64(quint64 v)
    {
        char *p = room(8);
        for (int i = 0; i < 8; ++i)
            p[i] = char(v >> (8 * i));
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
    Q_ALWAYS_INLINE void string(const QString &s)
    {
        // ASCII text, nearly all of it, is copied unit by unit straight into
        // place; anything else goes through the UTF-8 encoder.
        const qsizetype n = s.size();
        if (n < 0x80) {
            // Two loops without early exits, which the compiler vectorises:
            // is it all ASCII, then narrow every unit.
            const char16_t *u = reinterpret_cast<const char16_t *>(s.constData());
            char16_t all = 0;
            for (qsizetype i = 0; i < n; ++i)
                all |= u[i];
            if (all < 0x80) {
                byte(uchar(n));
                char *p = room(n);
                for (qsizetype i = 0; i < n; ++i)
                    p[i] = char(u[i]);
                return;
            }
        }
        m_exact = m_exact && utf8KeepsText(s);
        bytes(s.toUtf8());
    }
    void name(const QString &s)
    {
        if (const qint32 known = names().indexOf(s); known >= 0) {
            length(quint64(known) << 1 | 1);
            return;
        }
        m_exact = m_exact && utf8KeepsText(s);
        const QByteArray utf8 = s.toUtf8();
        length(quint64(utf8.size()) << 1);
        std::memcpy(room(utf8.size()), utf8.constData(), size_t(utf8.size()));
    }
    void name(const PropertiesWriter::Name &n)
    {
        if (n.m_known >= 0) {
            length(quint64(n.m_known) << 1 | 1);
            return;
        }
        m_exact = m_exact && n.m_exact;
        length(quint64(n.m_utf8.size()) << 1);
        std::memcpy(room(n.m_utf8.size()), n.m_utf8.constData(), size_t(n.m_utf8.size()));
    }
    void identifier(const QString &id)
    {
        uchar bytes[16];
        if (uuidBytes(id, bytes)) {
            uuid(bytes);
            return;
        }
        string(id); // never empty: multi-values refuse empty identifiers
    }
    // An identifier that is an upper-case UUID text, given by its bytes.
    void uuid(const uchar bytes[16])
    {
        byte(0);
        std::memcpy(room(16), bytes, 16);
    }
    void date(QDate date)
    {
        byte(TagDate);
        length(zigzag(date.toJulianDay()));
    }
    void dateTime(const QDateTime &dt)
    {
        if (!dt.isValid()) {
            byte(TagInvalidDateTime);
            return;
        }
        m_exact = m_exact && dt.timeSpec() == Qt::UTC; // comes back in UTC
        byte(TagDateTime);
        length(zigzag(dt.toMSecsSinceEpoch()));
    }

    // Opens a container; close() fills in its body length. Two bytes are
    // kept for the length, which fits nearly every body; others move.
    qsizetype open(Tag tag, qsizetype count)
    {
        byte(tag);
        length(quint64(count));
        room(2);
        return m_size;
    }
    // Answers how far the body moved.
    qsizetype close(qsizetype bodyStart)
    {
        const qsizetype body = m_size - bodyStart;
        const int need = lengthSize(quint64(body));
        if (need != 2) {
            room(need - 2 > 0 ? need - 2 : 0);
            std::memmove(m_out.data() + bodyStart + need - 2, m_out.data() + bodyStart, size_t(body));
            m_size = bodyStart + need - 2 + body;
        }
        char *p = m_out.data() + bodyStart - 2;
        quint64 n = quint64(body);
        for (int i = 0; i < need; ++i) {
            p[i] = char((n & 0x7f) | (i + 1 < need ? 0x80 : 0));
            n >>= 7;
        }
        return need - 2;
    }

    // A map value at nesting depth `depth`, as Reader::check counts it.
    void map(const QVariantMap &map, int depth)
    {
        entries(map.cbegin(), map.cend(), map.size(), depth);
    }
    // A map value of count entries in key order, each a map's entry or a
    // PropertyRef.
    template <typename It>
    void entries(It begin, It end, qsizetype count, int depth)
    {
        m_exact = m_exact && depth <= kMaxDepth;
        const qsizetype body = open(TagMap, count);
        for (It it = begin; it != end; ++it) {
            name(keyOf(it));
            value(valueOf(it), depth + 1);
        }
        close(body);
    }

    void value(const QVariant &v, int depth)
    {
        // Deeper values are written, but a reader refuses them.
        m_exact = m_exact && depth <= kMaxDepth;
        const QMetaType type = v.metaType();
        if (type == QMetaType::fromType<ABMultiValue>() || type == QMetaType::fromType<ABMutableMultiValue>()) {
            // A mutable one comes back immutable.
            m_exact = m_exact && type == QMetaType::fromType<ABMultiValue>();
            // Read in place: the variant holds the value itself.
            const ABMultiValue &mv = type == QMetaType::fromType<ABMultiValue>()
                ? *static_cast<const ABMultiValue *>(v.constData())
                : *static_cast<const ABMutableMultiValue *>(v.constData());
            const QStringList ids = mv.identifiers(), labels = mv.labels();
            const QVariantList values = mv.values();
            const qsizetype body = open(TagMulti, ids.size());
            length(quint32(mv.propertyType()));
            const QString primary = mv.primaryIdentifier();
            length(primary.isEmpty() ? 0 : quint64(ids.indexOf(primary) + 1));
            for (qsizetype i = 0; i < ids.size(); ++i) {
                identifier(ids.at(i));
                name(labels.at(i));
                value(values.at(i), depth + 1);
            }
            close(body);
            return;
        }
        switch (v.typeId()) {
        case QMetaType::QString:
            byte(TagString);
            string(*static_cast<const QString *>(v.constData()));
            return;
        case QMetaType::Bool:
            byte(v.toBool() ? TagTrue : TagFalse);
            return;
        case QMetaType::LongLong:
            byte(TagInt);
            length(zigzag(*static_cast<const qlonglong *>(v.constData())));
            return;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
            m_exact = false; // comes back as a qlonglong
            byte(TagInt);
            length(zigzag(v.toLongLong()));
            return;
        case QMetaType::Double:
        case QMetaType::Float: {
            m_exact = m_exact && v.typeId() == QMetaType::Double;
            const double d = v.toDouble();
            quint64 bits;
            std::memcpy(&bits, &d, 8);
            byte(TagDouble);
            fixed64(bits);
            return;
        }
        case QMetaType::QByteArray:
            byte(TagBytes);
            bytes(*static_cast<const QByteArray *>(v.constData()));
            return;
        case QMetaType::QDate:
            date(*static_cast<const QDate *>(v.constData()));
            return;
        case QMetaType::QDateTime:
            dateTime(*static_cast<const QDateTime *>(v.constData()));
            return;
        case QMetaType::QVariantMap:
            map(*static_cast<const QVariantMap *>(v.constData()), depth);
            return;
        case QMetaType::QVariantList:
        case QMetaType::QStringList: {
            m_exact = m_exact && v.typeId() == QMetaType::QVariantList; // comes back as a list
            const QVariantList list = v.toList();
            const qsizetype body = open(TagList, list.size());
            for (const QVariant &item : list)
                value(item, depth + 1);
            close(body);
            return;
        }
        default:
            // Nothing a property may hold; kept as "no value" rather than
            // making the whole row unreadable.
            m_exact = false;
            byte(TagNull);
            return;
        }
    }

private:
    static const QString &keyOf(QVariantMap::const_iterator it) { return it.key(); }
    static const QVariant &valueOf(QVariantMap::const_iterator it) { return it.value(); }
    static const QString &keyOf(const PropertyRef *it) { return *it->key; }
    static const QVariant &valueOf(const PropertyRef *it) { return *it->value; }

    // n more bytes at the end, growing the buffer by doubling.
    Q_ALWAYS_INLINE char *room(qsizetype n)
    {
        if (Q_UNLIKELY(m_size + n > m_out.size()))
            grow(n);
        char *p = m_out.data() + m_size;
        m_size += n;
        return p;
    }

    Q_NEVER_INLINE void grow(qsizetype n) { m_out.resize(std::max(m_out.size() * 2, m_size + n)); }

    static QByteArray &scratch()
    {
        static thread_local QByteArray buffer;
        return buffer;
    }
    static bool &writing()
    {
        static thread_local bool busy = false;
        return busy;
    }

    QByteArray &m_out;
    qsizetype m_size = 0;
    bool m_exact = true;
};

namespace {

// A place in a record's bytes and the end it may not read past, with the
// numbers both ways through a record read.
struct Cursor
{
    const uchar *m_p;
    const uchar *m_end;

    Q_ALWAYS_INLINE bool fixed32(quint32 &v)
    {
        if (m_end - m_p < 4)
            return false;
        v = quint32(m_p[0]) | quint32(m_p[1]) << 8 | quint32(m_p[2]) << 16 | quint32(m_p[3]) << 24;
        m_p += 4;
        return true;
    }
    // A LEB128 number of at most ten bytes.
    Q_ALWAYS_INLINE bool length(quint64 &n)
    {
        // Nearly every length fits in one byte.
        if (Q_LIKELY(m_p != m_end && *m_p < 0x80)) {
            n = *m_p++;
            return true;
        }
        n = 0;
        for (int shift = 0;; shift += 7) {
            if (m_p == m_end || shift > 63)
                return false;
            const uchar c = *m_p++;
            n |= quint64(c & 0x7f) << shift;
            if (!(c & 0x80))
                return true;
        }
    }
    Q_ALWAYS_INLINE bool length32(quint32 &n)
    {
        quint64 v;
        if (!length(v) || v > 0xffffffffu)
            return false;
        n = quint32(v);
        return true;
    }
    // A container's count and the length of its body, which must fit in
    // what is left.
    Q_ALWAYS_INLINE bool containerHead(bool v2, quint32 &count, quint32 &length)
    {
        if (v2 ? !length32(count) || !length32(length) : !fixed32(count) || !fixed32(length))
            return false;
        return length <= quint64(m_end - m_p);
    }
};

// Builds values in either binary form.
class Reader : Cursor
{
public:
    // A reader of the record `bytes` (whose first byte tells the form) from at.
    Reader(QByteArrayView bytes, qsizetype at)
        : Cursor{reinterpret_cast<const uchar *>(bytes.data()) + at,
                 reinterpret_cast<const uchar *>(bytes.data()) + bytes.size()},
          m_v2(!bytes.isEmpty() && bytes.front() == kRecordMagic)
    {
    }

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
    bool take(quint64 n, QByteArrayView &b)
    {
        if (n > quint64(m_end - m_p))
            return false;
        b = QByteArrayView(reinterpret_cast<const char *>(m_p), qsizetype(n));
        m_p += n;
        return true;
    }
    bool bytes(QByteArrayView &b)
    {
        quint64 n;
        return length(n) && take(n, b);
    }
    bool string(QString &out)
    {
        QByteArrayView b;
        if (!bytes(b))
            return false;
        out = QString::fromUtf8(b);
        return true;
    }
    // An integer, a date or a date-time.
    bool number(quint64 &v)
    {
        if (!m_v2)
            return fixed64(v);
        if (!length(v))
            return false;
        v = quint64(unzigzag(v));
        return true;
    }
    // A map key or a multi-value label: its UTF-8 bytes, and its index in
    // kNames when it is one (else -1).
    bool name(QByteArrayView &b, qint64 &known)
    {
        known = -1;
        if (!m_v2)
            return bytes(b);
        quint64 n;
        if (!length(n))
            return false;
        if (n & 1) {
            if ((n >> 1) >= kNameCount)
                return false;
            known = qint64(n >> 1);
            b = QByteArrayView(kNames[known], kNameSizes[known]);
            return true;
        }
        return take(n >> 1, b);
    }
    bool name(QByteArrayView &b)
    {
        qint64 known;
        return name(b, known);
    }
    bool nameString(QString &out)
    {
        QByteArrayView b;
        qint64 known;
        if (!name(b, known))
            return false;
        out = known >= 0 ? names().strings[known] : QString::fromUtf8(b);
        return true;
    }
    // A multi-value identifier: its bytes, and whether they are a UUID's 16.
    bool identifier(QByteArrayView &b, bool &uuid)
    {
        quint64 n;
        if (!length(n))
            return false;
        uuid = m_v2 && n == 0;
        return take(uuid ? 16 : n, b);
    }
    // A container's count and body; the reader moves past the body.
    bool container(quint32 &count, Reader &body)
    {
        quint32 length;
        if (!containerHead(m_v2, count, length))
            return false;
        body.m_p = m_p;
        body.m_end = m_p + length;
        body.m_v2 = m_v2;
        m_p += length;
        return true;
    }
    // A multi-value's property type and primary entry: its identifier in
    // the first form, its index + 1 (0: none) in the second.
    bool multiHead(quint32 count, quint32 &type, QByteArrayView &primaryId, quint64 &primaryIndex)
    {
        primaryIndex = 0;
        if (!m_v2)
            return fixed32(type) && bytes(primaryId);
        return length32(type) && length(primaryIndex) && primaryIndex <= count;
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
            if (!number(n))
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
            if (!number(n))
                return false;
            out = QDate::fromJulianDay(qint64(n));
            return true;
        case TagDateTime:
            if (!number(n))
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
            QString key;
            QVariant v;
            if (!nameString(key) || !value(v, depth + 1))
                return false;
            // Keys were written in order: each one goes at the end.
            out.insert(out.cend(), key, v);
        }
        return atEnd();
    }

    bool multiBody(quint32 count, QVariant &out, int depth)
    {
        quint32 type;
        QByteArrayView primaryId;
        quint64 primaryIndex;
        if (!multiHead(count, type, primaryId, primaryIndex))
            return false;
        QStringList ids, labels;
        QVariantList values;
        const qsizetype reserve = std::min<qsizetype>(count, 1024);
        ids.reserve(reserve);
        labels.reserve(reserve);
        values.reserve(reserve);
        for (quint32 i = 0; i < count; ++i) {
            QByteArrayView id;
            bool uuid;
            QString label;
            QVariant v;
            if (!identifier(id, uuid) || !nameString(label) || !value(v, depth + 1))
                return false;
            ids.append(uuid ? abUuidString(reinterpret_cast<const uchar *>(id.data())) : QString::fromUtf8(id));
            labels.append(std::move(label));
            values.append(std::move(v));
        }
        if (!atEnd())
            return false;
        const QString primary = m_v2 ? (primaryIndex ? ids.at(qsizetype(primaryIndex - 1)) : QString())
                                     : QString::fromUtf8(primaryId);
        const auto mv = ABMultiValue::fromParts(ids, labels, values, primary, int(type));
        if (!mv)
            return false;
        out = mv->toVariant();
        return true;
    }

private:
    bool m_v2;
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

// Walks a record without building anything. record() checks a whole one:
// the shapes the Reader relies on (every length within its body, known tags
// and names, nesting depth, multi-value identifiers present and distinct),
// in one pass over the bytes with nothing allocated for ordinary rows, as
// every book opening checks every row. find() looks for one key of a map
// in a checked record, moving over the other values without entering them.
// The form's version is a template parameter, decided once per row rather
// than at every number.
template <bool V2>
class Walker : Cursor
{
public:
    Walker(const uchar *p, const uchar *end) : Cursor{p, end} {}

    bool record(const uchar *begin, QStringView key, qsizetype *offset)
    {
        if (m_p == m_end || *m_p++ != TagMap)
            return false;
        quint32 count;
        const uchar *outer;
        if (!open(count, outer))
            return false;
        for (quint32 i = 0; i < count; ++i) {
            QByteArrayView k;
            bool known;
            if (!nameBytes(k, known))
                return false;
            if (*offset < 0 && isKey(k, known, key))
                *offset = m_p - begin;
            if (!value(1))
                return false;
        }
        // Nothing may follow the record's map.
        return m_p == m_end && m_end == outer;
    }

    // Where the value of key starts in the map the walker is at (after its
    // tag), or nullptr when the map has no such key; *bodyEnd tells where
    // the map's body ends.
    const uchar *find(QStringView key, const uchar **bodyEnd)
    {
        quint32 count;
        const uchar *outer;
        if (!open(count, outer))
            return nullptr;
        for (quint32 i = 0; i < count; ++i) {
            QByteArrayView k;
            bool known;
            if (!nameBytes(k, known))
                return nullptr;
            if (isKey(k, known, key)) {
                *bodyEnd = m_end;
                return m_p;
            }
            if (!value(2, false))
                return nullptr;
        }
        return nullptr;
    }

private:
    Q_ALWAYS_INLINE bool skip(quint64 n)
    {
        if (n > quint64(m_end - m_p))
            return false;
        m_p += n;
        return true;
    }
    // A length and that many bytes.
    Q_ALWAYS_INLINE bool bytes()
    {
        quint64 n;
        return length(n) && skip(n);
    }
    // An integer, a date or a date-time: its value is never looked at.
    Q_ALWAYS_INLINE bool number()
    {
        if constexpr (!V2)
            return skip(8);
        const qsizetype room = std::min<qsizetype>(m_end - m_p, 10);
        for (qsizetype i = 0; i < room; ++i) {
            if (!(m_p[i] & 0x80)) {
                m_p += i + 1;
                return true;
            }
        }
        return false;
    }
    Q_ALWAYS_INLINE bool name()
    {
        if constexpr (!V2)
            return bytes();
        quint64 n;
        if (!length(n))
            return false;
        return n & 1 ? (n >> 1) < kNameCount : skip(n >> 1);
    }
    // Whether a map's key, its name known to the form or not, is key.
    static bool isKey(QByteArrayView name, bool known, QStringView key)
    {
        if (!known)
            return sameKey(name, key);
        // Known names are short and ASCII: one of another size is another
        // name, told without looking at its text.
        if (name.size() != key.size())
            return false;
        for (qsizetype i = 0; i < name.size(); ++i)
            if (uchar(name[i]) != key[i].unicode())
                return false;
        return true;
    }

    // A name, its bytes, and whether it is one of the names the form knows.
    bool nameBytes(QByteArrayView &b, bool &known)
    {
        quint64 n;
        if (!length(n))
            return false;
        known = V2 && (n & 1);
        if (known) {
            if ((n >> 1) >= kNameCount)
                return false;
            b = QByteArrayView(kNames[n >> 1], kNameSizes[n >> 1]);
            return true;
        }
        if (V2)
            n >>= 1;
        if (!skip(n))
            return false;
        b = QByteArrayView(reinterpret_cast<const char *>(m_p - n), qsizetype(n));
        return true;
    }

    // Enters a container's body: the reader's end becomes the body's, the
    // enclosing end is kept in outer for close().
    Q_ALWAYS_INLINE bool open(quint32 &count, const uchar *&outer)
    {
        quint32 size;
        if (!containerHead(V2, count, size))
            return false;
        outer = m_end;
        m_end = m_p + size;
        return true;
    }
    // Leaves a body, which must have been read to its end.
    Q_ALWAYS_INLINE bool close(const uchar *outer)
    {
        if (m_p != m_end)
            return false;
        m_end = outer;
        return true;
    }

    // One value. Scalars, nearly every value, are read in place; containers
    // are entered by a call of their own, or, in a checked record, stepped
    // over whole (enter false).
    Q_ALWAYS_INLINE bool value(int depth, bool enter = true)
    {
        if (depth > kMaxDepth || m_p == m_end)
            return false;
        const uchar tag = *m_p++;
        if (!enter && (tag == TagMap || tag == TagList || tag == TagMulti)) {
            quint32 count;
            const uchar *outer;
            if (!open(count, outer))
                return false;
            m_p = m_end;
            m_end = outer;
            return true;
        }
        switch (tag) {
        case TagNull:
        case TagFalse:
        case TagTrue:
        case TagInvalidDateTime:
            return true;
        case TagString:
        case TagBytes:
            return bytes();
        case TagDouble:
            return skip(8);
        case TagInt:
        case TagDate:
        case TagDateTime:
            return number();
        case TagMap:
            return entries<true>(depth);
        case TagList:
            return entries<false>(depth);
        case TagMulti:
            return multi(depth);
        default:
            return false;
        }
    }

    // A map's entries (a name and a value each) or a list's values.
    template <bool Named>
    Q_NEVER_INLINE bool entries(int depth)
    {
        quint32 count;
        const uchar *outer;
        if (!open(count, outer))
            return false;
        for (quint32 i = 0; i < count; ++i) {
            // Most map entries are a known name and a short string: three
            // bytes tell both, then the string is stepped over.
            if (V2 && Named && depth < kMaxDepth && m_end - m_p >= 3 && (m_p[0] & 0x81) == 0x01
                && (m_p[0] >> 1) < kNameCount && m_p[1] == TagString && m_p[2] < 0x80) {
                const uchar n = m_p[2];
                m_p += 3;
                if (!skip(n))
                    return false;
                continue;
            }
            if ((Named && !name()) || !value(depth + 1))
                return false;
        }
        return close(outer);
    }

    Q_NEVER_INLINE bool multi(int depth)
    {
        quint32 count;
        const uchar *outer;
        if (!open(count, outer))
            return false;
        // Its property type, and its primary entry: the identifier in the
        // first form, the index + 1 (0: none) in the second.
        quint32 type;
        if constexpr (V2) {
            quint64 primary;
            if (!length32(type) || !length(primary) || primary > count)
                return false;
        } else if (!fixed32(type) || !bytes()) {
            return false;
        }
        // What fromParts insists on: identifiers present and distinct. A
        // UUID is only ever written in its 16-byte form, so the two forms
        // never name the same identifier and are compared apart. A single
        // entry has nothing to be compared with.
        QVarLengthArray<const uchar *, 8> uuids;
        QVarLengthArray<QByteArrayView, 8> texts;
        for (quint32 i = 0; i < count; ++i) {
            quint64 n;
            if (!length(n))
                return false;
            if (V2 && n == 0) {
                if (m_end - m_p < 16)
                    return false;
                if (count > 1)
                    uuids.append(m_p);
                m_p += 16;
            } else {
                if (n == 0 || n > quint64(m_end - m_p) || (V2 && n == 36 && isUuidText(m_p)))
                    return false;
                if (count > 1)
                    texts.append(QByteArrayView(reinterpret_cast<const char *>(m_p), qsizetype(n)));
                m_p += n;
            }
            if (!name() || !value(depth + 1))
                return false;
        }
        const auto uuidLess = [](const uchar *a, const uchar *b) { return std::memcmp(a, b, 16) < 0; };
        const auto uuidSame = [](const uchar *a, const uchar *b) { return std::memcmp(a, b, 16) == 0; };
        return close(outer)
            && (count < 2
                || (distinct(uuids, uuidLess, uuidSame) && distinct(texts, std::less<>(), std::equal_to<>())));
    }

    // Whether no two ids are the same: few are compared pair by pair, many
    // sorted first.
    template <typename Id, typename Less, typename Same>
    static bool distinct(QVarLengthArray<Id, 8> &ids, Less less, Same same)
    {
        if (ids.size() > 16) {
            std::sort(ids.begin(), ids.end(), less);
            return std::adjacent_find(ids.begin(), ids.end(), same) == ids.end();
        }
        for (qsizetype i = 1; i < ids.size(); ++i)
            for (qsizetype j = 0; j < i; ++j)
                if (same(ids[i], ids[j]))
                    return false;
        return true;
    }
};

} // namespace

QByteArray encodeRecord(const QVariantMap &map)
{
    Writer w;
    w.byte(uchar(kRecordMagic));
    w.map(map, 0);
    return w.result();
}

namespace {
// The record {"p": properties} of count properties in key order.
template <typename It>
QByteArray propertiesRecord(It begin, It end, qsizetype count, qsizetype *offset, bool *exact)
{
    Writer w;
    w.byte(uchar(kRecordMagic));
    const qsizetype body = w.open(TagMap, 1);
    w.name(names().strings[0]);
    const qsizetype at = w.size();
    w.entries(begin, end, count, 1);
    *offset = at + w.close(body);
    if (exact)
        *exact = w.exact();
    return w.result();
}
} // namespace

QByteArray encodePropertiesRecord(const QVariantMap &properties, qsizetype *offset, bool *exact)
{
    return propertiesRecord(properties.cbegin(), properties.cend(), properties.size(), offset, exact);
}

QByteArray encodePropertiesRecord(const PropertyRef *properties, qsizetype count, qsizetype *offset, bool *exact)
{
    return propertiesRecord(properties, properties + count, count, offset, exact);
}

PropertiesWriter::Name::Name(const QString &text)
    : m_known(names().indexOf(text)), m_utf8(m_known < 0 ? text.toUtf8() : QByteArray()),
      m_exact(utf8KeepsText(text))
{
}

PropertiesWriter::PropertiesWriter(qsizetype count)
{
    static_assert(sizeof(Writer) <= sizeof(m_writerSpace) && alignof(Writer) <= alignof(void *));
    m_writer = new (m_writerSpace) Writer;
    // As propertiesRecord lays out the record {"p": properties}.
    m_writer->byte(uchar(kRecordMagic));
    m_recordBody = m_writer->open(TagMap, 1);
    m_writer->name(names().strings[0]);
    m_properties = m_writer->size();
    m_propertiesBody = m_writer->open(TagMap, count);
}

PropertiesWriter::~PropertiesWriter()
{
    if (m_writer)
        m_writer->~Writer();
}

void PropertiesWriter::key(const Name &name) { m_writer->name(name); }

void PropertiesWriter::string(const QString &text)
{
    m_writer->byte(TagString);
    m_writer->string(text);
}

void PropertiesWriter::date(QDate date) { m_writer->date(date); }

void PropertiesWriter::dateTime(const QDateTime &dateTime) { m_writer->dateTime(dateTime); }

void PropertiesWriter::beginMultiValue(int propertyType, qsizetype count)
{
    m_open.append(m_writer->open(TagMulti, count));
    m_writer->length(quint32(propertyType));
    m_writer->length(count > 0 ? 1 : 0); // the first entry is primary
}

void PropertiesWriter::entry(const Name &label)
{
    uchar id[16];
    abNewUuid(id);
    m_writer->uuid(id);
    m_writer->name(label);
}

void PropertiesWriter::beginDictionary(qsizetype count) { m_open.append(m_writer->open(TagMap, count)); }

void PropertiesWriter::end()
{
    Q_ASSERT(!m_open.isEmpty());
    m_writer->close(m_open.last());
    m_open.removeLast();
}

QByteArray PropertiesWriter::finish(qsizetype *offset, bool *exact)
{
    Q_ASSERT(m_open.isEmpty());
    m_writer->close(m_propertiesBody);
    *offset = m_properties + m_writer->close(m_recordBody);
    *exact = m_writer->exact();
    QByteArray row = m_writer->result();
    m_writer->~Writer(); // the thread's buffer is free for others
    m_writer = nullptr;
    return row;
}

bool keepsExactly(const QVariant &value, int depth)
{
    // The writer works it out while writing: one road for both questions.
    Writer w;
    w.value(value, depth + 1);
    return w.exact();
}

bool isRecordForm(QByteArrayView bytes)
{
    return !bytes.isEmpty() && (bytes.front() == kRecordMagic || bytes.front() == kRecordMagicV1);
}

bool checkRecord(QByteArrayView bytes, QStringView key, qsizetype *offset)
{
    *offset = -1;
    if (!isRecordForm(bytes))
        return false;
    const auto *begin = reinterpret_cast<const uchar *>(bytes.data());
    const uchar *end = begin + bytes.size();
    if (bytes.front() == kRecordMagic)
        return Walker<true>(begin + 1, end).record(begin, key, offset);
    return Walker<false>(begin + 1, end).record(begin, key, offset);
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
    if (offset < 0 || offset >= bytes.size() || uchar(bytes[offset]) != TagMap)
        return {};
    const auto *begin = reinterpret_cast<const uchar *>(bytes.data());
    const uchar *end = begin + bytes.size();
    const uchar *bodyEnd = nullptr;
    const uchar *at = bytes.front() == kRecordMagic ? Walker<true>(begin + offset + 1, end).find(key, &bodyEnd)
                                                     : Walker<false>(begin + offset + 1, end).find(key, &bodyEnd);
    if (!at)
        return {};
    const QByteArrayView body = bytes.first(bodyEnd - begin);
    if (at != bodyEnd && *at == TagString) {
        // Strings, the values most asked for, are made straight into the answer.
        Reader r(body, at + 1 - begin);
        QString text;
        if (!r.string(text))
            return {};
        return text;
    }
    Reader r(body, at - begin);
    QVariant v;
    if (!r.value(v, 2))
        v = QVariant();
    return v;
}

QByteArray withDateTimesInMapAt(const QByteArray &bytes, qsizetype offset, std::initializer_list<QStringView> keys,
                                const QDateTime &when)
{
    if (!when.isValid() || when.timeSpec() != Qt::UTC || offset < 0 || offset >= bytes.size()
        || bytes.front() != kRecordMagic || uchar(bytes[offset]) != TagMap)
        return {};
    const quint64 number = zigzag(when.toMSecsSinceEpoch());
    const int size = lengthSize(number);
    const auto *begin = reinterpret_cast<const uchar *>(bytes.constData());
    const uchar *end = begin + bytes.size();
    // Where each number goes: all are found before anything is written.
    QVarLengthArray<qsizetype, 4> places;
    for (QStringView key : keys) {
        const uchar *bodyEnd = nullptr;
        const uchar *at = Walker<true>(begin + offset + 1, end).find(key, &bodyEnd);
        if (!at || at == bodyEnd || *at != TagDateTime)
            return {};
        const uchar *number = at + 1;
        int stored = 1;
        while (number + stored <= bodyEnd && (number[stored - 1] & 0x80))
            ++stored;
        if (number + stored > bodyEnd || stored != size)
            return {};
        places.append(number - begin);
    }
    QByteArray out(bytes.constData(), bytes.size());
    for (const qsizetype place : places) {
        char *o = out.data() + place;
        quint64 n = number;
        do {
            *o++ = char((n & 0x7f) | (n > 0x7f ? 0x80 : 0));
            n >>= 7;
        } while (n);
    }
    return out;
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
