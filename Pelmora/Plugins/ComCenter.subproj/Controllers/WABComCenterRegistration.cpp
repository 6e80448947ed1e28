#include "WABComCenterController.h"
#include "WABComCenterForContactController.h"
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
    platform::ClassRegistry::registerClass(QStringLiteral("WABComCenterForContactController"),
                                           [] { return WABComCenterForContactController::sharedInstance(); });
    platform::ClassRegistry::registerClass(QStringLiteral("WABComCenterWindowController"),
                                           [] { return WABComCenterWindowController::sharedInstance(); });
}

} // namespace

PELMORA_REGISTER_MODULE(WABComCenterController, registerComCenter)
