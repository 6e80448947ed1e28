#include "WABComCenterRecordValues.h"

#include "WCMKCoreRecord.h"

#include "platform/objectstore/EntityDescription.h"

namespace WABComCenterRecordValues {

QVariantMap valuesForRecord(const WCMKCoreRecord *record)
{
    if (!record)
        return {};
    QVariantList categories;
    for (const QString &id : record->categoryIds())
        categories << QVariantMap{{QStringLiteral("uniqueId"), id}};
    const QString entity = record->entity() ? record->entity()->name() : QString();
    return {
        {QStringLiteral("flatStringRepresentation"), record->flatStringRepresentation()},
        {QStringLiteral("subject"), record->subject()},
        {QStringLiteral("comment"), record->comment()},
        {QStringLiteral("date"), record->date()},
        {QStringLiteral("modificationDate"), record->modificationDate()},
        {QStringLiteral("direction"), record->direction()},
        {QStringLiteral("entity"), QVariantMap{{QStringLiteral("name"), entity}}},
        {QStringLiteral("categories"), categories},
    };
}

} // namespace WABComCenterRecordValues
