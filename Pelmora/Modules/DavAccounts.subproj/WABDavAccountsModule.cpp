// The server accounts: their preferences pane and their sync, found by name.

#include "WABDavAccountsPreferences.h"
#include "WABDavSyncController.h"
#include "WABModuleRegistration.h"

#include "platform/foundation/ClassRegistry.h"

namespace {

void registerDavAccounts()
{
    platform::ClassRegistry::registerClass(QStringLiteral("WABDavAccountsPreferences"),
                                           [] { return WABDavAccountsPreferences::sharedInstance(); });
    platform::ClassRegistry::registerClass(QStringLiteral("WABDavSyncController"),
                                           [] { return WABDavSyncController::sharedInstance(); });
}

} // namespace

PELMORA_REGISTER_MODULE(WABDavAccounts, registerDavAccounts)
