#include "WCLKIsRecurrenceDetachedValueTransformer.h"

#include "platform/foundation/LocalizedString.h"

QVariant WCLKIsRecurrenceDetachedValueTransformer::transformedValue(const QVariant &value) const
{
    if (!value.toBool())
        return {};
    return platform::localizedString(QStringLiteral("(detached)"), QStringLiteral("WCLKStrings"));
}
