#include "WABContactSorting.h"

#include "WCKGlobals.h"
#include "WCKOrganizationGroup.h"
#include "WCKPersonCompare.h"
#include "WCKPersonCompareCategory.h"

#include <algorithm>
#include <memory>

namespace WABContactSorting {

QString customFieldLabel(const QString &property)
{
    if (!property.startsWith(kWCKCustomFieldProperty) || property.size() <= kWCKCustomFieldProperty.size())
        return {};
    return property.mid(kWCKCustomFieldProperty.size() + 1);
}

Comparison comparisonForProperty(const QString &property, const RoleGroupLookup &roleGroup)
{
    if (property == QLatin1String("Category"))
        return [](const WCKPerson &a, const WCKPerson &b) { return WCKPersonCompareCategory(a, b); };
    if (property == QLatin1String("displayName"))
        return [](const WCKPerson &a, const WCKPerson &b) { return WCKPersonCompareDisplayName(a, b); };
    if (property == QLatin1String("EnterpriseGroupRole")) {
        const WCKOrganizationGroup *group = roleGroup ? roleGroup() : nullptr;
        if (!group)
            return {};
        return [group](const WCKPerson &a, const WCKPerson &b) { return WCKOrganizationGroupCompareRole(a, b, *group); };
    }
    if (property.startsWith(kWCKCustomFieldProperty)) {
        const auto label = std::make_shared<QString>(customFieldLabel(property));
        return [label](const WCKPerson &a, const WCKPerson &b) {
            return WCKPersonCompareCustomFieldWithLabel(a, b, label.get());
        };
    }
    const auto key = std::make_shared<QString>(property);
    return [key](const WCKPerson &a, const WCKPerson &b) { return WCKPersonCompareABProperty(a, b, key.get()); };
}

QList<WCKPersonPtr> sorted(const QList<WCKPersonPtr> &people, const Comparison &comparison, qint64 order)
{
    if ((order != -1 && order != 1) || !comparison)
        return people;
    QList<WCKPersonPtr> result = people;
    std::stable_sort(result.begin(), result.end(), [&comparison](const WCKPersonPtr &a, const WCKPersonPtr &b) {
        return comparison(*a, *b) < 0;
    });
    if (order == 1)
        std::reverse(result.begin(), result.end());
    return result;
}

qint64 orderFromDefault(const QString &value)
{
    return value.contains(QLatin1String("Descending")) ? 1 : -1;
}

} // namespace WABContactSorting
