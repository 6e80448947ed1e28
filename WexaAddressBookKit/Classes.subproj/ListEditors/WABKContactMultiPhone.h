#pragma once

#include "WABKLabelledListEditor.h"

// The phone numbers of a contact: eleven built-in labels in a home and a
// work group, numbers stored as typed.
class WABKContactMultiPhone : public WABKLabelledListEditor
{
    Q_OBJECT
public:
    explicit WABKContactMultiPhone(QObject *parent = nullptr);

protected:
    QVariant newValue() const override;
};
