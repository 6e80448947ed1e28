#include "WABLinkManager.h"

#include "WABModuleRegistration.h"

#include "platform/foundation/ClassRegistry.h"

namespace {

void registerLinkManager()
{
    // Made on first use: opening the store takes the record stores of the
    // modules, which register before anyone asks for links.
    platform::ClassRegistry::registerClass(QStringLiteral("WABLinkManager"), [] { return WABLinkManager::sharedInstance(); });
}

} // namespace

PELMORA_REGISTER_MODULE(WABLinkManager, registerLinkManager)
