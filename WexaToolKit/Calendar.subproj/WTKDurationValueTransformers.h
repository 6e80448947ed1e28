#pragma once

#include "platform/ui/ValueTransformer.h"

class WTKLabelDateWidgetProtocol;

// The transformers between a duration (whole seconds) and the hour, minute or
// second field of a duration row. Forward takes the unit out of the stored
// seconds (truncating, "%02d"); reverse adds the edited text to the row's
// other fields. No range test: a minute text of 75 adds 75 minutes.
class WTKDurationValueTransformer : public platform::ValueTransformer
{
public:
    enum class Unit { Hour, Minute, Second };

    bool allowsReverseTransformation() const override { return true; }
    QVariant transformedValue(const QVariant &value) const override;
    QVariant reverseTransformedValue(const QVariant &value) const override;

    // Not owned: the row outlives the binding.
    void setReferenceRowView(WTKLabelDateWidgetProtocol *row) { m_row = row; }

protected:
    explicit WTKDurationValueTransformer(Unit unit) : m_unit(unit) {}

private:
    Unit m_unit;
    WTKLabelDateWidgetProtocol *m_row = nullptr;
};

class HourDurationValueTransformer : public WTKDurationValueTransformer
{
public:
    HourDurationValueTransformer() : WTKDurationValueTransformer(Unit::Hour) {}
};

class MinuteDurationValueTransformer : public WTKDurationValueTransformer
{
public:
    MinuteDurationValueTransformer() : WTKDurationValueTransformer(Unit::Minute) {}
};

class SecondDurationValueTransformer : public WTKDurationValueTransformer
{
public:
    SecondDurationValueTransformer() : WTKDurationValueTransformer(Unit::Second) {}
};
