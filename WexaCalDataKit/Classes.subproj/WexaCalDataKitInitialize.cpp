#include "WexaCalDataKitInitialize.h"

#include "WBRKTimeZoneAdditions.h"
#include "WBRKTimeZoneNames.h"

#include <libical/ical.h>

#include <QtGlobal>

#include <mutex>

// The tables are read while the library loads, possibly before the static
// registration of its resources has run: register them first. (At global
// scope: the macro declares the resource function in the enclosing namespace.)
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
        WBRKTimeZoneNames::setupTimezoneConverterDictionary();
    });
}

namespace {

// Runs the initialisation when the library is loaded.
const struct LoadTimeInitialisation {
    LoadTimeInitialisation() { WexaCalDataKitInitialize(); }
} loadTimeInitialisation;

} // namespace
