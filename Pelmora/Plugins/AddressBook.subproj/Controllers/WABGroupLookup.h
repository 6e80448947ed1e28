#pragma once

#include "WCKAddressBook.h"
#include "WCKGroup.h"

#include <QString>

// The Address Book group with this unique id; null for an empty id, another
// kind of record or no store.
inline WCKGroupPtr groupForUid(const QString &uid)
{
    WCKAddressBook *store = WCKAddressBook::sharedAddressBook();
    return store && !uid.isEmpty() ? std::dynamic_pointer_cast<WCKGroup>(store->recordForUniqueId(uid)) : nullptr;
}
