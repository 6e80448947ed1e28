#pragma once

#include "platform/ui/ValueTransformer.h"

// Shows a text on one line: every line feed becomes one space.
class WABTrimmedValueTransformer : public platform::ValueTransformer
{
public:
    QVariant transformedValue(const QVariant &value) const override;
    // The text with every line feed replaced by one space (the titles of
    // the lists' rows).
    static QString oneLine(QString text);
};
