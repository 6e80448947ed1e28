#pragma once

//
//  W A R N I N G
//  -------------
//
// This file is not part of the WexaEditionKit API. It is an implementation detail
// of the sources in the folder and may change or disappear without notice; only
// WexaEditionKit itself and its own tests can include it.
//

#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"

#include <QString>

// The debug switches of the print canvas, read once per process from the
// user defaults: "PrintCanvasDebugEnabled" for bodies and text lines (boxes
// drawn round them, cut messages logged) and "PrintCnavasDebugEnabled"
// (spelled so) for the pages' pagination messages.
namespace WEKPrintCanvasDebug {

inline bool enabled()
{
    static const bool on =
        platform::UserDefaults::standardUserDefaults().boolForKey(QStringLiteral("PrintCanvasDebugEnabled"));
    return on;
}

inline bool pageEnabled()
{
    static const bool on =
        platform::UserDefaults::standardUserDefaults().boolForKey(QStringLiteral("PrintCnavasDebugEnabled"));
    return on;
}

// Writes the message `text()` answers to the log when `on`. The message is
// only formatted then: pagination would otherwise format one per body it
// places, switched on or not.
template <class Text> void logWhen(bool on, Text &&text)
{
    if (on)
        platform::log(text());
}

} // namespace WEKPrintCanvasDebug
