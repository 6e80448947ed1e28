#pragma once

#include "WCKPerson.h"

#include "platform/addressbook/ABGlobals.h"

#include <memory>

// A person outside the address book that keeps the values it is given.
class CachedPerson : public WCKPerson
{
protected:
    bool keepsWritesInCache() const override { return true; }
};

inline WCKPersonPtr cachedPerson(const QString &first)
{
    static const bool registered = (WCKPerson::loadDefaultProperties(), true);
    Q_UNUSED(registered);
    WCKPersonPtr contact = std::make_shared<CachedPerson>();
    contact->setValueForProperty(first, platform::kABFirstNameProperty);
    return contact;
}
