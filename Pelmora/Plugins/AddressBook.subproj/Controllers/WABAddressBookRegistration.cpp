#include "WABAddressBookController.h"

#include "WABModuleRegistration.h"

#include "platform/foundation/ClassRegistry.h"

namespace {

void registerAddressBook()
{
    platform::ClassRegistry::registerClass(QStringLiteral("WABAddressBookController"),
                                           [] { return WABAddressBookController::sharedInstance(); });
}

} // namespace

PELMORA_REGISTER_MODULE(WABAddressBookController, registerAddressBook)
