#include "WABKContactMultiEmail.h"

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
