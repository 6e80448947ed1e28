#pragma once

// The entity model "PLMAddressBook" of the phone contact store, built in code:
// Record (Person, Group), Category, PersonRole, EnterpriseGroupRole, Image and
// the property rows (Property with EmailAddress, PhoneNumber, OtherDate, URL,
// PostalAddress, CustomProperty, InstantMessageService).

#include <memory>

namespace platform {
class ManagedObjectModel;
}

namespace PLMAddressBookModel {

// The finished model, made on first use and shared by every store.
std::shared_ptr<const platform::ManagedObjectModel> model();

} // namespace PLMAddressBookModel
