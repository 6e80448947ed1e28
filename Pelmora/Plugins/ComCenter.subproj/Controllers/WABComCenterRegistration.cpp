#include "WABComCenterController.h"
#include "WABComCenterForContactController.h"
#include "WABComCenterResult.h"
#include "WABComCenterWindowController.h"
#include "WABComPluginController.h"

#include "WABModuleRegistration.h"

#include "platform/foundation/ClassRegistry.h"

namespace {

void registerComCenter()
{
    platform::ClassRegistry::registerClass(QStringLiteral("WABComCenterController"),
                                           [] { return WABComCenterController::sharedInstance(); });
    platform::ClassRegistry::registerClass(QStringLiteral("WABComPluginController"),
                                           [] { return WABComCenterController::sharedInstance()->pluginController(); });
    // The two lists of the center, named as the appearance preferences send
    // to them at start-up.
    platform::ClassRegistry::registerClass(QStringLiteral("WABComCenterResult"),
                                           [] { return WABComCenterController::sharedInstance()->resultController(); });
    platform::ClassRegistry::registerClass(QStringLiteral("WABComCenterSmartFilterController"), [] {
        return WABComCenterController::sharedInstance()->smartFilterController();
    });
    platform::ClassRegistry::registerClass(QStringLiteral("WABComCenterForContactController"),
                                           [] { return WABComCenterForContactController::sharedInstance(); });
    platform::ClassRegistry::registerClass(QStringLiteral("WABComCenterWindowController"),
                                           [] { return WABComCenterWindowController::sharedInstance(); });
}

} // namespace

PELMORA_REGISTER_MODULE(WABComCenterController, registerComCenter)
