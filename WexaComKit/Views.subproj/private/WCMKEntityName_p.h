#pragma once

//
//  W A R N I N G
//  -------------
//
// This file is not part of the WexaComKit API. It is an implementation detail
// of the sources in the folder and may change or disappear without notice; only
// WexaComKit itself and its own tests can include it.
//

#include "platform/objectstore/EntityDescription.h"
#include "platform/objectstore/ManagedObject.h"

#include <QString>

// The entity name of a stored object (a communication's kind); empty for none.
inline QString WCMKEntityName(const platform::ManagedObject *object)
{
    return object && object->entity() ? object->entity()->name() : QString();
}
