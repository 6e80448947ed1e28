#include "WABMosswickPreferenceController.h"

#include "WABMosswickController.h"
#include "WABMosswickDefaults.h"

namespace {

WABSHPreferenceSettings mosswickPaneSettings()
{
    namespace D = WABMosswickDefaults;
    WABSHPreferenceSettings s;
    s.objectName = QStringLiteral("MosswickPreference");
    s.stringsContext = QStringLiteral("MosswickStrings");
    s.keychainService = D::keychainService;
    s.shareAllIndexKey = D::shareAllIndex;
    s.filterByPeriodKey = D::filterByPeriod;
    s.sharedPeriodKey = D::sharedTaskPeriod;
    s.filterByCategoryKey = D::filterByCategory;
    s.sharedCategoryIdsKey = D::sharedTasksCategoryIds;
    s.serverSharedNameKey = D::serverSharedName;
    s.allowEditingKey = D::allowSharedTasksEditing;
    s.requirePasswordKey = D::requireSharingPassword;
    s.tabTitle = QT_TRANSLATE_NOOP("MosswickStrings", "Tasks");
    s.defaultName = QT_TRANSLATE_NOOP("MosswickStrings", "%1's Tasks");
    s.allowEditing = QT_TRANSLATE_NOOP("MosswickStrings", "Allow connected people to edit my shared tasks");
    s.notActive = QT_TRANSLATE_NOOP("MosswickStrings", "Tasks Sharing is not active.");
    s.lookShared = QT_TRANSLATE_NOOP("MosswickStrings", "Look for shared tasks");
    s.shareAll = QT_TRANSLATE_NOOP("MosswickStrings", "Share all tasks");
    s.shareOnly = QT_TRANSLATE_NOOP("MosswickStrings", "Share only the tasks:");
    s.groupTitle = QT_TRANSLATE_NOOP("MosswickStrings", "Shared tasks");
    s.allActive = QT_TRANSLATE_NOOP("MosswickStrings", "Sharing all tasks is active. Please stop sharing if you want to modify sharing settings.");
    s.someActive = QT_TRANSLATE_NOOP("MosswickStrings", "Sharing some tasks is active. Please stop sharing if you want to modify sharing settings.");
    s.startSharing = QT_TRANSLATE_NOOP("MosswickStrings", "Start Tasks Sharing");
    s.stopSharing = QT_TRANSLATE_NOOP("MosswickStrings", "Stop Tasks Sharing");
    return s;
}

} // namespace

WABMosswickPreferenceController::WABMosswickPreferenceController(WABMosswickController *controller, QObject *parent)
    : WABSHPreferenceController(mosswickPaneSettings(), controller, parent)
{
}
