#pragma once

// The merge steps shared by the contact record and the raw address-book
// person: lists, dates, addresses, birthdays and notes of an existing
// version (T) and an incoming one (O).

#include "platform/addressbook/ABMultiValue.h"

#include <QVariant>
#include <QVariantMap>

#include <optional>

namespace WCKPersonMerge {

// T's entries (T's primary kept, flag 0), then O's entries whose value T
// lacks (flag 1). Without T's list: O's entries, O's primary, flag 1.
// flags (when given) maps each result entry's identifier to its flag.
platform::ABMultiValue mergeMultiValues(const QVariant &mine, const QVariant &theirs, QVariantMap *flags);
// The same for dates compared by calendar day.
platform::ABMultiValue mergeDateMultiValues(const QVariant &mine, const QVariant &theirs);
// Addresses: an entry of T whose label only one entry of O shares and that
// O's entry partly changes is replaced by O's (flag 2); O's other new
// addresses follow (flag 1). Primary entries are kept.
platform::ABMultiValue mergeAddresses(const QVariant &mine, const QVariant &theirs, QVariantMap *flags);

// 1: no field contradicts, -1: street, ZIP, state and country all differ, 0: partly changed.
int compareAddresses(const QVariantMap &a, const QVariantMap &b);
// Street, ZIP, country, city and state run together.
QString flatAddress(const QVariantMap &address);

// The birthday to keep and its flag.
std::pair<QVariant, int> mergeBirthdays(const QVariant &mine, const QVariant &theirs);
// One copy of equal notes; different notes joined by a line break.
std::pair<QString, int> mergeNotes(const QString &mine, const QString &theirs);

} // namespace WCKPersonMerge
