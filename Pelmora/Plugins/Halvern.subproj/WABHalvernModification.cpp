#include "WABHalvernModification.h"

const WABSHRecordKind &WABHalvernModification::recordKind()
{
    static const WABSHRecordKind kind{QStringLiteral("Events"), QStringLiteral("EventManager"), QStringLiteral("WABHalvernModification"),
        false};
    return kind;
}
