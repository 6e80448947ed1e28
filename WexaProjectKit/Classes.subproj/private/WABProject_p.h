#pragma once

//
//  W A R N I N G
//  -------------
//
// This file is not part of the WexaProjectKit API. It is an implementation detail
// of the sources in the folder and may change or disappear without notice; only
// WexaProjectKit itself and its own tests can include it.
//

#include "WABProject.h"
#include "WABProjectPicture.h"

// What a project keeps beside its stored values.
struct WABProject::Private
{
    mutable WABProjectPicture::Cache image; // the decoded picture
    bool inTransaction = false;
    // Known in willSave, used in didSave once the object is gone from the store.
    bool deletedAtSave = false;
    QString uniqueIdAtSave;
};
