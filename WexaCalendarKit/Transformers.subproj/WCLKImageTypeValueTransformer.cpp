#include "WCLKImageTypeValueTransformer.h"

#include "WCLKTypeImages.h"

QVariant WCLKImageTypeValueTransformer::transformedValue(const QVariant &value) const
{
    return WCLKTypeImages::image(WCLKTypeImages::nameForType(value.toString()));
}
