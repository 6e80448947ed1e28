#include "WABTrimmedValueTransformer.h"

QVariant WABTrimmedValueTransformer::transformedValue(const QVariant &value) const
{
    const QString text = value.toString();
    return text.contains(QLatin1Char('\n')) ? QVariant(oneLine(text)) : value;
}

QString WABTrimmedValueTransformer::oneLine(QString text)
{
    return text.replace(QLatin1Char('\n'), QLatin1Char(' '));
}
