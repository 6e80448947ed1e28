#pragma once

//
//  W A R N I N G
//  -------------
//
// This file is not part of the WexaContactKit API. It is an implementation detail
// of the sources in the folder and may change or disappear without notice; only
// WexaContactKit itself and its own tests can include it.
//

// The values the contact sort functions read from a person, shared by the
// compare functions (WCKPersonCompare.cpp) and the sort by values.

#include "WCKPerson.h"

#include <QString>
#include <QVariant>

// The primary entry of a multi-value; invalid for anything else.
QVariant WCKPersonPrimaryValue(const QVariant &value);
// The address property and its keys, which sort by the primary address.
bool WCKPersonIsAddressSortProperty(const QString &property);
// The primary address printed on one line (kABAddressProperty) or one of its keys.
QVariant WCKPersonAddressSortValue(const WCKPerson &person, const QString &property);
// The primary custom field ("Primary") or the one of that label.
QVariant WCKPersonCustomFieldSortValue(const WCKPerson &person, const QString &label);
// Full name with organization; the organization first for a company.
QString WCKPersonNameWithOrganization(const WCKPerson &person);
