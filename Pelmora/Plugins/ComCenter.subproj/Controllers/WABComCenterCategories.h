#pragma once

#include <QColor>
#include <QList>
#include <QString>

namespace platform {
class ManagedObject;
}

// The categories of communications, as the lists draw and set them, reached
// through the category store when it is present.
namespace WABComCenterCategories {

// The colour of a category that holds communications; invalid for an
// unknown id, the "none" category or no category store.
QColor colorForCategoryId(const QString &uniqueId);
// The same for a category of any type (a smart filter's list colours a
// record whatever type its category holds).
QColor colorForCategoryIdOfAnyType(const QString &uniqueId);

// Makes the category the primary one of the records and stores them
// (nothing changes for an empty id); the mail client is not told.
void setPrimaryCategory(const QList<platform::ManagedObject *> &records, const QString &categoryId);

// Makes the category the primary one of the records (nothing changes for an
// empty id), stores them, and tells the mail bridge the colour of the
// e-mails among them (a light tint of the category's colour; "#000000" for
// the "none" category). Answers whether a
// colour notice went out.
bool markRecordsWithCategory(const QList<platform::ManagedObject *> &records, const QString &categoryId);

// Stores the communications among the records after their categories changed.
void storeRecords(const QList<platform::ManagedObject *> &records);

} // namespace WABComCenterCategories
