#pragma once

#include <QString>

namespace platform {
struct ObjectStoreError;
} // namespace platform

// A fetch of a list's rows that failed: the error is shown to the user and
// logged as "<class>,<operation> error during fetch execution:<error>\n<its details>".
namespace WABFetchFailure {

void report(const platform::ObjectStoreError &error, const QString &className, const QString &operation);

} // namespace WABFetchFailure
