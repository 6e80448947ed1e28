#include "WABMosswickCardRules.h"

namespace WABMosswickCardRules {

Rows rowsFor(bool isRecurrence, bool isDetached)
{
    Rows rows;
    rows.categoryEnabled = !isRecurrence;
    rows.priorityAndStatusInPlace = !isRecurrence || isDetached;
    return rows;
}

} // namespace WABMosswickCardRules
