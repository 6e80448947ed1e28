#pragma once

#include "platform/ui/ValueTransformer.h"

// Wraps a single value in a list and back, for the rule editor's fields that
// are bound to one element of a rule's value list: forward gives the first
// element (0 for an empty list), reverse a list holding the value (0 for
// none). The values are logged only while the user default
// "WTKDateTextFieldTransformerDebugEnabled" is set.
class WTKDateTextFieldTransformer : public platform::ValueTransformer
{
public:
    bool allowsReverseTransformation() const override { return true; }
    QVariant transformedValue(const QVariant &value) const override;
    QVariant reverseTransformedValue(const QVariant &value) const override;
};
