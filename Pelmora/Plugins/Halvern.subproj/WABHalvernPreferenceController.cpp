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
    s.stringsContext = QStringLiteral("HalvernStrings");
    s.keychainService = D::keychainService;
    s.shareAllIndexKey = D::shareAllIndex;
    s.filterByPeriodKey = D::filterByPeriod;
    s.sharedPeriodKey = D::sharedEventPeriod;
    s.filterByCategoryKey = D::filterByCategory;
    s.sharedCategoryIdsKey = D::sharedEventsCategoryIds;
    s.serverSharedNameKey = D::serverSharedName;
    s.allowEditingKey = D::allowSharedEventsEditing;
    s.requirePasswordKey = D::requireSharingPassword;
    s.tabTitle = QT_TRANSLATE_NOOP("HalvernStrings", "Events");
    s.defaultName = QT_TRANSLATE_NOOP("HalvernStrings", "%1's Events");
    s.allowEditing = QT_TRANSLATE_NOOP("HalvernStrings", "Allow connected people to edit my shared events");
    s.notActive = QT_TRANSLATE_NOOP("HalvernStrings", "Events Sharing is not active.");
    s.lookShared = QT_TRANSLATE_NOOP("HalvernStrings", "Look for shared events");
    s.shareAll = QT_TRANSLATE_NOOP("HalvernStrings", "Share all events");
    s.shareOnly = QT_TRANSLATE_NOOP("HalvernStrings", "Share only the events:");
    s.groupTitle = QT_TRANSLATE_NOOP("HalvernStrings", "Shared events");
    s.allActive = QT_TRANSLATE_NOOP("HalvernStrings", "Sharing all events is active. Please stop sharing if you want to modify sharing settings.");
    s.someActive = QT_TRANSLATE_NOOP("HalvernStrings", "Sharing some events is active. Please stop sharing if you want to modify sharing settings.");
    s.startSharing = QT_TRANSLATE_NOOP("HalvernStrings", "Start Events Sharing");
    s.stopSharing = QT_TRANSLATE_NOOP("HalvernStrings", "Stop Events Sharing");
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
