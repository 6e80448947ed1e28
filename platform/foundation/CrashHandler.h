#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Hands a crash over to the crash reporter. Everything the handler needs is
// prepared when it is installed (argument vector, environment, crash file
// prefix): at the crash it makes only async-signal-safe calls. It puts a
// crash file (signal, time, crashed thread, fault address, that thread's
// frames from the faulting instruction out as raw addresses, memory map)
// into the crash folder with open(2) and write(2); the reporter names the
// frames afterwards (CrashFrames.h). It starts the reporter with a raw clone(2) and
// execve(2) (never the C library's fork(), whose atfork handlers wait on
// locks a crash may leave taken), restores the default action and raises
// the signal again, so the process still ends the way the signal ends it.
// An alarm ends the process should the handler itself get stuck.
namespace platform::crash {

// The fatal signals handled: quit, illegal instruction, trace trap, abort,
// floating-point error, bus error, segmentation fault, bad system call, CPU
// and file-size limits.
QList<int> fatalSignals();

// $XDG_STATE_HOME/Pelmora (~/.local/state/Pelmora without it).
QString defaultCrashFolder();

// Installs the handler for every fatal signal. The reporter is started as
//   <reporter> --pid <pid> --signal <number> --program <this program>
//              --crash-folder <folder> [extra...]
// at most once per process; an empty or non-executable reporter only writes
// that it could not be started. The crash file is a new file
// "<program>_<seconds since 1970>_<pid>.crash" of the crash folder (created
// here, mode 0700); an empty folder writes none. Answers false when a
// handler could not be set.
bool install(const QString &reporterPath, const QStringList &extraArguments = {},
             const QString &crashFolder = defaultCrashFolder());

// The name of a fatal signal ("SIGSEGV"), or "signal" for another one.
const char *signalName(int signalNumber);

// Where the installation keeps the crash reporter of the program at
// programPath: among its internal programs (libexec/pelmora). Empty when
// there is none.
QString findReporter(const QString &programPath);

} // namespace platform::crash
