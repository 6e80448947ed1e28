#pragma once

// The library's load-time initialisation: loads libical's built-in time
// zones from the system tzdata and builds the table of foreign time-zone
// names. Runs when the library is loaded; calling it again does nothing.
void WexaCalDataKitInitialize();
