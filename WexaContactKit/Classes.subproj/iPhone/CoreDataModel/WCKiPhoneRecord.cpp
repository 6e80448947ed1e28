#include "WCKiPhoneRecord.h"

#include "WCKGlobals.h"
#include "WCKiPhoneAddressBook.h"
#include "WCKiPhoneAddressBookManagedObjectContext.h"
#include "WCKiPhoneCategory.h"
#include "WCKiPhoneException.h"
#include "WCKiPhoneMultiValue.h"

#include "WFKManagedObjectContextAdditions.h"

#include "platform/foundation/Log.h"

#include <QHash>

#include <algorithm>

namespace {

const QString kNoCategoryId = QStringLiteral("0");

QString firstOf(const QSet<QString> &ids)
{
    if (ids.isEmpty())
        return {};
    // The smallest id, so the choice does not depend on hashing.
    return *std::min_element(ids.cbegin(), ids.cend());
}

} // namespace

WCKiPhoneRecord::WCKiPhoneRecord(QObject *parent) : platform::ManagedObject(parent) {}

WCKiPhoneAddressBook *WCKiPhoneRecord::addressBook() const
{
    auto *context = qobject_cast<WCKiPhoneAddressBookManagedObjectContext *>(managedObjectContext());
    return context ? context->addressBook() : nullptr;
}

void WCKiPhoneRecord::awakeFromInsert()
{
    ManagedObject::awakeFromInsert();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    setPrimitiveValueForKey(QVariant(), QStringLiteral("uniqueId"));
    setPrimitiveValueForKey(now, QStringLiteral("creationDate"));
    setPrimitiveValueForKey(now, QStringLiteral("modificationDate"));
    m_iPhoneOSRecordID = kNoRecordID;
}

void WCKiPhoneRecord::awakeFromFetch()
{
    ManagedObject::awakeFromFetch();
    m_iPhoneOSRecordID = kNoRecordID;
}

void WCKiPhoneRecord::didTurnIntoFault()
{
    ManagedObject::didTurnIntoFault();
    m_iPhoneOSRecordID = kNoRecordID;
}

// ---- properties -------------------------------------------------------------

QVariant WCKiPhoneRecord::valueForProperty(const QString &property) const
{
    if (property == kWCKUIDProperty)
        return valueForKey(QStringLiteral("uniqueId"));
    // The dates are readable by name too, as they are writable.
    if (property == kWCKModificationDateProperty)
        return valueForKey(QStringLiteral("modificationDate"));
    if (property == kWCKCreationDateProperty)
        return valueForKey(QStringLiteral("creationDate"));
    return {};
}

void WCKiPhoneRecord::setValueForProperty(const QVariant &value, const QString &property)
{
    if (property == kWCKModificationDateProperty)
        setModificationDate(value.toDateTime());
    else if (property == kWCKUIDProperty)
        setUniqueId(value.toString());
    else if (property == kWCKCreationDateProperty)
        setCreationDate(value.toDateTime());
    else
        throw WCKiPhoneException(QStringLiteral("Unknown Property!"),
                                 QStringLiteral("The given property:%1 is not managed in this class!").arg(property));
}

void WCKiPhoneRecord::removeValueForProperty(const QString &) {}

QVariant WCKiPhoneRecord::valueForIphoneOSProperty(const QString &) const
{
    return {};
}

void WCKiPhoneRecord::setValueForIphoneOSProperty(const QVariant &, const QString &)
{
    throw WCKiPhoneException(QStringLiteral("Not implemented method call exception"),
                             QStringLiteral("Currently iPhone OS AddressBook editing is not supported!"));
}

void WCKiPhoneRecord::stampModificationDate(const QDateTime &date)
{
    setValueForProperty(date, kWCKModificationDateProperty);
}

// ---- categories -------------------------------------------------------------

QSet<QString> WCKiPhoneRecord::categoryIds() const
{
    QSet<QString> ids;
    for (platform::ManagedObject *object : objectsForKey(QStringLiteral("categories"))) {
        if (auto *category = qobject_cast<WCKiPhoneCategory *>(object))
            ids.insert(category->uniqueId());
    }
    return ids;
}

void WCKiPhoneRecord::setCategoryIds(const QSet<QString> &ids)
{
    platform::ManagedObjectContext *context = managedObjectContext();
    platform::ObjectStoreError error;
    const auto all = WFKManagedObjectContextAdditions::executeFetchRequestWithEntityName(
        context, QStringLiteral("Category"), platform::Predicate(), {}, {}, &error);
    QList<platform::ManagedObject *> chosen;
    if (!all) {
        platform::log(QStringLiteral("%1,%2 error during category caching:%3\n%4")
                          .arg(QString::fromLatin1(metaObject()->className()), QStringLiteral("setCategoryIds:"),
                               error.message, error.description()));
    } else {
        QHash<QString, platform::ManagedObject *> table;
        for (platform::ManagedObject *object : *all) {
            if (auto *category = qobject_cast<WCKiPhoneCategory *>(object))
                table.insert(category->uniqueId(), category);
        }
        // New categories are saved with the record at the next save of the
        // store, never in the middle of the caller's edit.
        for (const QString &id : ids) {
            if (!table.contains(id)) {
                auto *category = context->insertNewObject<WCKiPhoneCategory>(QStringLiteral("Category"));
                if (!category)
                    continue;
                category->setUniqueId(id);
                table.insert(id, category);
            }
            chosen.append(table.value(id));
        }
    }
    setObjects(chosen, QStringLiteral("categories"));
    if (primaryCategoryId().isEmpty()) {
        const QString first = firstOf(categoryIds());
        if (!first.isEmpty())
            setPrimaryCategoryId(first);
    }
    stampModificationDate();
}

void WCKiPhoneRecord::setPrimitivePrimaryCategoryId(const QString &categoryId)
{
    setValueForKey(categoryId.isEmpty() ? QVariant() : QVariant(categoryId), QStringLiteral("primaryCategoryId"));
}

void WCKiPhoneRecord::removeAllCategories()
{
    setObjects({}, QStringLiteral("categories"));
}

void WCKiPhoneRecord::setPrimaryCategoryId(const QString &categoryId)
{
    if (categoryId.isEmpty() || categoryId == kNoCategoryId) {
        setPrimitivePrimaryCategoryId(QString());
        removeAllCategories();
        return;
    }
    setPrimitivePrimaryCategoryId(categoryId);
    addCategoriesIds({categoryId});
    stampModificationDate();
}

void WCKiPhoneRecord::setPrimaryCategory(const WCKiPhoneCategory *category)
{
    if (category)
        setPrimaryCategoryId(category->uniqueId());
}

void WCKiPhoneRecord::addCategoriesIds(const QSet<QString> &ids)
{
    if (ids.isEmpty())
        return;
    if (ids.contains(kNoCategoryId)) {
        removeAllCategories();
        return;
    }
    setCategoryIds(categoryIds() | ids);
}

void WCKiPhoneRecord::removeCategoriesIds(const QSet<QString> &ids)
{
    if (ids.isEmpty())
        return;
    if (ids.contains(primaryCategoryId()))
        setPrimitivePrimaryCategoryId(QString());
    setCategoryIds(categoryIds() - ids);
    stampModificationDate();
}

QVariant WCKiPhoneRecord::categoriesMultiValue() const
{
    QStringList ids = categoryIds().values();
    if (ids.isEmpty())
        return {};
    std::sort(ids.begin(), ids.end());
    auto multiValue = WCKiPhoneMultiValue::create();
    for (const QString &id : std::as_const(ids))
        multiValue->addValue(id, kWCKLabelCategory);
    const qsizetype index = ids.indexOf(primaryCategoryId());
    if (index >= 0)
        multiValue->setPrimaryIdentifier(multiValue->identifierAtIndex(index));
    return WCKiPhoneMultiValue::toVariant(multiValue);
}

void WCKiPhoneRecord::setCategoriesFromMultiValue(const QVariant &value)
{
    const WCKiPhoneMultiValuePtr multiValue = WCKiPhoneMultiValue::fromAnyMultiValue(value);
    if (!multiValue)
        return;
    setPrimaryCategoryId(multiValue->primaryValue().toString());
    QSet<QString> ids;
    for (const QVariant &id : multiValue->values())
        ids.insert(id.toString());
    setCategoryIds(ids);
}
