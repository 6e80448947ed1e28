#include "WABComCenterCategories.h"

#include "WABComCenterColorMessages.h"

#include "WABCategory.h"
#include "WABCategoryController.h"

#include "WCMKCoreRecord.h"
#include "WCMKRecordManagerProtocol.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/objectstore/ManagedObjectContext.h"

#include <QSet>

#include <optional>

namespace WABComCenterCategories {

namespace {

constexpr qint16 kCommunicationType = 8;

WABCategoryController *categories()
{
    return qobject_cast<WABCategoryController *>(platform::ClassRegistry::sharedInstance(QStringLiteral("WABCategoryController")));
}

QColor colorOfCategory(const QString &uniqueId, std::optional<qint16> type)
{
    WABCategoryController *controller = categories();
    if (!controller || uniqueId.isEmpty() || uniqueId == QLatin1String("0"))
        return {};
    WABCategory *category =
        type ? controller->categoryForUniqueId(uniqueId, *type) : controller->categoryForUniqueId(uniqueId);
    if (!category || category == controller->noneCategory())
        return {};
    return category->color();
}

} // namespace

QColor colorForCategoryId(const QString &uniqueId)
{
    return colorOfCategory(uniqueId, kCommunicationType);
}

QColor colorForCategoryIdOfAnyType(const QString &uniqueId)
{
    return colorOfCategory(uniqueId, std::nullopt);
}

void setPrimaryCategory(const QList<platform::ManagedObject *> &records, const QString &categoryId)
{
    if (categoryId.isEmpty())
        return;
    for (platform::ManagedObject *object : records)
        if (auto *record = qobject_cast<WCMKCoreRecord *>(object))
            record->setPrimaryCategoryId(categoryId);
    storeRecords(records);
}

bool markRecordsWithCategory(const QList<platform::ManagedObject *> &records, const QString &categoryId)
{
    if (categoryId.isEmpty())
        return false;
    setPrimaryCategory(records, categoryId);
    // The mail bridge colours e-mails only; no category clears their colour.
    return WABComCenterColorMessages::post(records, WABComCenterColorMessages::mailColorForCategory(colorForCategoryId(categoryId)));
}

void storeRecords(const QList<platform::ManagedObject *> &records)
{
    // A record of no kind manager is saved through its own store.
    QSet<platform::ManagedObjectContext *> unmanaged;
    for (platform::ManagedObject *object : records) {
        auto *record = qobject_cast<WCMKCoreRecord *>(object);
        if (!record)
            continue;
        if (WCMKRecordManagerProtocol *manager = record->kindManager())
            manager->storeRecord(record);
        else if (platform::ManagedObjectContext *context = record->managedObjectContext())
            unmanaged.insert(context);
    }
    for (platform::ManagedObjectContext *context : unmanaged)
        if (context->hasChanges())
            context->save();
}

} // namespace WABComCenterCategories
