#include "WABHalvernPreferenceController.h"

#include "WABHalvernController.h"
#include "WABHalvernDefaults.h"
#include "WABHalvernEventsModule.h"

#include "platform/foundation/NotificationCenter.h"

namespace {

WABSHPreferenceSettings halvernPaneSettings()
{
    namespace D = WABHalvernDefaults;
    WABSHPreferenceSettings s;
    s.objectName = QStringLiteral("HalvernPreference");
    s.shareAllIndexKey = D::shareAllIndex;
    s.filterByPeriodKey = D::filterByPeriod;
    s.sharedPeriodKey = D::sharedEventPeriod;
    s.filterByCategoryKey = D::filterByCategory;
    s.sharedCategoryIdsKey = D::sharedEventsCategoryIds;
    s.nameRecords(QStringLiteral("events"), QStringLiteral("Events"));
    return s;
}

} // namespace

WABHalvernPreferenceController::WABHalvernPreferenceController(WABHalvernController *controller, QObject *parent)
    : WABSHPreferenceController(halvernPaneSettings(), controller, parent)
{
    // Categories added, renamed or deleted in the category store: the list
    // follows, and deleted ones leave the shared selection.
    platform::NotificationCenter::defaultCenter().addObserver(this, QStringLiteral("WABLabelChangedNotification"), nullptr,
        [this](const platform::Notification &) { setEventCategories(programEventCategories()); });
}

WABHalvernPreferenceController::~WABHalvernPreferenceController()
{
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

QList<WABHalvernPreferenceController::Category> WABHalvernPreferenceController::programEventCategories()
{
    QList<Category> rows;
    for (const WABSHCategoryController::Definition &category : WABHalvernEventsModule::eventCategories())
        rows.append({category.uniqueId, category.name});
    return rows;
}
