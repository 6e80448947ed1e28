#pragma once

#include "platform/ui/ValueTransformer.h"

// The birthday with the age: "<short date> - <n> years old"; one way only.
class WABKBirthdayValueTransformer : public platform::ValueTransformer
{
public:
    QVariant transformedValue(const QVariant &value) const override;
    bool allowsReverseTransformation() const override { return false; }
};

// The person flags as the state of the "Organization" check box and back:
// on only for a contact shown as a company. Writing back changes only the
// show-as bits of the flags it was given; the other bits are kept.
class WABKPersonFlagValueTransformer : public platform::ValueTransformer
{
public:
    QVariant transformedValue(const QVariant &value) const override;
    bool allowsReverseTransformation() const override { return true; }
    QVariant reverseTransformedValue(const QVariant &value) const override;
    // The flags to store for a check box state, keeping the other bits of
    // the current flags.
    static qint64 flagsForState(bool company, qint64 currentFlags);
};

namespace WABKValueTransformers {
// Registers both under their class names (once).
void registerAll();
}
