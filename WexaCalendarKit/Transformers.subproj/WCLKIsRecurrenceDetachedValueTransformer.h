#pragma once

#include "platform/ui/ValueTransformer.h"

// From an occurrence's detached flag to the mark the inspectors show beside
// its recurrence: "(detached)" for a detached occurrence, nothing otherwise.
// Registered under its class name.
class WCLKIsRecurrenceDetachedValueTransformer : public platform::ValueTransformer
{
public:
    QVariant transformedValue(const QVariant &value) const override;
};
