#include "platform/foundation/PropertyList.h"

#include <QDateTime>
#include <QFile>
#include <QSaveFile>
#include <QStringList>
#include <QTimeZone>

#include <plist/plist.h>

#include <locale.h>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <utility>

namespace platform::PropertyList {

namespace {

// Seconds from the Unix epoch to 2001-01-01T00:00:00Z, the plist date epoch.
constexpr qint64 kPlistEpochMSecs = 978307200000LL;
constexpr int kMaxDepth = 512;
// The binary format and keyed archives count UIDs in 32 bits.
constexpr quint64 kLargestUid = 0xffffffffu;
// Bigger files are refused before they are read; the library takes 32-bit lengths anyway.
constexpr qint64 kMaxInputSize = 512LL * 1024 * 1024;

struct PlistFree {
    void operator()(plist_t node) const { plist_free(node); }
};
using PlistPtr = std::unique_ptr<void, PlistFree>;

struct MallocFree {
    void operator()(void *p) const { std::free(p); }
};
using CString = std::unique_ptr<char, MallocFree>;

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

// The library writes and reads the numbers of the XML form with the C
// library's printf and strtod, which follow the numeric locale the
// application took from the environment (a German one writes 2,5 and reads
// 2.5 as 2). The file's numbers are always the C locale's: the calling thread
// uses it for the library's calls, other threads keep theirs.
class PlistNumberLocale
{
public:
    PlistNumberLocale()
        : m_previous(cNumeric() ? uselocale(cNumeric()) : nullptr)
    {
    }
    ~PlistNumberLocale()
    {
        if (m_previous)
            uselocale(m_previous);
    }
    PlistNumberLocale(const PlistNumberLocale &) = delete;
    PlistNumberLocale &operator=(const PlistNumberLocale &) = delete;

private:
    // The process's locale with the C locale's numbers, made once.
    static locale_t cNumeric()
    {
        static const locale_t locale = [] {
            const locale_t global = duplocale(LC_GLOBAL_LOCALE);
            const locale_t made = global ? newlocale(LC_NUMERIC_MASK, "C", global) : locale_t(nullptr);
            if (!made && global)
                freelocale(global);
            return made;
        }();
        return locale;
    }

    locale_t m_previous;
};

void plistToXml(plist_t node, char **xml, uint32_t *length)
{
    const PlistNumberLocale numbers;
    plist_to_xml(node, xml, length);
}

void plistFromXml(const char *xml, uint32_t length, plist_t *node)
{
    const PlistNumberLocale numbers;
    plist_from_xml(xml, length, node);
}

// libplist keeps whether an integer was written unsigned beyond 2^63 but offers
// no accessor for it; its XML form tells (signed values print with a '-').
bool isUnsignedBeyondInt64(plist_t node)
{
    PlistPtr copy(plist_copy(node));
    char *xml = nullptr;
    uint32_t length = 0;
    plistToXml(copy.get(), &xml, &length);
    CString owned(xml);
    return xml && !QByteArray::fromRawData(xml, int(length)).contains("<integer>-");
}

// The public API creates integers as signed 64-bit values; an unsigned value
// beyond that range is built by parsing its XML form, which marks it unsigned.
plist_t newUnsignedBeyondInt64(quint64 value)
{
    const QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><integer>"
        + QByteArray::number(value) + "</integer></plist>";
    plist_t node = nullptr;
    plistFromXml(xml.constData(), uint32_t(xml.size()), &node);
    return node;
}

// The date API of the library takes and answers 32-bit seconds (1933-2069),
// though it keeps a date as a double and writes any double, in XML as in
// binary. Dates therefore travel through the binary form of the one node,
// which holds that double as it is: "bplist00", the marker 0x33, then the
// big-endian double.
constexpr int kDateObjectOffset = 8;

// Seconds from the plist epoch, exact over the whole range. Most dates are
// whole seconds (or a binary fraction of one) within the 32-bit range: their
// seconds and microseconds, made into a date again, give the very same value
// back, which the library compares bit for bit. Only the others take the
// binary form of a copy, which costs a table of 4,096 slots made and walked.
double dateSeconds(plist_t node)
{
    int32_t seconds = 0;
    int32_t micros = 0;
    plist_get_date_val(node, &seconds, &micros);
    // The microseconds come without their sign. A value far outside the
    // 32-bit range (or not a number) comes back as INT32_MIN microseconds,
    // which has no negation: such a date takes the binary form below.
    if (micros != std::numeric_limits<int32_t>::min()) {
        const int32_t signedMicros = seconds < 0 ? -micros : micros;
        PlistPtr same(plist_new_date(seconds, signedMicros));
        if (plist_compare_node_value(node, same.get()))
            return double(seconds) + double(signedMicros) / 1000000.0;
    }
    PlistPtr copy(plist_copy(node));
    char *bytes = nullptr;
    uint32_t length = 0;
    plist_to_bin(copy.get(), &bytes, &length);
    CString owned(bytes);
    if (!bytes || length < kDateObjectOffset + 9 || quint8(bytes[kDateObjectOffset]) != 0x33)
        return std::numeric_limits<double>::quiet_NaN();
    quint64 bits = 0;
    for (int i = kDateObjectOffset + 1; i < kDateObjectOffset + 9; ++i)
        bits = (bits << 8) | quint8(bytes[i]);
    double value = 0;
    static_assert(sizeof(value) == sizeof(bits));
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

// The dates both formats write and read back, the years 1 to 9999 (UTC), in
// milliseconds from the plist epoch.
std::pair<qint64, qint64> dateRange()
{
    static const std::pair<qint64, qint64> range{
        QDate(1, 1, 1).startOfDay(Qt::UTC).toMSecsSinceEpoch() - kPlistEpochMSecs,
        QDate(9999, 12, 31).endOfDay(Qt::UTC).toMSecsSinceEpoch() - kPlistEpochMSecs};
    return range;
}

// A date node holding seconds from the plist epoch, read from the binary
// form of a plist made of that one date.
plist_t newDateNode(double seconds)
{
    quint64 bits = 0;
    std::memcpy(&bits, &seconds, sizeof(bits));
    QByteArray data("bplist00");
    data.append(char(0x33));
    for (int shift = 56; shift >= 0; shift -= 8)
        data.append(char((bits >> shift) & 0xff));
    const int tableOffset = int(data.size());
    data.append(char(kDateObjectOffset)); // the offset table: one 1-byte entry
    // The trailer: 6 unused bytes, offset size 1, reference size 1, one
    // object, the top object 0, the offset table's offset.
    QByteArray trailer(32, '\0');
    trailer[6] = 1;
    trailer[7] = 1;
    trailer[15] = 1;
    trailer[31] = char(tableOffset);
    data.append(trailer);
    plist_t node = nullptr;
    plist_from_bin(data.constData(), uint32_t(data.size()), &node);
    return node;
}

quint64 bigEndian(const uchar *bytes, int size)
{
    quint64 value = 0;
    for (int i = 0; i < size; ++i)
        value = (value << 8) | bytes[i];
    return value;
}

// libplist aborts (an assertion) when it reads a dictionary key holding a NUL,
// which a crafted binary plist can carry. Scans the object table of a binary
// plist for strings with a NUL; anything out of bounds is left to the parser,
// which refuses it.
bool binaryHasStringWithNul(const QByteArray &data)
{
    const auto *bytes = reinterpret_cast<const uchar *>(data.constData());
    const quint64 size = quint64(data.size());
    if (size < 8 + 32)
        return false;
    const uchar *trailer = bytes + size - 32;
    const int offsetSize = trailer[6];
    const quint64 count = bigEndian(trailer + 8, 8);
    const quint64 tableOffset = bigEndian(trailer + 24, 8);
    if (offsetSize < 1 || offsetSize > 8 || tableOffset >= size || count > (size - tableOffset) / quint64(offsetSize))
        return false;
    for (quint64 i = 0; i < count; ++i) {
        const quint64 offset = bigEndian(bytes + tableOffset + i * quint64(offsetSize), offsetSize);
        if (offset >= size)
            continue;
        const uchar marker = bytes[offset];
        const int kind = marker >> 4;
        if (kind != 0x5 && kind != 0x6)
            continue;
        quint64 length = marker & 0x0f;
        quint64 start = offset + 1;
        if (length == 0x0f) {
            if (start >= size || (bytes[start] >> 4) != 0x1)
                continue;
            const int intSize = 1 << (bytes[start] & 0x0f);
            if (intSize > 8 || start + 1 + quint64(intSize) > size)
                continue;
            length = bigEndian(bytes + start + 1, intSize);
            start += 1 + quint64(intSize);
        }
        const quint64 unit = kind == 0x6 ? 2 : 1;
        if (length > (size - start) / unit)
            continue;
        for (quint64 k = 0; k < length; ++k) {
            const uchar *c = bytes + start + k * unit;
            if (c[0] == 0 && (unit == 1 || c[1] == 0))
                return true;
        }
    }
    return false;
}

class Reader
{
public:
    QString error;

    QVariant convert(plist_t node, int depth)
    {
        if (!node) {
            fail(QStringLiteral("missing value"));
            return {};
        }
        if (depth > kMaxDepth) {
            fail(QStringLiteral("property list nested too deeply"));
            return {};
        }
        switch (plist_get_node_type(node)) {
        case PLIST_BOOLEAN: {
            uint8_t v = 0;
            plist_get_bool_val(node, &v);
            return bool(v);
        }
        case PLIST_UINT: {
            uint64_t v = 0;
            plist_get_uint_val(node, &v);
            if (v > uint64_t(std::numeric_limits<qint64>::max()) && isUnsignedBeyondInt64(node))
                return QVariant::fromValue(quint64(v));
            return QVariant::fromValue(qint64(v));
        }
        case PLIST_REAL: {
            double v = 0;
            plist_get_real_val(node, &v);
            return v;
        }
        case PLIST_STRING: {
            uint64_t length = 0;
            const char *s = plist_get_string_ptr(node, &length);
            if (s && std::memchr(s, 0, size_t(length))) {
                fail(QStringLiteral("a string holds a NUL character"));
                return {};
            }
            return s ? QString::fromUtf8(s, qsizetype(length)) : QString();
        }
        case PLIST_KEY: {
            char *s = nullptr;
            plist_get_key_val(node, &s);
            CString owned(s);
            return s ? QString::fromUtf8(s) : QString();
        }
        case PLIST_DATE: {
            const double seconds = dateSeconds(node);
            const auto [first, last] = dateRange();
            if (!(seconds * 1000.0 >= double(first) && seconds * 1000.0 <= double(last))) {
                fail(QStringLiteral("a date is outside the years 1 to 9999"));
                return {};
            }
            const qint64 msecs = std::llround(seconds * 1000.0);
            return QDateTime::fromMSecsSinceEpoch(msecs + kPlistEpochMSecs, Qt::UTC);
        }
        case PLIST_DATA: {
            char *bytes = nullptr;
            uint64_t length = 0;
            plist_get_data_val(node, &bytes, &length);
            CString owned(bytes);
            return QByteArray(bytes, qsizetype(length));
        }
        case PLIST_UID: {
            uint64_t v = 0;
            plist_get_uid_val(node, &v);
            // A UID is 32 bits wide; the binary writer keeps no more.
            if (v > kLargestUid) {
                fail(QStringLiteral("a UID is larger than 32 bits"));
                return {};
            }
            return QVariant::fromValue(PlistUid{v});
        }
        case PLIST_ARRAY: {
            QVariantList list;
            list.reserve(qsizetype(plist_array_get_size(node)));
            // Walked with the iterator: a parsed array keeps no index of its
            // items, so reading item i by position walks i links.
            plist_array_iter it = nullptr;
            plist_array_new_iter(node, &it);
            while (it && error.isEmpty()) {
                plist_t item = nullptr;
                plist_array_next_item(node, it, &item);
                if (!item)
                    break;
                list.append(convert(item, depth + 1));
            }
            std::free(it);
            return list;
        }
        case PLIST_DICT: {
            QVariantMap map;
            plist_dict_iter it = nullptr;
            plist_dict_new_iter(node, &it);
            while (it && error.isEmpty()) {
                char *key = nullptr;
                plist_t value = nullptr;
                plist_dict_next_item(node, it, &key, &value);
                CString ownedKey(key);
                if (!value)
                    break;
                map.insert(QString::fromUtf8(key ? key : ""), convert(value, depth + 1));
            }
            std::free(it);
            // XML has no UID type: by convention a UID is written as {"CF$UID": n}.
            // A number beyond a UID's 32 bits leaves the dictionary as it is.
            if (map.size() == 1) {
                const QVariant uid = map.value(QStringLiteral("CF$UID"));
                if (uid.metaType().id() == QMetaType::LongLong && uid.toLongLong() >= 0
                    && quint64(uid.toLongLong()) <= kLargestUid)
                    return QVariant::fromValue(PlistUid{quint64(uid.toLongLong())});
            }
            return map;
        }
        case PLIST_NONE:
            break;
        }
        fail(QStringLiteral("unknown value type"));
        return {};
    }

private:
    void fail(const QString &text)
    {
        if (error.isEmpty())
            error = text;
    }
};

class Writer
{
public:
    QString error;
    // XML keeps whole seconds: each date is cut to the second it falls in
    // here, since the library would cut dates before 2001 towards 2001 and move
    // 1999-12-31T23:59:59.5 into the next year.
    bool wholeSeconds = false;

    // Answers a new node owned by the caller, or nullptr with error set.
    plist_t convert(const QVariant &value, int depth)
    {
        if (depth > kMaxDepth)
            return fail(QStringLiteral("value nested too deeply"));
        const int type = value.metaType().id();
        switch (type) {
        case QMetaType::Bool:
            return plist_new_bool(value.toBool());
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::Short:
        case QMetaType::Int:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::UChar:
        case QMetaType::UShort:
        case QMetaType::UInt:
        case QMetaType::ULong:
            return plist_new_uint(uint64_t(value.toLongLong()));
        case QMetaType::ULongLong: {
            const quint64 v = value.toULongLong();
            if (v > quint64(std::numeric_limits<qint64>::max()))
                return newUnsignedBeyondInt64(v);
            return plist_new_uint(v);
        }
        case QMetaType::Float:
        case QMetaType::Double:
            return plist_new_real(value.toDouble());
        case QMetaType::QString:
            return newString(value.toString());
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            return plist_new_data(bytes.constData(), uint64_t(bytes.size()));
        }
        case QMetaType::QDateTime:
            return newDate(value.toDateTime());
        case QMetaType::QStringList:
        case QMetaType::QVariantList:
            return newArray(value.toList(), depth);
        case QMetaType::QVariantMap:
            return newDict(value.toMap(), depth);
        case QMetaType::QVariantHash: {
            const QVariantHash hash = value.toHash();
            QVariantMap map;
            for (auto it = hash.cbegin(); it != hash.cend(); ++it)
                map.insert(it.key(), it.value());
            return newDict(map, depth);
        }
        default:
            break;
        }
        if (value.metaType() == QMetaType::fromType<PlistUid>()) {
            // Written wider, the binary form would keep only the low 32 bits.
            if (value.value<PlistUid>().value > kLargestUid)
                return fail(QStringLiteral("a UID is larger than 32 bits"));
            return plist_new_uid(value.value<PlistUid>().value);
        }
        if (!value.isValid())
            return fail(QStringLiteral("an empty value has no property list form"));
        return fail(QStringLiteral("a value of type %1 has no property list form")
                        .arg(QString::fromLatin1(value.metaType().name())));
    }

private:
    plist_t fail(const QString &text)
    {
        if (error.isEmpty())
            error = text;
        return nullptr;
    }

    plist_t newString(const QString &text)
    {
        // The library stores C strings: a NUL would silently cut the text.
        if (text.contains(QChar(0)))
            return fail(QStringLiteral("a string holds a NUL character"));
        return plist_new_string(text.toUtf8().constData());
    }

    plist_t newDate(const QDateTime &date)
    {
        if (!date.isValid())
            return fail(QStringLiteral("invalid date"));
        qint64 msecs = date.toMSecsSinceEpoch() - kPlistEpochMSecs;
        const auto [first, last] = dateRange();
        if (msecs < first || msecs > last)
            return fail(QStringLiteral("date %1 is out of the property list range").arg(date.toString(Qt::ISODate)));
        if (wholeSeconds)
            msecs -= ((msecs % 1000) + 1000) % 1000;
        plist_t node = newDateNode(double(msecs) / 1000.0);
        if (!node)
            return fail(QStringLiteral("date %1 has no property list form").arg(date.toString(Qt::ISODate)));
        return node;
    }

    plist_t newArray(const QVariantList &list, int depth)
    {
        PlistPtr array(plist_new_array());
        for (const QVariant &item : list) {
            plist_t node = convert(item, depth + 1);
            if (!node)
                return nullptr;
            plist_array_append_item(array.get(), node);
        }
        return array.release();
    }

    plist_t newDict(const QVariantMap &map, int depth)
    {
        PlistPtr dict(plist_new_dict());
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            if (it.key().contains(QChar(0)))
                return fail(QStringLiteral("a dictionary key holds a NUL character"));
            plist_t node = convert(it.value(), depth + 1);
            if (!node)
                return nullptr;
            plist_dict_set_item(dict.get(), it.key().toUtf8().constData(), node);
        }
        return dict.release();
    }
};

} // namespace

QVariant read(const QByteArray &data, QString *error, PlistFormat *format)
{
    if (data.isEmpty()) {
        setError(error, QStringLiteral("empty property list"));
        return {};
    }
    if (data.size() > kMaxInputSize) {
        setError(error, QStringLiteral("property list too large"));
        return {};
    }
    const bool binary = data.startsWith("bplist00");
    if (binary && binaryHasStringWithNul(data)) {
        setError(error, QStringLiteral("malformed binary property list: a string holds a NUL character"));
        return {};
    }
    plist_t root = nullptr;
    if (binary)
        plist_from_bin(data.constData(), uint32_t(data.size()), &root);
    else
        plistFromXml(data.constData(), uint32_t(data.size()), &root);
    PlistPtr owned(root);
    if (!root) {
        setError(error, binary ? QStringLiteral("malformed binary property list")
                               : QStringLiteral("malformed XML property list"));
        return {};
    }
    Reader reader;
    QVariant value = reader.convert(root, 0);
    if (!reader.error.isEmpty()) {
        setError(error, reader.error);
        return {};
    }
    if (format)
        *format = binary ? PlistFormat::Binary : PlistFormat::Xml;
    return value;
}

QByteArray write(const QVariant &value, PlistFormat format, QString *error)
{
    Writer writer;
    writer.wholeSeconds = format == PlistFormat::Xml;
    PlistPtr root(writer.convert(value, 0));
    if (!root) {
        setError(error, writer.error);
        return {};
    }
    char *bytes = nullptr;
    uint32_t length = 0;
    if (format == PlistFormat::Binary)
        plist_to_bin(root.get(), &bytes, &length);
    else
        plistToXml(root.get(), &bytes, &length);
    CString owned(bytes);
    if (!bytes || length == 0) {
        setError(error, QStringLiteral("the property list could not be written"));
        return {};
    }
    return QByteArray(bytes, qsizetype(length));
}

QVariant readFile(const QString &path, QString *error)
{
    QFile file(path);
    // Read whole in one call: the device's own buffer would only copy it twice.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        setError(error, QStringLiteral("cannot open %1: %2").arg(path, file.errorString()));
        return {};
    }
    if (file.size() > kMaxInputSize) {
        setError(error, QStringLiteral("%1 is too large").arg(path));
        return {};
    }
    QString readError;
    QVariant value = read(file.readAll(), &readError);
    if (!readError.isEmpty())
        setError(error, QStringLiteral("%1: %2").arg(path, readError));
    return value;
}

bool writeFile(const QString &path, const QVariant &value, PlistFormat format, QString *error)
{
    const QByteArray bytes = write(value, format, error);
    if (bytes.isEmpty())
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        setError(error, QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
        return false;
    }
    return true;
}

} // namespace platform::PropertyList
