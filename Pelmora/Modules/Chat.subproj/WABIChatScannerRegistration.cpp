// The chat transcript scanner and its preference pane, found by name.

#include "WABIChatScannerController.h"
#include "WABIChatScannerModel.h"
#include "WABModuleRegistration.h"

#include "platform/foundation/ClassRegistry.h"

namespace {

void registerIChatScanner()
{
    platform::ClassRegistry::registerClass(QStringLiteral("WABIChatScannerModel"),
                                           [] { return WABIChatScannerModel::sharedInstance(); });
    platform::ClassRegistry::registerClass(QStringLiteral("WABIChatScannerController"),
                                           [] { return WABIChatScannerController::sharedInstance(); });
}

} // namespace

PELMORA_REGISTER_MODULE(WABIChatScanner, registerIChatScanner)
