#pragma once

#include <QString>

#include <functional>

// What the program tells the user when one of its stores cannot be opened or
// saved. The stores report here; the program installs a handler that puts
// the problem to the user (platform/ui's store alerts); without one a
// problem is only logged.
namespace platform {

struct StoreProblem
{
    enum class Kind {
        // The file could not be opened: it was moved aside, untouched, to
        // keptPath and a fresh store was made in its place.
        Replaced,
        // The file could neither be opened nor moved aside (a read-only
        // folder): the store lives in memory and nothing is saved to it.
        NotOpened,
        // A save failed; the changes stay in memory for the next save.
        SaveFailed,
    };

    Kind kind = Kind::SaveFailed;
    QString path;     // the store file
    QString keptPath; // Replaced: where the damaged file is kept
    QString reason;   // what the store answered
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
// A save of the store at path succeeded: its next failure is told again.
void reportStoreSaved(const QString &path);

// Moves what lies at path (a damaged file, a folder in its place) aside to
// "<path>.damaged-<yyyyMMdd-HHmmss>" (with a counter when taken), together
// with SQLite's companion files (-wal, -shm, -journal), none of them changed.
// Answers the new path of the store, or an empty string and *error when
// nothing could be moved.
QString moveDamagedStoreAside(const QString &path, QString *error = nullptr);

} // namespace platform
