#pragma once

#include <QString>

// Brings an older link store to version 3 (the current model, with both
// directions of every link in `linkedObjects`). The store is read with the
// first model it fits ("LinkManager_v1", then "LinkManager_v2") and copied
// entry by entry into a new store made in the private temporary folder; the
// old file is then moved beside the store as "Links.coredata<UUID>" and the
// new one takes its place. A store neither model reads is moved aside as
// "Links.coredata.unreadable-<time>", never deleted. Any failure while
// copying leaves the old store as it was, to be tried again next time.
namespace WABLinkStoreMigration {

struct Result
{
    bool migrated = false;
    QString previousStorePath; // where the old file went (kept or moved aside)
};

Result migrateToV3(const QString &storePath);

// Moves a store file with its SQLite side files ("-wal", "-shm"); false when
// the main file could not be moved.
bool moveStoreFiles(const QString &from, const QString &to);

} // namespace WABLinkStoreMigration
