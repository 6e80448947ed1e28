#pragma once

//
//  W A R N I N G
//  -------------
//
// This file is not part of the WexaProjectKit API. It is an implementation detail
// of the sources in the folder and may change or disappear without notice; only
// WexaProjectKit itself and its own tests can include it.
//

#include "platform/objectstore/ObjectStoreError.h"

// Shows the user a failed fetch of the project store, unless the store that
// could not be read is told by the program's store-problem handler already.
void WABProjectPresentFetchError(const platform::ObjectStoreError &error);
