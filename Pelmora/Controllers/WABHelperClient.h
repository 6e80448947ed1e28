#pragma once

#include <QString>

// The main program's side of the helper application (PelmoraHelper): found
// on the session bus by its well-known name, never by process name, and
// only when it runs as the same user.
namespace WABHelperClient {

constexpr const char *serviceName = "com.norvale.Pelmora.Helper";
constexpr const char *objectPath = "/com/norvale/Pelmora/Helper";
constexpr const char *interfaceName = "com.norvale.Pelmora.Helper";

// Whether a helper of this user owns the name.
bool isRunning();

// Asks a running helper to close the task and event stores and waits at
// most timeoutMs for its answer. Nothing when no helper runs.
bool releaseStores(int timeoutMs = 3000);

// Starts the installed helper (beside this program) when none runs, and
// keeps its autostart entry in place. Nothing when it is not installed.
void ensureRunning();

// The installed helper program, or empty.
QString installedHelperPath();

} // namespace WABHelperClient
