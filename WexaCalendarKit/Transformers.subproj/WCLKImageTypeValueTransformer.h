#pragma once

#include "platform/ui/ValueTransformer.h"

// From a stored type value (a type token, optionally followed by the user's
// label) to the 16-point picture of its base type (a QImage); "TypeNone"
// for a value no token begins. Registered under its class name.
class WCLKImageTypeValueTransformer : public platform::ValueTransformer
{
public:
    QVariant transformedValue(const QVariant &value) const override;
};
