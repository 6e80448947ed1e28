#include "WexaCalDataKitInitialize.h"

#include "WBRKTimeZoneAdditions.h"

#include <libical/ical.h>

#include <QtGlobal>

#include <mutex>

// The time-zone tables may be read while libraries load (another library's
// load-time code resolving a zone name), possibly before the static
// registration of this one's resources has run: register them first. (At
// global scope: the macro declares the resource function in the enclosing
// namespace.)
static void registerTimeZoneTables()
{
    Q_INIT_RESOURCE(WBRKTimeZones);
}

void WexaCalDataKitInitialize()
{
    static std::once_flag once;
    std::call_once(once, [] {
        registerTimeZoneTables();
        WBRKTimeZoneAdditions::createZoneDirectory();
        icaltimezone_get_builtin_timezones();
        // The converter dictionary of zone names from other systems is read
        // at its first lookup (WBRKTimeZoneNames::timezoneConverterDictionary()).
    });
}

namespace {

// Runs the initialisation when the library is loaded.
const struct LoadTimeInitialisation {
    LoadTimeInitialisation() { WexaCalDataKitInitialize(); }
} loadTimeInitialisation;

} // namespace
