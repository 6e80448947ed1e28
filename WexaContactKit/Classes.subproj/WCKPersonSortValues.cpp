#include "WCKPersonSortValues.h"
#include "WCKPersonSortValues_p.h"

#include "WCKCompare.h"
#include "WCKGlobals.h"
#include "WCKMultiValue.h"
#include "WCKPersonCompare.h"

#include <algorithm>
#include <numeric>
#include <vector>

using namespace platform;

namespace {

struct Key
{
    bool present = false;
    // The text's key; none for other values.
    const WCKTextSortKey *text = nullptr;
};

} // namespace

QVariant WCKPersonPrimaryValue(const QVariant &value)
{
    const auto list = ABMultiValue::fromVariant(value);
    return list ? WCKMultiValue::primaryValue(*list) : QVariant();
}

bool WCKPersonIsAddressSortProperty(const QString &p)
{
    return p == kABAddressProperty || p == kABAddressStreetKey || p == kABAddressCityKey
        || p == kABAddressCountryKey || p == kABAddressStateKey || p == kABAddressZIPKey;
}

QVariant WCKPersonAddressSortValue(const WCKPerson &person, const QString &p)
{
    const QVariantMap address = WCKPersonPrimaryValue(person.valueForProperty(kABAddressProperty)).toMap();
    if (address.isEmpty())
        return {};
    return p == kABAddressProperty ? QVariant(WCKPerson::prettyPrintAddress(address)) : address.value(p);
}

QVariant WCKPersonCustomFieldSortValue(const WCKPerson &person, const QString &label)
{
    const auto fields = ABMultiValue::fromVariant(person.valueForProperty(kWCKCustomFieldProperty));
    if (!fields)
        return {};
    return label == QLatin1String("Primary") ? WCKMultiValue::primaryValue(*fields)
                                             : WCKMultiValue::valueForLabel(*fields, label);
}

QString WCKPersonNameWithOrganization(const WCKPerson &p)
{
    return p.isCompany() ? p.displayOrgNameWithFullName() : p.displayFullNameWithOrgName();
}

std::optional<WCKPersonSortValue> WCKPersonSortValueForABProperty(const QString &property)
{
    if (property == kABPersonFlags)
        return std::nullopt;
    if (WCKPersonIsAddressSortProperty(property))
        return WCKPersonSortValue{[property](const WCKPerson &p) { return WCKPersonAddressSortValue(p, property); },
                                  true};
    if (WCKPersonMultiValuePropertiesSet().contains(property))
        return WCKPersonSortValue{
            [property](const WCKPerson &p) { return WCKPersonPrimaryValue(p.valueForProperty(property)); }, true};
    return WCKPersonSortValue{[property](const WCKPerson &p) { return p.valueForProperty(property); }, false};
}

WCKPersonSortValue WCKPersonSortValueDisplayName()
{
    return {[](const WCKPerson &p) { return QVariant(p.displayName()); }, true};
}

WCKPersonSortValue WCKPersonSortValueFullName()
{
    return {[](const WCKPerson &p) { return QVariant(WCKPersonNameWithOrganization(p)); }, true};
}

WCKPersonSortValue WCKPersonSortValueCustomFieldWithLabel(const QString &label)
{
    return {[label](const WCKPerson &p) { return WCKPersonCustomFieldSortValue(p, label); }, true};
}

WCKPersonSortItem WCKPersonSortItemOf(const WCKPersonPtr &person, const WCKPersonSortValue &value)
{
    return {person, value.read(*person), person->uniqueId()};
}

QList<WCKPersonPtr> WCKSortPersonsByValue(const QList<WCKPersonSortItem> &items, bool presentFirst)
{
    std::vector<qsizetype> order(size_t(items.size()));
    std::iota(order.begin(), order.end(), qsizetype(0));
    WCKSortOrderByValue(items, presentFirst, order);
    QList<WCKPersonPtr> sorted;
    sorted.reserve(items.size());
    for (const qsizetype i : order)
        sorted << items[i].person;
    return sorted;
}

void WCKSortOrderByValue(const QList<WCKPersonSortItem> &items, bool presentFirst, std::vector<qsizetype> &order,
                         qsizetype sortedPrefix)
{
    Q_ASSERT(order.size() == size_t(items.size()));
    Q_ASSERT(sortedPrefix >= 0 && size_t(sortedPrefix) <= order.size());
    std::vector<Key> keys(size_t(items.size()));
    // The keys the items do not bring are made here; reserved whole so that
    // the pointers to them stay.
    std::vector<WCKTextSortKey> made;
    // Texts are read in place, not copied out of their variants.
    const auto textOf = [](const QVariant &value) {
        return value.metaType().id() == QMetaType::QString ? static_cast<const QString *>(value.constData())
                                                           : nullptr;
    };
    const auto isText = [&](const QVariant &value) { return textOf(value) != nullptr; };
    made.reserve(size_t(std::count_if(items.begin(), items.end(), [&](const WCKPersonSortItem &item) {
        return !item.key && isText(item.value);
    })));
    for (qsizetype i = 0; i < items.size(); ++i) {
        const WCKPersonSortItem &item = items[i];
        Key &key = keys[size_t(i)];
        const QString *text = textOf(item.value);
        key.present = text ? !text->isEmpty() : item.value.isValid() && !WCKIsEmptyValue(item.value);
        if (!key.present || !text)
            continue;
        if (item.key) {
            key.text = &*item.key;
        } else {
            made.push_back(WCKMakeTextSortKey(*text));
            key.text = &made.back();
        }
    }
    // The order of comparePresent (WCKPersonCompare.cpp), by the keys.
    const auto compare = [&](qsizetype a, qsizetype b) {
        const Key &ka = keys[size_t(a)], &kb = keys[size_t(b)];
        if (ka.present && kb.present) {
            const int r = ka.text && kb.text ? WCKCompareTextSortKeys(*ka.text, *kb.text)
                                                 : WCKCompareValues(items[a].value, items[b].value);
            if (r)
                return r;
        } else if (ka.present != kb.present) {
            return ka.present == presentFirst ? -1 : 1;
        }
        return WCKCompareStrings(items[a].uniqueId, items[b].uniqueId);
    };
    const auto less = [&](qsizetype a, qsizetype b) { return compare(a, b) < 0; };
    const auto rest = order.begin() + sortedPrefix;
    std::stable_sort(rest, order.end(), less);
    // Equal items keep the prefix's first, as a stable sort of the whole would.
    if (sortedPrefix > 0)
        std::inplace_merge(order.begin(), rest, order.end(), less);
}
