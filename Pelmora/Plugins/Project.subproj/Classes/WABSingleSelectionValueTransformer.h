#pragma once

#include "platform/ui/ValueTransformer.h"

// A collection (a selection of rows or objects) to a boolean: true when it
// holds exactly one element, false otherwise, also for nothing. One way
// only. Registered as "WABSingleSelectionValueTransformer"; the process
// sheet makes a step's description editable by it.
class WABSingleSelectionValueTransformer : public platform::ValueTransformer
{
public:
    QVariant transformedValue(const QVariant &value) const override;
    static void registerTransformer();
};
