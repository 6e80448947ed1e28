#pragma once

#include "WABKLabelledListEditor.h"

// The e-mail addresses of a contact: home, work and other labels. Typed,
// edited and pasted addresses go through the message editor's address
// check; a refused text is not stored.
class WABKContactMultiEmail : public WABKLabelledListEditor
{
    Q_OBJECT
public:
    explicit WABKContactMultiEmail(QObject *parent = nullptr);

    // The address a new row starts with.
    static QString placeholderAddress();

protected:
    QVariant newValue() const override;
    std::optional<QVariant> valueForText(const QString &text) const override;
};
