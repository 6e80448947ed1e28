#pragma once

// Crash-safety tests of stores: a writer runs in a child process (the test
// program started again with a flag), saving again and again and reporting
// each save that returned on its standard output; the test kills it with
// SIGKILL at a point of its choice and then checks that the store opens and
// holds every reported save.

#include <QList>
#include <QString>

#include <functional>

namespace testsupport {

// Reports that save number n returned; call it after each save, before the next.
using Acknowledge = std::function<void(int n)>;
// Saves into the store at path, numbering saves from first, until killed.
// Returning ends the child (the test then fails: it was not killed).
using CrashWriter = std::function<void(const QString &path, int first, const Acknowledge &acknowledge)>;

// Registers a writer under a name; meant for a namespace-scope initialiser
// of a test file: `const bool registered = registerCrashWriter("x", ...);`.
bool registerCrashWriter(const char *name, CrashWriter writer);

struct KilledWriter
{
    QList<int> acknowledged; // save numbers the child reported, in order
    QString error; // why the run failed: not started, never saved, not killed
};

// Runs the named writer in a child on path, lets it report one save and then
// run for killAfterMs more, kills it with SIGKILL and answers what it reported.
KilledWriter runWriterUntilKilled(const char *name, const QString &path, int first, int killAfterMs);

// The usual test: `kills` runs of the writer on the same store, each killed
// at a random point up to maxKillAfterMs after its first save, numbering its
// saves on from the previous run's. After each kill, verify gets every save
// reported so far and checks the store (with GoogleTest assertions).
void killWriterRepeatedly(const char *name, const QString &path, int kills, int maxKillAfterMs,
    const std::function<void(const QList<int> &acknowledged)> &verify);

// For the shared test main: when the arguments ask for a writer, runs it and
// answers the process's exit code; answers -1 otherwise.
int runCrashWriterIfAsked(int argc, char **argv);

} // namespace testsupport
