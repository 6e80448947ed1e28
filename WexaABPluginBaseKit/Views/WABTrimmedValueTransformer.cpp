#include "WABTrimmedValueTransformer.h"

QVariant WABTrimmedValueTransformer::transformedValue(const QVariant &value) const
{
    QString text = value.toString();
    if (!text.contains(QLatin1Char('\n')))
        return value;
    return text.replace(QLatin1Char('\n'), QLatin1Char(' '));
}
