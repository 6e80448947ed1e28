#pragma once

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
