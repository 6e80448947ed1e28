#pragma once

// The one context of a phone contact store. Records find their store through
// it (addressBook), and it announces each save beforehand (willSave) with the
// changes about to be written, which the store turns into its will-change
// notification.

#include "platform/objectstore/ContextNotification.h"
#include "platform/objectstore/ManagedObjectContext.h"

#include <QPointer>

class WCKiPhoneAddressBook;

class WCKiPhoneAddressBookManagedObjectContext : public platform::ManagedObjectContext
{
    Q_OBJECT
public:
    explicit WCKiPhoneAddressBookManagedObjectContext(WCKiPhoneAddressBook *addressBook);
    ~WCKiPhoneAddressBookManagedObjectContext() override;

    // The store that owns the context (not owned; nullptr once it is gone).
    WCKiPhoneAddressBook *addressBook() const;
    void setAddressBook(WCKiPhoneAddressBook *addressBook);

    // Saves like the base context after emitting willSave when there is
    // anything to write. Save through this type: the base class has no
    // will-save point of its own.
    bool save(platform::ObjectStoreError *error = nullptr);
    // The store changed the metadata: the next save writes it even without
    // changed objects.
    void setMetadataPending() { m_metadataPending = true; }

Q_SIGNALS:
    // The inserted, updated and deleted objects the save is about to write.
    void willSave(const platform::ContextNotification &notification);

private:
    WCKiPhoneAddressBook *m_addressBook = nullptr;
    bool m_metadataPending = false;
};
