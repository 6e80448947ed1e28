#pragma once

// The category list of a record (its kWCKLabelProperty multi-value: one
// entry per category id, labelled "kWCKLabelCategory", the primary entry
// being the primary category; the id "0" clears the list). These decisions
// work on a copy of the stored list and answer what to store; the records
// apply the answer through their own writes, so their cache only follows a
// write that succeeded.

#include "platform/addressbook/ABMultiValue.h"

#include <QSet>
#include <QString>
#include <QVariant>

namespace WCKCategoryList {

// The property holding the list (kWCKLabelProperty).
inline const QString kListProperty = QStringLiteral("kWCKLabelProperty");
// "0" stands for no category.
inline const QString kNoCategoryId = QStringLiteral("0");

struct Change
{
    enum Kind { None, Store, Remove };
    Kind kind = None;
    platform::ABMultiValue list; // the list to store when kind is Store
};

QSet<QString> categoryIds(const QVariant &storedList);
// The primary entry's value, else the first entry's; empty for no list.
QString primaryCategoryId(const QVariant &storedList);

Change addCategoriesIds(const QVariant &storedList, const QSet<QString> &ids);
Change removeCategoriesIds(const QVariant &storedList, const QSet<QString> &ids);
Change setPrimaryCategoryId(const QVariant &storedList, const QString &id);

// A record-like target: writes through the given functions.
template<class Record>
bool apply(Record &record, const QString &property, const Change &change)
{
    switch (change.kind) {
    case Change::Store:
        return record.setValueForProperty(change.list.toVariant(), property);
    case Change::Remove:
        return record.removeValueForProperty(property);
    case Change::None:
        break;
    }
    return false;
}

// The three edits on a record's stored list, for records without change notices.
template<class Record>
void addCategoriesIdsTo(Record &record, const QSet<QString> &ids)
{
    apply(record, kListProperty, addCategoriesIds(record.valueForProperty(kListProperty), ids));
}

template<class Record>
void removeCategoriesIdsFrom(Record &record, const QSet<QString> &ids)
{
    apply(record, kListProperty, removeCategoriesIds(record.valueForProperty(kListProperty), ids));
}

template<class Record>
void setPrimaryCategoryIdOn(Record &record, const QString &id)
{
    apply(record, kListProperty, setPrimaryCategoryId(record.valueForProperty(kListProperty), id));
}

} // namespace WCKCategoryList
