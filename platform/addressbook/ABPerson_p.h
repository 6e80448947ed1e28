#pragma once

#include "platform/addressbook/ABPerson.h"

namespace platform {

// A person read from its book or made from a stored row (imports): by far
// the most records, so made with one allocation for record and count, and
// told from other records by its exact type, a cheaper test than a cast down
// the hierarchy.
struct StoredPerson final : ABPerson
{
    explicit StoredPerson(const QString &uid) : ABPerson(uid, KeepId{}) {}
};

} // namespace platform
