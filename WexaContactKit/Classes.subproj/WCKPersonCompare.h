#pragma once

// Sort functions of contact records: -1, 0 or 1, ties broken by unique id.
// The context is a property name (a QString) where the function needs one.

#include "WCKPerson.h"

#include <QSet>

using WCKPersonCompareFunction = int (*)(const WCKPerson &, const WCKPerson &, const void *context);

// The multi-value properties (and address keys) that sort by primary entry.
const QSet<QString> &WCKPersonMultiValuePropertiesSet();

int WCKPersonCompareABProperty(const WCKPerson &a, const WCKPerson &b, const void *property);
// Records having the property sort first.
int WCKPersonCompareABMultiValueProperty(const WCKPerson &a, const WCKPerson &b, const void *property);
// Records lacking the value sort first.
int WCKPersonCompareABMonoProperty(const WCKPerson &a, const WCKPerson &b, const void *property);
int WCKPersonCompareABPersonFlags(const WCKPerson &a, const WCKPerson &b, const void *context = nullptr);
// The address property or one address key; any other property is logged and ordered by unique id.
int WCKPersonCompareABAddressProperty(const WCKPerson &a, const WCKPerson &b, const void *property);
int WCKPersonCompareFullName(const WCKPerson &a, const WCKPerson &b, const void *context = nullptr);
int WCKPersonCompareDisplayName(const WCKPerson &a, const WCKPerson &b, const void *context = nullptr);
int WCKPersonCompareCustomFieldWithLabel(const WCKPerson &a, const WCKPerson &b, const void *label);

// Sorts with one of the functions above.
void WCKSortPersons(QList<WCKPersonPtr> &people, WCKPersonCompareFunction function, const void *context);
