#pragma once

#include "platform/ipc/HelperProtocol.h"

#include <QString>
#include <QStringList>

// The main program's side of the helper application (PelmoraHelper): found
// on the session bus by its well-known name, never by process name, and
// only when it runs as the same user.
namespace WABHelperClient {

constexpr const char *serviceName = platform::helper::helperServiceName;
constexpr const char *objectPath = platform::helper::helperObjectPath;
constexpr const char *interfaceName = platform::helper::helperInterface;

// Whether a helper of this user owns the name.
bool isRunning();

// Asks a running helper to close the task and event stores and waits at
// most timeoutMs for its answer. Nothing when no helper runs.
bool releaseStores(int timeoutMs = 3000);

// Starts the installed helper (beside this program) when none runs, and
// keeps its autostart entry in place. Nothing when it is not installed.
void ensureRunning();

// The running helper's version (its Version method), or empty.
QString runningVersion(int timeoutMs = 3000);

struct Launch
{
    QString program;          // the helper to start
    QString requiredVersion;  // a running helper older than this is replaced
    QString autostartFolder;  // where the login entry goes
    int quitTimeoutMs = 5000; // how long an older helper may take to quit
    // When the program does not start: the helper of that name on these
    // folders (empty: the search path) is started instead.
    QString programName = QStringLiteral("PelmoraHelper");
    QStringList searchFolders;
};
enum class Outcome { NotInstalled, AlreadyRunning, Started, Replaced, Failed };
// Writes the autostart entry; asks a running helper for its version and,
// when it is older, asks it to quit (its Quit method, never by process name)
// and waits for its name to go; then starts the program when no helper runs,
// or, when that fails, the helper found by its name. Never ends this
// program, whatever happens.
Outcome ensureRunning(const Launch &launch);
// The autostart entry's file in folder.
QString autostartEntryPath(const QString &folder);

// The installed helper program, or empty.
QString installedHelperPath();

} // namespace WABHelperClient
