#pragma once

// The library's load-time initialisation, run when the library is loaded;
// nothing needs to call it, and calling it again does nothing.
void WexaFoundationKitInitialize();
