#include "WABKContactMultiEmail.h"

#include "WMEKAddressCheck.h"

WABKContactMultiEmail::WABKContactMultiEmail(QObject *parent)
    : WABKLabelledListEditor(wabkEmailFamily(), parent)
{
}

QString WABKContactMultiEmail::placeholderAddress()
{
    return QStringLiteral("name@example.com");
}

QVariant WABKContactMultiEmail::newValue() const
{
    return placeholderAddress();
}

std::optional<QVariant> WABKContactMultiEmail::valueForText(const QString &text) const
{
    if (!WMEKCheckEmail(text))
        return std::nullopt;
    return QVariant(text);
}
