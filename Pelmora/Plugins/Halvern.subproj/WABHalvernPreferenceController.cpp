#include "WABHalvernPreferenceController.h"

#include "WABHalvernController.h"
#include "WABHalvernDefaults.h"
#include "WABHalvernEventsModule.h"

#include "platform/foundation/NotificationCenter.h"

WABHalvernPreferenceController::WABHalvernPreferenceController(WABHalvernController *controller, QObject *parent)
    : WABSHPreferenceController(WABSHPreferenceSettings::datedRecords(QStringLiteral("HalvernPreference"),
          {WABHalvernDefaults::sharing.shareAllIndex, WABHalvernDefaults::filterByPeriod, WABHalvernDefaults::sharedEventPeriod,
           WABHalvernDefaults::filterByCategory, WABHalvernDefaults::sharedEventsCategoryIds}, QStringLiteral("events"), QStringLiteral("Events")),
          controller, parent)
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
