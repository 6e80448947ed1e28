#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QObject;

// What the program tells the user when one of its stores cannot be opened or
// saved. The stores report here; the program installs a handler that puts
// the problem to the user (platform/ui's store alerts); without one a
// problem is only logged.
namespace platform {

struct StoreProblem
{
    enum class Kind {
        // The file is damaged: it was moved aside, untouched, to keptPath
        // and a fresh store was made in its place.
        Replaced,
        // The file could not be opened (a full disk, a read-only folder,
        // another program holding it) and was left as it is; or, with a
        // keptPath, it was damaged and moved aside there but no fresh store
        // could be made. Either way the store lives in memory and nothing
        // is saved to it.
        NotOpened,
        // A save failed; the changes stay in memory, and the save is tried
        // again every little while (retrySave) until it succeeds.
        SaveFailed,
        // A store whose save had failed saved its changes at last.
        Saved,
        // Reading the open store failed (a disk error, a file spoilt while
        // open): what it holds may show incomplete; the file is not changed.
        // Told once a store and run.
        ReadFailed,
    };

    Kind kind = Kind::SaveFailed;
    QString path;     // the store file
    QString keptPath; // Replaced: where the damaged file is kept
    QString reason;   // what the store answered
    // SaveFailed: asks the store to save again (on its own thread, later);
    // its success is reported through reportStoreSaved.
    std::function<void()> retrySave;
};

using StoreProblemHandler = std::function<void(const StoreProblem &)>;

// Replaces the handler; an empty one leaves problems to the log alone.
void setStoreProblemHandler(StoreProblemHandler handler);
// Whether this process tells its user of store problems. Only such a process
// (the program, not its helper or a tool) moves a damaged store aside for a
// fresh one: elsewhere the file is left for the program to find and report.
bool storeProblemsAreTold();

// Logs the problem and hands it to the handler. A failed save of a store is
// handed on once, not again at each later save that fails the same way,
// until a save of that store succeeds (reportStoreSaved).
void reportStoreProblem(const StoreProblem &problem);
// A save of the store at path succeeded: its next failure is told again,
// and when a save of it had failed the handler hears it is Saved now.
void reportStoreSaved(const QString &path);

// While a store's save is failing, its retrySave is called from the
// application's thread: first after a short wait, then after twice as long
// each round the saves still fail, up to the longest (5 and 60 seconds
// unless set; tests set less). The rounds stop once no save is failing.
void setSaveRetryDelays(int firstMilliseconds, int longestMilliseconds);
// The wait before round (0 the first) of the retries.
int saveRetryDelay(int round);
// Whether some store's changes still wait for a save that failed.
bool saveRetriesPending();
// The store at path has nothing left to save (its store or its changes are
// gone): its failed save is tried no more, and nothing is told.
void forgetFailingSave(const QString &path);
// A retrySave for the store at path that owner saves: saveIfPending runs on
// owner's thread while owner lives, saves and answers true when changes
// wait; when they do not, or owner is gone, the failed save is forgotten.
std::function<void()> saveRetryThrough(QObject *owner, const QString &path, std::function<bool()> saveIfPending);

// Whether a store that did not open is damaged, and so to be moved aside
// for a fresh one: SQLite found its content malformed or not a database at
// all (openResult, SQLite's result code), or what lies at path is not a file
// (a folder). A store SQLite could not read or write for want of space,
// rights or a working disk, or one another program holds, is not damaged:
// it opens again once that is put right.
bool storeIsDamaged(const QString &path, int openResult);

// Moves what lies at path (a damaged file, a folder in its place) aside to
// "<path>.damaged-<yyyyMMdd-HHmmss>" (with a counter when taken), together
// with SQLite's companion files (-wal, -shm, -journal), none of them changed.
// Answers the new path of the store, or an empty string and *error when
// nothing could be moved.
QString moveDamagedStoreAside(const QString &path, QString *error = nullptr);

// The stores moved aside by moveDamagedStoreAside under folder (and its
// folders), found by their names: those moved by an earlier run as well as
// by this one, sorted.
QStringList storesKeptAside(const QString &folder);
// Whether this process moved the store at keptPath aside (its user was told
// then).
bool wasMovedAsideByThisProcess(const QString &keptPath);

} // namespace platform
