#include "WABMosswickModification.h"

const WABSHRecordKind &WABMosswickModification::recordKind()
{
    static const WABSHRecordKind kind{QStringLiteral("Tasks"), QStringLiteral("TodoManager"), QStringLiteral("WABMosswickModification")};
    return kind;
}
