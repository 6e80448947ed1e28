#pragma once

#include <QString>

// Where Pelmora keeps its files, and safe handling of names that come from outside.
namespace platform::paths {

// $XDG_DATA_HOME/Pelmora, created when missing.
QString applicationSupportFolder();
// $XDG_CACHE_HOME/Metadata/Pelmora, created when missing.
QString metadataCacheFolder();
// $XDG_CACHE_HOME/Pelmora, created when missing: caches the program can rebuild.
QString cachesFolder();

// $XDG_RUNTIME_DIR/<user>-<process> (or /tmp/<user>-<process> without a runtime
// folder), created with mode 0700. A folder that is a symbolic link, is not a
// folder, or belongs to another user is refused: the answer is then empty and
// *error says why. A folder of ours with wider permissions is narrowed to 0700.
QString privateTemporaryFolder(QString *error = nullptr);
// The same inside the given base folder (tests, or callers with their own base).
QString privateTemporaryFolderIn(const QString &baseFolder, QString *error = nullptr);
// Removes everything inside the private folder (links are removed, never followed).
bool emptyPrivateTemporaryFolder(QString *error = nullptr);

// Checks an existing private folder: a real folder (not a link), owned by
// ownerUid, not reachable by group or others. Empty when it passes, else the reason.
QString privateFolderProblem(const QString &path, uint ownerUid);

// Creates a new empty file, mode 0600, exclusively (never opens an existing file
// or follows a link) in the private folder. nameTemplate is a single file name
// in which "XXXXXX" is replaced by random characters (appended when absent).
// Answers its path, or empty with *error set.
QString createExclusiveTemporaryFile(const QString &nameTemplate, QString *error = nullptr);

// Turns a record id from outside into one safe file-name component: '%', '/',
// '\', NUL and other control characters and a leading '.' are percent-encoded,
// an empty id becomes "%". decodedFileName reverses it.
QString encodedFileName(const QString &recordId);
QString decodedFileName(const QString &fileName);

// folder + "/" + fileName, or empty when fileName is empty or the result would
// lie outside folder (e.g. "../x").
QString pathInside(const QString &folder, const QString &fileName);

} // namespace platform::paths
