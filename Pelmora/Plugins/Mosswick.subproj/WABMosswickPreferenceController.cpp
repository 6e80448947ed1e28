#include "WABMosswickPreferenceController.h"

#include "WABMosswickController.h"
#include "WABMosswickDefaults.h"

namespace {

WABSHPreferenceSettings mosswickPreferenceSettings()
{
    WABSHPreferenceSettings settings = WABSHPreferenceSettings::datedRecords(QStringLiteral("MosswickPreference"),
        {WABMosswickDefaults::sharing.shareAllIndex, WABMosswickDefaults::filterByPeriod, WABMosswickDefaults::sharedTaskPeriod,
         WABMosswickDefaults::filterByCategory, WABMosswickDefaults::sharedTasksCategoryIds},
        QStringLiteral("tasks"), QStringLiteral("Tasks"));
    settings.periodOffKeepsDay = true;
    return settings;
}

} // namespace

WABMosswickPreferenceController::WABMosswickPreferenceController(WABMosswickController *controller, QObject *parent)
    : WABSHPreferenceController(mosswickPreferenceSettings(), controller, parent)
{
}
