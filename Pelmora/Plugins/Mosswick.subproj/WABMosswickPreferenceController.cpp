#include "WABMosswickPreferenceController.h"

#include "WABMosswickController.h"
#include "WABMosswickDefaults.h"

namespace {

WABSHPreferenceSettings mosswickPaneSettings()
{
    namespace D = WABMosswickDefaults;
    WABSHPreferenceSettings s;
    s.objectName = QStringLiteral("MosswickPreference");
    s.shareAllIndexKey = D::shareAllIndex;
    s.filterByPeriodKey = D::filterByPeriod;
    s.sharedPeriodKey = D::sharedTaskPeriod;
    s.filterByCategoryKey = D::filterByCategory;
    s.sharedCategoryIdsKey = D::sharedTasksCategoryIds;
    s.nameRecords(QStringLiteral("tasks"), QStringLiteral("Tasks"));
    return s;
}

} // namespace

WABMosswickPreferenceController::WABMosswickPreferenceController(WABMosswickController *controller, QObject *parent)
    : WABSHPreferenceController(mosswickPaneSettings(), controller, parent)
{
}
