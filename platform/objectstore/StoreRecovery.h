#pragma once

#include <QString>

namespace platform {

class PersistentStore;
class PersistentStoreCoordinator;
struct ObjectStoreError;

// Adds the SQLite store at path to the coordinator, never leaving the
// program without a store. A damaged file (storeIsDamaged: cut short, not a
// database, a folder in its place) is moved aside untouched and a fresh
// store made in its place. A file that does not open for another reason (a
// full disk, a read-only folder, another program holding it) is left as it
// is, and an in-memory store stands in, as it does when the damaged one
// cannot be moved aside or replaced: nothing is saved. Either way the user is told through reportStoreProblem. A store
// that opens is simply added. Answers the store added (null only when not
// even a store in memory could be made); *error gets the first failure.
// In a process that tells no user (storeProblemsAreTold() false: the helper,
// a tool) a store that does not open is answered null, the file untouched.
PersistentStore *addPersistentStoreReplacingDamaged(PersistentStoreCoordinator &coordinator, const QString &path,
                                                    ObjectStoreError *error = nullptr);

} // namespace platform
