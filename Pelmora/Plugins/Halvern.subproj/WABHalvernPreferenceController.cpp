#include "WABHalvernPreferenceController.h"

#include "WABHalvernController.h"
#include "WABHalvernDefaults.h"

WABHalvernPreferenceController::WABHalvernPreferenceController(WABHalvernController *controller, QObject *parent)
    : WABSHPreferenceController(WABSHPreferenceSettings::datedRecords(QStringLiteral("HalvernPreference"),
          {WABHalvernDefaults::sharing.shareAllIndex, WABHalvernDefaults::filterByPeriod, WABHalvernDefaults::sharedEventPeriod,
           WABHalvernDefaults::filterByCategory, WABHalvernDefaults::sharedEventsCategoryIds}, QStringLiteral("events"), QStringLiteral("Events")),
          controller, parent)
{
}
