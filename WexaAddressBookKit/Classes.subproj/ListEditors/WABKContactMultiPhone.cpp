#include "WABKContactMultiPhone.h"

WABKContactMultiPhone::WABKContactMultiPhone(QObject *parent)
    : WABKLabelledListEditor(wabkPhoneFamily(), parent)
{
}

QVariant WABKContactMultiPhone::newValue() const
{
    return QStringLiteral("0-123-456");
}
