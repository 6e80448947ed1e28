// Every benchmark runs in the environment Pelmora's programs give themselves
// at the start of main(), before any thread exists.

#include "platform/foundation/LocalTimeZone.h"

namespace {

const bool zonePinned = platform::localtimezone::pin();

} // namespace
