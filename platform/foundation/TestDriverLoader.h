#pragma once

// The programs' own tests steer them through a driver library built beside
// them (lib/pelmora/testing/PelmoraTestDriver.so of the build folder, which
// is laid out as an installation). It is loaded only when the environment variable named
// here holds the path of the socket the driver is to listen on, and only
// from the program's own tree: an installation has no such library.

namespace platform {

// Loads and starts the driver when the variable is set; a driver that does
// not start is said on the standard error output.
void startTestDriver(const char *socketVariable);

} // namespace platform
