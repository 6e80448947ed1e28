#include "WCKMultiValue.h"

#include "ArrayAdditions.h"
#include "WCKCompare.h"
#include "WCKGlobals.h"
#include "WFKNodeCoding.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

#include <QDate>
#include <QDateTime>

#include <algorithm>

using platform::ABMultiValue;
using platform::ABMutableMultiValue;

namespace {

const QString kIdentifiersKey = QStringLiteral("WCK_identifiers");
const QString kLabelsKey = QStringLiteral("WCK_labels");
const QString kValuesKey = QStringLiteral("WCK_values");
const QString kPrimaryKey = QStringLiteral("WCK_primaryIdentifier");

// Rebuilds the list with its entries in the given order (indexes of the old
// list), keeping identifiers, labels, values and the primary entry.
void reorder(ABMutableMultiValue &list, const QList<int> &order)
{
    QStringList ids, labels;
    QVariantList values;
    for (int i : order) {
        ids << list.identifierAtIndex(i);
        labels << list.labelAtIndex(i);
        values << list.valueAtIndex(i);
    }
    if (auto rebuilt = ABMultiValue::fromParts(ids, labels, values, list.primaryIdentifier(), list.propertyType()))
        list = ABMutableMultiValue(*rebuilt);
}

// The non-primary indexes in a stable order by less, then the primary.
template<class Less>
QList<int> orderedIndexes(const ABMultiValue &list, Less less)
{
    const int primary = list.indexForIdentifier(list.primaryIdentifier());
    QList<int> order;
    for (int i = 0; i < list.count(); ++i)
        if (i != primary)
            order << i;
    std::stable_sort(order.begin(), order.end(), less);
    if (primary >= 0)
        order << primary;
    return order;
}

template<class Rank>
QList<int> orderByRank(const ABMultiValue &list, Rank rank)
{
    return orderedIndexes(list, [&](int a, int b) { return rank(a) < rank(b); });
}

// Descending by key, the primary last: each other entry is inserted into an
// ascending list at its search position (right after an entry with an equal
// key), and that list is read from its end to its start.
template<class Key>
QList<int> orderDescending(const ABMultiValue &list, Key key)
{
    const int primary = list.indexForIdentifier(list.primaryIdentifier());
    QList<int> ascending;
    for (int i = 0; i < list.count(); ++i) {
        if (i != primary)
            WFKAdditions::insertObject(ascending, i, [&](int entry, int placed) {
                return WCKLocalizedCaseInsensitiveCompare(key(entry), key(placed));
            }, 0);
    }
    QList<int> order = WFKAdditions::reversedArray(ascending);
    if (primary >= 0)
        order << primary;
    return order;
}

QString dayKey(const QVariant &date)
{
    const QDateTime dt = date.toDateTime();
    return dt.isValid() ? dt.toLocalTime().date().toString(QStringLiteral("yyyyMMdd")) : QString();
}

bool isEmptyEntryValue(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::QVariantList:
    case QMetaType::QStringList:
    case QMetaType::QVariantMap:
        return WCKIsEmptyValue(value);
    default:
        return false;
    }
}

} // namespace

namespace WCKMultiValue {

std::optional<ABMultiValue> fromVariant(const QVariant &value) { return ABMultiValue::fromVariant(value); }

QVariant valueForLabel(const ABMultiValue &list, const QString &label)
{
    const int i = list.labels().indexOf(label);
    return i >= 0 ? list.valueAtIndex(i) : QVariant();
}

QString identifierForLabel(const ABMultiValue &list, const QString &label)
{
    const int i = list.labels().indexOf(label);
    return i >= 0 ? list.identifierAtIndex(i) : QString();
}

QVariant primaryValue(const ABMultiValue &list)
{
    return list.primaryIdentifier().isEmpty() ? QVariant() : list.primaryValue();
}

QString primaryLabel(const ABMultiValue &list)
{
    return list.primaryIdentifier().isEmpty() ? QString() : list.primaryLabel();
}

QString appendEntry(ABMutableMultiValue &list, const QVariant &value, const QString &label, const QString &identifier)
{
    const QString id = !identifier.isEmpty() && list.indexForIdentifier(identifier) < 0 ? identifier
                                                                                        : platform::abNewUniqueString();
    if (!label.isEmpty())
        return list.appendValue(value, label, id) ? id : QString();
    // Appended under a stand-in label, which checks the value's kind, then
    // rebuilt from the four parts with the empty label.
    ABMutableMultiValue probe(list);
    if (!probe.appendValue(value, QStringLiteral("-"), id))
        return {};
    QStringList labels = probe.labels();
    labels.last() = label;
    const auto rebuilt =
        ABMultiValue::fromParts(probe.identifiers(), labels, probe.values(), probe.primaryIdentifier(), probe.propertyType());
    if (!rebuilt)
        return {};
    list = ABMutableMultiValue(*rebuilt);
    return id;
}

ABMutableMultiValue differenceWithMultiValue(const ABMultiValue &list, const ABMultiValue &other)
{
    QStringList mine;
    for (const QVariant &v : list.values())
        mine << v.toString();
    ABMutableMultiValue out;
    for (int i = 0; i < other.count(); ++i) {
        if (!mine.contains(other.valueAtIndex(i).toString()))
            appendEntry(out, other.valueAtIndex(i), other.labelAtIndex(i), other.identifierAtIndex(i));
    }
    return out;
}

std::optional<ABMutableMultiValue> differenceDateWithMultiValue(const ABMultiValue &list, const ABMultiValue &other)
{
    QStringList days;
    for (const QVariant &v : list.values())
        days << dayKey(v);
    ABMutableMultiValue out;
    for (int i = 0; i < other.count(); ++i) {
        if (!days.contains(dayKey(other.valueAtIndex(i))))
            appendEntry(out, other.valueAtIndex(i), other.labelAtIndex(i), other.identifierAtIndex(i));
    }
    if (out.isEmpty())
        return std::nullopt;
    return out;
}

int clean(ABMutableMultiValue &list)
{
    int removed = 0;
    for (int i = list.count() - 1; i >= 0; --i) {
        if (isEmptyEntryValue(list.valueAtIndex(i)) && list.removeValueAndLabelAtIndex(i))
            ++removed;
    }
    return removed;
}

void clear(ABMutableMultiValue &list)
{
    for (int i = list.count() - 1; i >= 0; --i)
        list.removeValueAndLabelAtIndex(i);
}

void rearrangeMultiValue(ABMutableMultiValue &list)
{
    reorder(list, orderByRank(list, [](int) { return 0; }));
}

void rearrangeWorkHomeOtherMultiValue(ABMutableMultiValue &list)
{
    reorder(list, orderByRank(list, [&](int i) {
                const QString label = list.labelAtIndex(i);
                return label == kWCKWorkLabel ? 2 : (label == kWCKHomeLabel ? 1 : 0);
            }));
}

void rearrangePhoneWorkHomeOtherMultiValue(ABMutableMultiValue &list)
{
    static const QStringList ranks = {kWCKPhonePagerLabel,     kWCKPhoneMainLabel,    kWCKPhoneHomeFAXLabel,
                                      kWCKPhoneMobileLabel,    kWCKHomeLabel,         kWCKPhonePagerWorkLabel,
                                      kWCKPhoneMainWorkLabel,  kWCKPhoneWorkFAXLabel, kWCKPhoneMobileWorkLabel,
                                      kWCKWorkLabel};
    reorder(list, orderByRank(list, [&](int i) { return int(ranks.indexOf(list.labelAtIndex(i))) + 1; }));
}

void rearrangeAphabeticallyMultiValue(ABMutableMultiValue &list)
{
    reorder(list, orderDescending(list, [&](int i) { return list.valueAtIndex(i).toString(); }));
}

void rearrangeAphabeticallyLabelsMultiValue(ABMutableMultiValue &list)
{
    reorder(list, orderDescending(list, [&](int i) { return list.labelAtIndex(i); }));
}

ABMutableMultiValue deepMutableCopy(const ABMultiValue &list) { return list.mutableCopy(); }

QVariantMap abDictionaryRepresentation(const ABMultiValue &list) { return list.dictionary(); }

std::optional<ABMultiValue> initWithDictionaryRepresentation(const QVariantMap &dictionary)
{
    return ABMultiValue::fromDictionary(dictionary);
}

QVariantMap wckpersonOptimizedDeepMutableCopy(const QVariantMap &dictionary)
{
    // Qt values are copied by value (implicitly shared), so a copy of the map
    // is already independent of the original; multi-values are normalised to
    // one stored kind so that every record holds the same type.
    // Only a mutable multi-value needs a new value: the map is copied (and
    // detached) only when it holds one.
    QVariantMap copy = dictionary;
    for (auto it = dictionary.cbegin(); it != dictionary.cend(); ++it)
        if (it.value().metaType() == QMetaType::fromType<ABMutableMultiValue>())
            copy.insert(it.key(), ABMultiValue::fromVariant(it.value())->toVariant());
    return copy;
}

} // namespace WCKMultiValue

QString WCKMultiValueCoding::className() { return QStringLiteral("ABMultiValue"); }

QString WCKMultiValueCoding::archiveClassName() const { return className(); }

void WCKMultiValueCoding::encodeWithCoder(platform::KeyedArchiver &coder) const
{
    const QVariant primary = m_list.primaryIdentifier().isEmpty() ? QVariant() : QVariant(m_list.primaryIdentifier());
    if (WFKSequentialNodeCoding::isActive()) {
        coder.encodeObject(QVariant(m_list.identifiers()));
        coder.encodeObject(QVariant(m_list.labels()));
        coder.encodeObject(QVariant(m_list.values()));
        coder.encodeObject(primary);
        return;
    }
    coder.encodeObject(QVariant(m_list.identifiers()), kIdentifiersKey);
    coder.encodeObject(QVariant(m_list.labels()), kLabelsKey);
    coder.encodeObject(QVariant(m_list.values()), kValuesKey);
    if (primary.isValid())
        coder.encodeObject(primary, kPrimaryKey);
}

platform::CodingPtr WCKMultiValueCoding::decode(platform::KeyedUnarchiver &coder)
{
    QVariant ids, labels, values, primary;
    if (coder.containsValueForKey(kIdentifiersKey)) {
        ids = coder.decodeObject(kIdentifiersKey);
        labels = coder.decodeObject(kLabelsKey);
        values = coder.decodeObject(kValuesKey);
        primary = coder.decodeObject(kPrimaryKey);
    } else {
        ids = coder.decodeObject();
        labels = coder.decodeObject();
        values = coder.decodeObject();
        primary = coder.decodeObject();
    }
    const auto isList = [](const QVariant &v) {
        return v.metaType().id() == QMetaType::QVariantList || v.metaType().id() == QMetaType::QStringList;
    };
    if (!isList(ids) || !isList(labels) || !isList(values) || ids.toList().size() > kMaxEntries
        || (primary.isValid() && primary.metaType().id() != QMetaType::QString)) {
        coder.failWithError(QStringLiteral("malformed multi-value"));
        return {};
    }
    QStringList idList, labelList;
    for (const QVariant &v : ids.toList()) {
        if (v.metaType().id() != QMetaType::QString) {
            coder.failWithError(QStringLiteral("malformed multi-value identifier"));
            return {};
        }
        idList << v.toString();
    }
    for (const QVariant &v : labels.toList()) {
        if (v.metaType().id() != QMetaType::QString) {
            coder.failWithError(QStringLiteral("malformed multi-value label"));
            return {};
        }
        labelList << v.toString();
    }
    // An entry holds a plain value or, as an address does, a dictionary of
    // plain values; anything else (an archived object, a nested list) is not
    // a contact's value and would not come out of the archive as it went in.
    const auto isPlain = [](const QVariant &v) {
        const int type = ABMultiValue::typeOfValue(v);
        return type != 0 && type != kABArrayProperty && type != kABDictionaryProperty;
    };
    for (const QVariant &v : values.toList()) {
        const QVariantMap map = v.typeId() == QMetaType::QVariantMap ? v.toMap() : QVariantMap();
        const bool plainMap = v.typeId() == QMetaType::QVariantMap && std::all_of(map.cbegin(), map.cend(), isPlain);
        if (!isPlain(v) && !plainMap) {
            coder.failWithError(QStringLiteral("malformed multi-value value"));
            return {};
        }
    }
    const QString primaryId = primary.toString();
    auto list = ABMultiValue::fromParts(idList, labelList, values.toList(),
                                        idList.contains(primaryId) ? primaryId : QString());
    if (!list) {
        coder.failWithError(QStringLiteral("malformed multi-value entries"));
        return {};
    }
    return std::make_shared<WCKMultiValueCoding>(*list);
}

void WCKMultiValueCoding::registerArchiveClass()
{
    platform::KeyedUnarchiver::registerClass(className(), &WCKMultiValueCoding::decode);
}

QVariantMap WCKMultiValueCoding::encodableDictionary(const QVariantMap &dictionary)
{
    QVariantMap out = dictionary;
    for (auto it = out.begin(); it != out.end(); ++it)
        if (auto mv = ABMultiValue::fromVariant(it.value()))
            it.value() = QVariant::fromValue<platform::CodingPtr>(std::make_shared<WCKMultiValueCoding>(*mv));
    return out;
}

QVariantMap WCKMultiValueCoding::decodedDictionary(const QVariantMap &dictionary)
{
    QVariantMap out = dictionary;
    for (auto it = out.begin(); it != out.end(); ++it) {
        if (it.value().metaType() != QMetaType::fromType<platform::CodingPtr>())
            continue;
        const auto coded = std::dynamic_pointer_cast<WCKMultiValueCoding>(it.value().value<platform::CodingPtr>());
        it.value() = coded ? coded->multiValue().toVariant() : QVariant();
    }
    return out;
}
