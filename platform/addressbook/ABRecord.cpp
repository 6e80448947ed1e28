#include "platform/addressbook/ABRecord.h"

#include "platform/addressbook/ABAddressBook.h"
#include "platform/addressbook/ABGlobals.h"
#include "platform/addressbook/ABLock.h"
#include "platform/addressbook/ABMultiValue.h"
#include "platform/addressbook/ABPropertyRegistry.h"
#include "platform/addressbook/ABUuid.h"
#include "platform/addressbook/ABValueCodec.h"

#include <QDateTime>
#include <QMutexLocker>
#include <QRandomGenerator>
#include <QVarLengthArray>

#include <array>
#include <cstring>
#include <map>

namespace platform {

QRecursiveMutex &abLock()
{
    static QRecursiveMutex mutex;
    return mutex;
}

void abNewUuid(uchar bytes[16])
{
    // Every new record and multi-value entry takes one, so it comes from the
    // process's seeded generator rather than a system call each time, drawn
    // for many at once: the generator's lock is taken once for all of them.
    constexpr int kPooled = 64;
    thread_local quint32 pool[kPooled * 4];
    thread_local int left = 0;
    if (left == 0) {
        QRandomGenerator::global()->fillRange(pool);
        left = kPooled;
    }
    --left;
    std::memcpy(bytes, pool + left * 4, 16);
    bytes[6] = uchar((bytes[6] & 0x0f) | 0x40);
    bytes[8] = uchar((bytes[8] & 0x3f) | 0x80);
}

namespace {

// A random UUID in upper case, then ":" and recordType when one is given,
// made in one allocation.
QString newUniqueString(QStringView recordType)
{
    uchar b[16];
    abNewUuid(b);
    return abUuidString(b, recordType);
}

} // namespace

QString abNewUniqueString() { return newUniqueString({}); }
QString abNewUniqueId(QStringView recordType) { return newUniqueString(recordType); }

QString abUuidString(const uchar *bytes, QStringView recordType)
{
    // Each byte's two digits as one entry, copied in one move.
    static constexpr auto kDigitPairs = [] {
        constexpr char16_t hex[] = u"0123456789ABCDEF";
        std::array<std::array<char16_t, 2>, 256> pairs{};
        for (int b = 0; b < 256; ++b)
            pairs[b] = {hex[b >> 4], hex[b & 0xf]};
        return pairs;
    }();
    QString out(36 + (recordType.isEmpty() ? 0 : 1 + recordType.size()), Qt::Uninitialized);
    char16_t *o = reinterpret_cast<char16_t *>(out.data());
    // The groups of 4, 2, 2, 2 and 6 bytes, a dash between each two.
    const auto digits = [&o, bytes](int from, int to) {
        for (int i = from; i < to; ++i, o += 2)
            std::memcpy(o, kDigitPairs[bytes[i]].data(), sizeof(char16_t) * 2);
    };
    digits(0, 4);
    *o++ = u'-';
    digits(4, 6);
    *o++ = u'-';
    digits(6, 8);
    *o++ = u'-';
    digits(8, 10);
    *o++ = u'-';
    digits(10, 16);
    if (!recordType.isEmpty()) {
        *o++ = u':';
        std::copy(recordType.utf16(), recordType.utf16() + recordType.size(), o);
    }
    return out;
}

bool abUniqueIdHasType(const QString &uniqueId, const QString &recordType)
{
    return uniqueId.size() > recordType.size() + 1 && uniqueId.endsWith(recordType)
        && uniqueId.at(uniqueId.size() - recordType.size() - 1) == QLatin1Char(':');
}

ABRecord::ABRecord(const QString &uniqueId, const QString &recordType)
    : m_uniqueId(uniqueId.isEmpty() ? newUniqueString(recordType) : uniqueId)
{
    const QVariant now = QDateTime::currentDateTimeUtc();
    // In key order, each at the end, into the map a QVariantMap is made of:
    // without the detach checks and copies of inserting into one.
    Q_ASSERT(kABCreationDateProperty < kABModificationDateProperty);
    std::map<QString, QVariant> dates;
    dates.emplace_hint(dates.cend(), kABCreationDateProperty, now);
    dates.emplace_hint(dates.cend(), kABModificationDateProperty, now);
    m_properties = QVariantMap(std::move(dates));
}

ABRecord::ABRecord(const QString &uniqueId, KeepId) : m_uniqueId(uniqueId) {}

ABRecord::~ABRecord() = default;

bool ABRecord::isKindOfClassNamed(const QString &name) const
{
    const QString cls = className();
    return cls == name || (name == kABGroupRecordType && cls == kABSmartGroupRecordType);
}

QVariant ABRecord::valueForProperty(const QString &property) const
{
    if (property == kABUIDProperty)
        return m_uniqueId;
    QMutexLocker lock(&abLock());
    if (!m_stored.isEmpty())
        return ABValueCodec::valueInMapAt(m_stored, m_storedProperties, property);
    return m_properties.value(property);
}

bool ABRecord::setValueForProperty(const QVariant &value, const QString &property)
{
    if (property == kABUIDProperty || !value.isValid())
        return false;
    const int type = ABPropertyRegistry::typeOfProperty(className(), property);
    if (type == 0 || !ABPropertyRegistry::valueFitsType(value, type))
        return false;
    QVariant stored = value;
    // A mutable multi-value is kept as the plain (immutable) class.
    if (const auto mv = ABMultiValue::fromVariant(value))
        stored = mv->toVariant();
    QMutexLocker lock(&abLock());
    decodedProperties().insert(property, stored);
    markChanged();
    return true;
}

QStringList ABRecord::setValuesForProperties(const QVariantMap &values)
{
    QStringList refused;
    QVariantMap plain; // mutable multi-values, kept as the plain (immutable) class
    const QString recordClass = className();
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const QString &property = it.key();
        const QVariant &value = it.value();
        const int type = property == kABUIDProperty || !value.isValid()
            ? 0
            : ABPropertyRegistry::typeOfProperty(recordClass, property);
        if (type == 0 || !ABPropertyRegistry::valueFitsType(value, type))
            refused << property;
        else if (value.metaType() == QMetaType::fromType<ABMutableMultiValue>())
            plain.insert(property, ABMultiValue::fromVariant(value)->toVariant());
    }
    if (refused.size() == values.size())
        return refused;
    QMutexLocker lock(&abLock());
    // A new person outside any book takes its values in the stored form
    // straight away, as a person read from a book has them: a save writes
    // that row as it is, and the record holds one block rather than a map.
    // People are made from dictionaries by the thousand (imports), and their
    // records are read through the contact's own copy of the values.
    if (!m_book && m_stored.isEmpty() && recordClass == kABPersonRecordType) {
        QVarLengthArray<ABValueCodec::PropertyRef, 32> entries;
        auto own = m_properties.cbegin();
        const auto ownBefore = [&](const QString *key) {
            for (; own != m_properties.cend() && (!key || own.key() < *key); ++own)
                entries.append({&own.key(), &own.value()});
        };
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            if (refused.contains(it.key()))
                continue;
            ownBefore(&it.key());
            if (own != m_properties.cend() && own.key() == it.key())
                ++own; // the value given wins
            const auto normal = plain.constFind(it.key());
            entries.append({&it.key(), normal != plain.cend() ? &normal.value() : &it.value()});
        }
        ownBefore(nullptr);
        qsizetype offset;
        bool exact;
        QByteArray row = ABValueCodec::encodePropertiesRecord(entries.constData(), entries.size(), &offset, &exact);
        if (exact) {
            m_stored = std::move(row);
            m_storedProperties = offset;
            m_properties = QVariantMap();
            markChanged();
            return refused;
        }
    }
    QVariantMap accepted = values;
    for (const QString &property : std::as_const(refused))
        accepted.remove(property);
    for (auto it = plain.cbegin(); it != plain.cend(); ++it)
        accepted.insert(it.key(), it.value());
    QVariantMap &properties = decodedProperties();
    if (properties.size() <= accepted.size()) {
        // The values given win over the record's own, which join them: the
        // fewer go in. A record without properties yet shares the map's values.
        for (auto it = properties.cbegin(); it != properties.cend(); ++it)
            if (!accepted.contains(it.key()))
                accepted.insert(it.key(), it.value());
        properties = std::move(accepted);
    } else {
        for (auto it = accepted.cbegin(); it != accepted.cend(); ++it)
            properties.insert(it.key(), it.value());
    }
    markChanged();
    return refused;
}

bool ABRecord::removeValueForProperty(const QString &property)
{
    if (property == kABUIDProperty)
        return false;
    if (ABPropertyRegistry::typeOfProperty(className(), property) == 0)
        return false;
    QMutexLocker lock(&abLock());
    if (decodedProperties().remove(property))
        markChanged();
    return true;
}

QVariantMap ABRecord::properties() const
{
    QMutexLocker lock(&abLock());
    return decodedProperties();
}

QByteArray ABRecord::storedProperties(qsizetype *offset) const
{
    QMutexLocker lock(&abLock());
    *offset = m_storedProperties;
    return m_stored;
}

QVariantMap ABRecord::decodeStoredProperties(const QByteArray &row, qsizetype offset)
{
    if (row.isEmpty() || offset < 0)
        return {};
    QVariantMap properties = ABValueCodec::decodeMapAt(row, offset);
    properties.remove(kABUIDProperty);
    return properties;
}

QVariantMap &ABRecord::decodedProperties() const
{
    if (!m_stored.isEmpty()) {
        m_properties = decodeStoredProperties(m_stored, m_storedProperties);
        m_stored = QByteArray();
        m_storedProperties = -1;
    }
    return m_properties;
}

void ABRecord::keepStoredForm()
{
    if (!m_stored.isEmpty())
        return;
    // The same row a save writes for a person, kept only when every value
    // comes back from it exactly (the writer tells as it goes).
    qsizetype offset;
    bool exact;
    QByteArray row = ABValueCodec::encodePropertiesRecord(m_properties, &offset, &exact);
    if (!exact)
        return;
    m_stored = std::move(row);
    m_storedProperties = offset;
    m_properties = QVariantMap();
}

void ABRecord::takeStoredForm(QByteArray row, qsizetype offset)
{
    Q_ASSERT(m_properties.isEmpty() && m_stored.isEmpty() && !m_book);
    m_stored = std::move(row);
    m_storedProperties = offset;
}

void ABRecord::markChanged()
{
    if (m_book)
        m_book->recordChanged(this);
}

} // namespace platform
