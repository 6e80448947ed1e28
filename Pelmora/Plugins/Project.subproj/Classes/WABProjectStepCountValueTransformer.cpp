#include "WABProjectStepCountValueTransformer.h"

#include <QSequentialIterable>
#include <QAssociativeIterable>

qsizetype WABProjectStepCountValueTransformer::elementCount(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return -1;
    if (value.canConvert<QVariantList>() && value.metaType() != QMetaType::fromType<QString>()
        && value.metaType() != QMetaType::fromType<QByteArray>())
        return value.value<QSequentialIterable>().size();
    if (value.canConvert<QVariantMap>())
        return value.value<QAssociativeIterable>().size();
    return -1;
}

QVariant WABProjectStepCountValueTransformer::transformedValue(const QVariant &value) const
{
    const qsizetype count = elementCount(value);
    return count < 0 ? QVariant() : QVariant(qlonglong(count));
}

void WABProjectStepCountValueTransformer::registerTransformer()
{
    platform::ValueTransformer::setValueTransformerForName(std::make_shared<WABProjectStepCountValueTransformer>(),
                                                           QStringLiteral("WABProjectStepCountValueTransformer"));
}
