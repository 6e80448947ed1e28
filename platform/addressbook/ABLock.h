#pragma once

#include <QRecursiveMutex>

namespace platform {

// One lock over every book and record of the process: lookups and edits may
// come from any thread, and a record's edit also touches its book's tables.
QRecursiveMutex &abLock();

} // namespace platform
