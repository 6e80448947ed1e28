#include "WABAddressBookController.h"
#include "WABContactMapSearch.h"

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
    // The maps component of the location rows and address rows: the Maps tab.
    platform::ClassRegistry::registerClass(QStringLiteral("WABMapController"),
                                           [] { return WABContactMapSearch::sharedInstance(); });
}

} // namespace

PELMORA_REGISTER_MODULE(WABAddressBookController, registerAddressBook)
