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

#include <QList>
#include <QPointer>

// The expansion opening left to the first reader of occurrences: the windows
// it was asked for, the date never-ending rules are walked up to and those
// sources (found while opening). The sources of a finite rule are those the
// store held at opening, found again when it runs: the ones opening expanded
// already (their occurrences carry alarms) and the events put in the store
// since (whoever makes a source expands it) are passed over.
struct WBRKEventManager::DeferredExpansion
{
    WBRKDayWindows windows;
    QDateTime reference;
    QList<QPointer<WBRKEvent>> endless;
    QList<QPointer<WBRKEvent>> passedOver;
};
