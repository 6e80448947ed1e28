#pragma once

#include "WABKLabelledListEditor.h"

// The e-mail addresses of a contact: home, work and other labels.
// Addresses are stored as typed, edited or pasted, without a syntax check:
// the message editor checks the addresses of a message when it is sent.
class WABKContactMultiEmail : public WABKLabelledListEditor
{
    Q_OBJECT
public:
    explicit WABKContactMultiEmail(QObject *parent = nullptr);

    // The address a new row starts with.
    static QString placeholderAddress();

protected:
    QVariant newValue() const override;
};
