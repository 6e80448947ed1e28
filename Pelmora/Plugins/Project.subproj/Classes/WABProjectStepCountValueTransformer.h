#pragma once

#include "platform/ui/ValueTransformer.h"

// A collection (list, map, set of steps…) to the number of its elements;
// nothing stays nothing. Registered as "WABProjectStepCountValueTransformer".
class WABProjectStepCountValueTransformer : public platform::ValueTransformer
{
public:
    QVariant transformedValue(const QVariant &value) const override;
    static void registerTransformer();
    // The number of elements of a list, set or map; -1 for anything else.
    static qsizetype elementCount(const QVariant &value);
};
