// The event import sheet, found by name: made on first use.

#include "WABEventCsvImportController.h"
#include "WABModuleRegistration.h"

#include "platform/foundation/ClassRegistry.h"

namespace {

void registerImportEvents()
{
    platform::ClassRegistry::registerClass(QStringLiteral("WABEventCsvImportController"),
                                           [] { return WABEventCsvImportController::sharedInstance(); });
}

} // namespace

PELMORA_REGISTER_MODULE(WABImportEvents, registerImportEvents)
