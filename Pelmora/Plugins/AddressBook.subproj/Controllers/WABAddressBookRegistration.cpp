#include "WABAddressBookController.h"

#include "WABModuleRegistration.h"
#include "WMEKRecipientPasteboard.h"

#include "platform/foundation/ClassRegistry.h"

namespace {

void registerAddressBook()
{
    platform::ClassRegistry::registerClass(QStringLiteral("WABAddressBookController"),
                                           [] { return WABAddressBookController::sharedInstance(); });
    // Contacts dragged from the list to a message's recipients are asked of it.
    wmekRegisterContactDragSource(QStringLiteral("WABAddressBookController"));
}

} // namespace

PELMORA_REGISTER_MODULE(WABAddressBookController, registerAddressBook)
