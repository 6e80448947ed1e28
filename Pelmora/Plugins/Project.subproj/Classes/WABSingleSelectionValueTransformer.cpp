#include "WABSingleSelectionValueTransformer.h"

#include "WABProjectStepCountValueTransformer.h"

QVariant WABSingleSelectionValueTransformer::transformedValue(const QVariant &value) const
{
    return WABProjectStepCountValueTransformer::elementCount(value) == 1;
}

void WABSingleSelectionValueTransformer::registerTransformer()
{
    platform::ValueTransformer::setValueTransformerForName(std::make_shared<WABSingleSelectionValueTransformer>(),
                                                           QStringLiteral("WABSingleSelectionValueTransformer"));
}
