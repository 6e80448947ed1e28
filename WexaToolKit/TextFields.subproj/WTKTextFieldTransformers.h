#pragma once

#include "platform/ui/ValueTransformer.h"

#include <QPointer>

class QLabel;

// Ties a text field to the first element of a list: forward, a non-empty
// list gives its first element and anything else the empty string; back, a
// value gives a new one-element list holding it (nil: holding "").
// Registered as "WTKTextFieldTransformer".
class WTKTextFieldTransformer : public platform::ValueTransformer
{
public:
    QVariant transformedValue(const QVariant &value) const override;
    bool allowsReverseTransformation() const override { return true; }
    QVariant reverseTransformedValue(const QVariant &value) const override;
};

// The priority label of a level: 1 "Lowest Priority" … 5 "Highest
// Priority", anything else "None" (from the "WTKStrings" table).
QString wtkPriorityLabel(qint64 level);

// Ties a number field to the first element of a list whose last element is
// a priority level, and shows that level's label in a companion field:
// forward, a non-empty list gives its first element (the label follows its
// last element when that is a number); anything else gives 0 and leaves
// the label. Back, a value gives a one-element list holding it and shows
// its label; nil gives a list holding 0 and shows "None". Without a
// companion nothing is written. Registered (as a factory: each binding has
// its own companion) as "WTKNumberTextFieldTransformer".
class WTKNumberTextFieldTransformer : public platform::ValueTransformer
{
public:
    QVariant transformedValue(const QVariant &value) const override;
    bool allowsReverseTransformation() const override { return true; }
    QVariant reverseTransformedValue(const QVariant &value) const override;

    void setTextField(QLabel *field);
    QLabel *textField() const;

private:
    void showLabel(qint64 level) const;
    QPointer<QLabel> m_textField;
};

// Registers both under their names (done once when the toolkit loads).
void wtkRegisterTextFieldTransformers();
