#include "WexaFoundationKitInitialize.h"

void WexaFoundationKitInitialize()
{
    // Every addition of the library is compiled in, so there is nothing to
    // load or register at run time; kept as the library's single entry point
    // for load-time work.
}

namespace {

// Runs the initialisation when the library is loaded.
const struct LoadTimeInitialisation {
    LoadTimeInitialisation() { WexaFoundationKitInitialize(); }
} loadTimeInitialisation;

} // namespace
