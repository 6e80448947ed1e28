#include "WCKiPhoneAddressBookManagedObjectContext.h"

#include "WCKiPhoneAddressBook.h"

WCKiPhoneAddressBookManagedObjectContext::WCKiPhoneAddressBookManagedObjectContext(WCKiPhoneAddressBook *addressBook)
    : m_addressBook(addressBook)
{
}

WCKiPhoneAddressBookManagedObjectContext::~WCKiPhoneAddressBookManagedObjectContext()
{
    m_addressBook = nullptr;
}

WCKiPhoneAddressBook *WCKiPhoneAddressBookManagedObjectContext::addressBook() const
{
    return m_addressBook;
}

void WCKiPhoneAddressBookManagedObjectContext::setAddressBook(WCKiPhoneAddressBook *addressBook)
{
    m_addressBook = addressBook;
}

bool WCKiPhoneAddressBookManagedObjectContext::save(platform::ObjectStoreError *error)
{
    processPendingChanges();
    if (hasChanges() || m_metadataPending) {
        platform::ContextNotification notification;
        notification.name = QStringLiteral("NSManagedObjectContextWillSaveNotification");
        notification.sender = this;
        notification.insertedObjects = insertedObjects();
        notification.updatedObjects = updatedObjects();
        notification.deletedObjects = deletedObjects();
        Q_EMIT willSave(notification);
    }
    const bool saved = ManagedObjectContext::save(error);
    if (saved)
        m_metadataPending = false;
    return saved;
}
