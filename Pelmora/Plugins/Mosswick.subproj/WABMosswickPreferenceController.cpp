#include "WABMosswickPreferenceController.h"

#include "WABMosswickController.h"
#include "WABMosswickDefaults.h"

WABMosswickPreferenceController::WABMosswickPreferenceController(WABMosswickController *controller, QObject *parent)
    : WABSHPreferenceController(WABSHPreferenceSettings::datedRecords(QStringLiteral("MosswickPreference"),
          {WABMosswickDefaults::sharing.shareAllIndex, WABMosswickDefaults::filterByPeriod, WABMosswickDefaults::sharedTaskPeriod,
           WABMosswickDefaults::filterByCategory, WABMosswickDefaults::sharedTasksCategoryIds}, QStringLiteral("tasks"), QStringLiteral("Tasks")),
          controller, parent)
{
}
