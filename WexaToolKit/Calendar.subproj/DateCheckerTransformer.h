#pragma once

#include "platform/ui/ValueTransformer.h"

#include <QDateTime>

class WTKLabelDateWidgetProtocol;

// Between a date and the check box of a date row: a date ticks the box and
// shows the row's fields, none clears it and hides them. The last date seen
// comes back when the box is ticked again, so unticking and ticking restores
// the date instead of inventing one.
class DateCheckerTransformer : public platform::ValueTransformer
{
public:
    bool allowsReverseTransformation() const override { return true; }
    QVariant transformedValue(const QVariant &value) const override;
    QVariant reverseTransformedValue(const QVariant &value) const override;

    // Not owned: the row outlives the binding.
    void setReferenceRowView(WTKLabelDateWidgetProtocol *row) { m_row = row; }
    void setCurrentValue(const QDateTime &date) { m_currentDate = date; }
    QDateTime currentValue() const { return m_currentDate; }

private:
    WTKLabelDateWidgetProtocol *m_row = nullptr;
    // Written by the forward direction, which the interface declares const.
    mutable QDateTime m_currentDate;
};
