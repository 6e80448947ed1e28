#pragma once

#include "platform/foundation/Predicate.h"
#include "platform/foundation/SortDescriptor.h"

#include <QList>
#include <QString>
#include <QVariantList>

namespace platform {

class EntityDescription;

// A predicate as an SQL condition over the entity's table (alias "t0") with
// its values as bound parameters. What SQL cannot express the same way as
// the in-memory evaluator is left out: `exact` is then false, the condition
// selects a superset, and the caller filters the rows with the predicate.
struct SqlCondition
{
    QString sql;            // empty: no condition (every row)
    QVariantList bindings;
    bool exact = true;
};

// storeIdentifier: the store the rows come from (object constants of other
// stores match none of its rows).
SqlCondition translatePredicate(const Predicate &predicate, const EntityDescription *entity,
                                const QString &storeIdentifier);

// ORDER BY terms for the descriptors, or a null string when one of them
// cannot be sorted in SQL exactly as in memory.
QString translateSortDescriptors(const QList<SortDescriptor> &descriptors, const EntityDescription *entity);

} // namespace platform
