#pragma once

#include "WBRKDayWindows.h"

#include <QByteArray>

class WBRKCalendarElementStore;

// The loading of a peer's shared calendar into a remote task or event store.
namespace WBRKRemoteCalendarLoading {

// Reads the components of the store's kind directly inside the calendar,
// keeping the unique ids they carry; matches detached occurrences against
// those their source already has; then (unless the windows are the
// no-expansion marker) sets the reference date of the never-ending sources
// and expands the new sources within the windows. Alarms are not read.
// False, with nothing loaded, when there is no data or libical refuses it.
bool loadComponents(WBRKCalendarElementStore &store, const QByteArray &data, const WBRKDayWindows &windows);

} // namespace WBRKRemoteCalendarLoading
