// The mail sending pane, found by name: made on first use.

#include "WABMailPreferencesController.h"
#include "WABModuleRegistration.h"

#include "platform/foundation/ClassRegistry.h"

namespace {

void registerMailPreferences()
{
    platform::ClassRegistry::registerClass(QStringLiteral("WABMailPreferencesController"),
                                           [] { return WABMailPreferencesController::sharedInstance(); });
}

} // namespace

PELMORA_REGISTER_MODULE(WABMailPreferences, registerMailPreferences)
