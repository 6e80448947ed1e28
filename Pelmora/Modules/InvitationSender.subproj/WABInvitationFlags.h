#pragma once

#include "platform/objectstore/ManagedObject.h"

// The stored "sendStatus" flag of an event or a task: an answer to a
// received invitation is due (the inspector's banner offers to send it).
namespace WABInvitationFlags {

inline bool sendStatus(const platform::ManagedObject *element)
{
    return element && element->valueForKey(QStringLiteral("sendStatus")).toBool();
}

inline void setSendStatus(platform::ManagedObject *element, bool value)
{
    if (element)
        element->setValueForKey(value, QStringLiteral("sendStatus"));
}

} // namespace WABInvitationFlags
