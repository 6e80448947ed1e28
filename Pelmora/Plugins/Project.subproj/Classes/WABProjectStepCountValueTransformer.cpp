#include "WABProjectStepCountValueTransformer.h"

#include <QSequentialIterable>
#include <QAssociativeIterable>

QVariant WABProjectStepCountValueTransformer::transformedValue(const QVariant &value) const
{
    if (!value.isValid() || value.isNull())
        return {};
    if (value.canConvert<QVariantList>() && value.metaType() != QMetaType::fromType<QString>()
        && value.metaType() != QMetaType::fromType<QByteArray>())
        return qlonglong(value.value<QSequentialIterable>().size());
    if (value.canConvert<QVariantMap>())
        return qlonglong(value.value<QAssociativeIterable>().size());
    return {};
}

void WABProjectStepCountValueTransformer::registerTransformer()
{
    platform::ValueTransformer::setValueTransformerForName(std::make_shared<WABProjectStepCountValueTransformer>(),
                                                           QStringLiteral("WABProjectStepCountValueTransformer"));
}
