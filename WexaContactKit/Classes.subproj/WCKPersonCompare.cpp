#include "WCKPersonCompare.h"

#include "WCKCompare.h"
#include "WCKGlobals.h"
#include "WCKMultiValue.h"
#include "WCKPersonSortValues_p.h"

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
    if (WCKPersonIsAddressSortProperty(p))
        return WCKPersonCompareABAddressProperty(a, b, property);
    return comparePresent(a, b, WCKPersonPrimaryValue(a.valueForProperty(p)), WCKPersonPrimaryValue(b.valueForProperty(p)),
                          true);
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
    if (!WCKPersonIsAddressSortProperty(p)) {
        log(QStringLiteral("WCKPersonCompareABAddressProperty() invalid property argument:%1, can't sort!").arg(p));
        return tieBreak(a, b);
    }
    return comparePresent(a, b, WCKPersonAddressSortValue(a, p), WCKPersonAddressSortValue(b, p), true);
}

int WCKPersonCompareFullName(const WCKPerson &a, const WCKPerson &b, const void *)
{
    return comparePresent(a, b, WCKPersonNameWithOrganization(a), WCKPersonNameWithOrganization(b), true);
}

int WCKPersonCompareDisplayName(const WCKPerson &a, const WCKPerson &b, const void *)
{
    return comparePresent(a, b, a.displayName(), b.displayName(), true);
}

int WCKPersonCompareCustomFieldWithLabel(const WCKPerson &a, const WCKPerson &b, const void *label)
{
    return comparePresent(a, b, WCKPersonCustomFieldSortValue(a, propertyOf(label)), WCKPersonCustomFieldSortValue(b, propertyOf(label)),
                          true);
}

void WCKSortPersons(QList<WCKPersonPtr> &people, WCKPersonCompareFunction function, const void *context)
{
    std::stable_sort(people.begin(), people.end(), [&](const WCKPersonPtr &a, const WCKPersonPtr &b) {
        return function(*a, *b, context) < 0;
    });
}
