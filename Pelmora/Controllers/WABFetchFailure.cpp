#include "WABFetchFailure.h"

#include "WFKManagedObjectContextAdditions.h"

#include "platform/foundation/Log.h"
#include "platform/objectstore/ObjectStoreError.h"

namespace WABFetchFailure {

void report(const platform::ObjectStoreError &error, const QString &className, const QString &operation)
{
    WFKManagedObjectContextAdditions::presentError(error);
    platform::log(QStringLiteral("%1,%2 error during fetch execution:%3\n%4")
                      .arg(className, operation, error.message, error.description()));
}

} // namespace WABFetchFailure
