#include "WCKPersonCompare.h"

#include "WCKCompare.h"
#include "WCKGlobals.h"
#include "WCKMultiValue.h"

#include "platform/foundation/Log.h"

#include <algorithm>

using namespace platform;

namespace {

const QString &propertyOf(const void *context) { return *static_cast<const QString *>(context); }

int tieBreak(const WCKPerson &a, const WCKPerson &b) { return WCKCompareStrings(a.uniqueId(), b.uniqueId()); }

// Both present: compared; one present: presentFirst decides; none: tie-break.
int comparePresent(const WCKPerson &a, const WCKPerson &b, const QVariant &va, const QVariant &vb, bool presentFirst)
{
    const bool hasA = va.isValid() && !WCKIsEmptyValue(va), hasB = vb.isValid() && !WCKIsEmptyValue(vb);
    if (hasA && hasB) {
        if (const int r = WCKCompareValues(va, vb))
            return r;
    } else if (hasA != hasB) {
        return (hasA == presentFirst) ? -1 : 1;
    }
    return tieBreak(a, b);
}

QVariant primaryOf(const QVariant &value)
{
    const auto list = ABMultiValue::fromVariant(value);
    return list ? WCKMultiValue::primaryValue(*list) : QVariant();
}

QVariant customField(const WCKPerson &p, const QString &label)
{
    const auto fields = ABMultiValue::fromVariant(p.valueForProperty(kWCKCustomFieldProperty));
    if (!fields)
        return {};
    return label == QLatin1String("Primary") ? WCKMultiValue::primaryValue(*fields)
                                             : WCKMultiValue::valueForLabel(*fields, label);
}

QString nameWithOrganization(const WCKPerson &p)
{
    return p.isCompany() ? p.displayOrgNameWithFullName() : p.displayFullNameWithOrgName();
}

} // namespace

const QSet<QString> &WCKPersonMultiValuePropertiesSet()
{
    static const QSet<QString> set = {kABEmailProperty,         kABAddressProperty,     kABOtherDatesProperty,
                                      kABRelatedNamesProperty,  kABPhoneProperty,       kABAIMInstantProperty,
                                      kABJabberInstantProperty, kABMSNInstantProperty,  kABYahooInstantProperty,
                                      kABICQInstantProperty,    kWCKIMSkypeProperty,    kWCKCustomFieldProperty,
                                      kABAddressStreetKey,      kABAddressCityKey,      kABAddressCountryKey,
                                      kABAddressStateKey,       kABAddressZIPKey};
    return set;
}

int WCKPersonCompareABProperty(const WCKPerson &a, const WCKPerson &b, const void *property)
{
    return WCKPersonMultiValuePropertiesSet().contains(propertyOf(property))
        ? WCKPersonCompareABMultiValueProperty(a, b, property)
        : WCKPersonCompareABMonoProperty(a, b, property);
}

int WCKPersonCompareABMultiValueProperty(const WCKPerson &a, const WCKPerson &b, const void *property)
{
    const QString &p = propertyOf(property);
    static const QSet<QString> addressKeys = {kABAddressProperty, kABAddressStreetKey, kABAddressCityKey,
                                              kABAddressCountryKey, kABAddressStateKey, kABAddressZIPKey};
    if (addressKeys.contains(p))
        return WCKPersonCompareABAddressProperty(a, b, property);
    return comparePresent(a, b, primaryOf(a.valueForProperty(p)), primaryOf(b.valueForProperty(p)), true);
}

int WCKPersonCompareABMonoProperty(const WCKPerson &a, const WCKPerson &b, const void *property)
{
    const QString &p = propertyOf(property);
    if (p == kABPersonFlags)
        return WCKPersonCompareABPersonFlags(a, b, nullptr);
    return comparePresent(a, b, a.valueForProperty(p), b.valueForProperty(p), false);
}

int WCKPersonCompareABPersonFlags(const WCKPerson &a, const WCKPerson &b, const void *)
{
    if (a.isCompany() != b.isCompany())
        return a.isCompany() ? 1 : -1;
    return tieBreak(a, b);
}

int WCKPersonCompareABAddressProperty(const WCKPerson &a, const WCKPerson &b, const void *property)
{
    const QString &p = propertyOf(property);
    const QVariantMap pa = primaryOf(a.valueForProperty(kABAddressProperty)).toMap();
    const QVariantMap pb = primaryOf(b.valueForProperty(kABAddressProperty)).toMap();
    const auto side = [&](const QVariantMap &address) -> QVariant {
        if (address.isEmpty())
            return {};
        return p == kABAddressProperty ? QVariant(WCKPerson::prettyPrintAddress(address)) : address.value(p);
    };
    if (p != kABAddressProperty && p != kABAddressStreetKey && p != kABAddressCityKey && p != kABAddressCountryKey
        && p != kABAddressStateKey && p != kABAddressZIPKey) {
        log(QStringLiteral("WCKPersonCompareABAddressProperty() invalid property argument:%1, can't sort!").arg(p));
        return tieBreak(a, b);
    }
    return comparePresent(a, b, side(pa), side(pb), true);
}

int WCKPersonCompareFullName(const WCKPerson &a, const WCKPerson &b, const void *)
{
    return comparePresent(a, b, nameWithOrganization(a), nameWithOrganization(b), true);
}

int WCKPersonCompareDisplayName(const WCKPerson &a, const WCKPerson &b, const void *)
{
    return comparePresent(a, b, a.displayName(), b.displayName(), true);
}

int WCKPersonCompareCustomFieldWithLabel(const WCKPerson &a, const WCKPerson &b, const void *label)
{
    return comparePresent(a, b, customField(a, propertyOf(label)), customField(b, propertyOf(label)), true);
}

void WCKSortPersons(QList<WCKPersonPtr> &people, WCKPersonCompareFunction function, const void *context)
{
    std::stable_sort(people.begin(), people.end(), [&](const WCKPersonPtr &a, const WCKPersonPtr &b) {
        return function(*a, *b, context) < 0;
    });
}
