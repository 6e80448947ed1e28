#include "WABComCenterCategories.h"

#include "WABComCenterColorMessages.h"

#include "WABCategory.h"
#include "WABCategoryController.h"

#include "WCMKCoreRecord.h"
#include "WCMKRecordManagerProtocol.h"

#include "platform/foundation/ClassRegistry.h"

namespace WABComCenterCategories {

namespace {

constexpr qint16 kCommunicationType = 8;

WABCategoryController *categories()
{
    return qobject_cast<WABCategoryController *>(platform::ClassRegistry::sharedInstance(QStringLiteral("WABCategoryController")));
}

} // namespace

QColor colorForCategoryId(const QString &uniqueId)
{
    WABCategoryController *controller = categories();
    if (!controller || uniqueId.isEmpty() || uniqueId == QLatin1String("0"))
        return {};
    WABCategory *category = controller->categoryForUniqueId(uniqueId, kCommunicationType);
    if (!category || category == controller->noneCategory())
        return {};
    return category->color();
}

bool markRecordsWithCategory(const QList<platform::ManagedObject *> &records, const QString &categoryId)
{
    if (categoryId.isEmpty())
        return false;
    for (platform::ManagedObject *object : records) {
        auto *record = qobject_cast<WCMKCoreRecord *>(object);
        if (!record)
            continue;
        record->setPrimaryCategoryId(categoryId);
        if (WCMKRecordManagerProtocol *manager = record->kindManager())
            manager->storeRecord(record);
    }
    // The mail bridge colours e-mails only; no category clears their colour.
    return WABComCenterColorMessages::post(records, colorForCategoryId(categoryId));
}

} // namespace WABComCenterCategories
