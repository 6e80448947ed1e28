#pragma once

// The person categories as the smart-group rules see them. The category
// store belongs to the program and is reached by class name
// ("WABCategoryController": categoryObjectsContainingType(int, bool) and
// categoryObjectForUniqueId(QString), objects with the properties
// "uniqueId" and "name", and a "types" bit field); without it there are no
// categories and only the no-category entry.

#include <QString>
#include <QVariantList>
#include <QVariantMap>

namespace WABKSmartGroupCategories {

// The type bit of categories offered to contacts.
inline constexpr int kPersonCategoryType = 1;

QString noneUid();
QString noneName();

// The pop-up entries of the category conditions, in the store's sorted
// order: {"title": name, "uid": unique id}.
QVariantList personCategoryEntries();

// What a stored unique id shows as: {"uid", "name"} of the category when it
// is a person category, else the no-category entry ("uid" "0").
QVariantMap entryForUid(const QVariant &uid);

// The unique id a rule on uid searches for: uid when it names a person
// category, else the no-category's.
QString searchedUid(const QString &uid);

} // namespace WABKSmartGroupCategories
