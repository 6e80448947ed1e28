// The Dates preference pane, found by name: made on first use.

#include "WABDatesController.h"
#include "WABModuleRegistration.h"

#include "platform/foundation/ClassRegistry.h"

namespace {

void registerDates()
{
    platform::ClassRegistry::registerClass(QStringLiteral("WABDatesController"),
                                           [] { return WABDatesController::sharedInstance(); });
}

} // namespace

PELMORA_REGISTER_MODULE(WABDates, registerDates)
