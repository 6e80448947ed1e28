#include "AddressValueTransformer.h"

#include "WCKGlobals.h"
#include "WCKMultiValue.h"
#include "WCKPerson.h"

QString AddressValueTransformer::transformedValue(const QVariant &value) const
{
    const auto list = WCKMultiValue::fromVariant(value);
    if (!list)
        return WCKLocalizedString(QStringLiteral("No Address"));
    return WCKPerson::prettyPrintAddress(WCKMultiValue::primaryValue(*list).toMap());
}
