#pragma once

//
//  W A R N I N G
//  -------------
//
// This file is not part of the WexaCalDataKit API. It is an implementation detail
// of the sources in the folder and may change or disappear without notice; only
// WexaCalDataKit itself and its own tests can include it.
//

#include "WBRKEventManager.h"

#include "platform/objectstore/ManagedObjectID.h"

#include <QSet>

// The expansion opening left to the first reader of occurrences: the windows
// it was asked for, the date endless rules were to be walked up to, and the
// recurring sources the store held then. Sources made after opening are not
// among them: whoever makes one expands it.
struct WBRKEventManager::DeferredExpansion
{
    WBRKDayWindows windows;
    QDateTime reference;
    QDateTime endOfDay;
    QSet<platform::ManagedObjectID> sources;
};
