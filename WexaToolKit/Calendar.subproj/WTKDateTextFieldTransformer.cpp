#include "WTKDateTextFieldTransformer.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"

#include <QDebug>

namespace {

// The values are what the user typed into a rule: kept out of the log unless
// someone asks for it.
void debugLog(const char *label, const QVariant &value)
{
    if (!platform::UserDefaults::standardUserDefaults().boolForKey(
            QStringLiteral("WTKDateTextFieldTransformerDebugEnabled")))
        return;
    QString text;
    QDebug(&text).nospace().noquote() << value;
    platform::log(QStringLiteral("%1 : %2").arg(QLatin1String(label), text));
}

} // namespace

QVariant WTKDateTextFieldTransformer::transformedValue(const QVariant &value) const
{
    debugLog("anArray", value);
    const QVariantList list = value.toList();
    if (list.isEmpty())
        return 0;
    return list.first();
}

QVariant WTKDateTextFieldTransformer::reverseTransformedValue(const QVariant &value) const
{
    debugLog("anObject", value);
    return QVariantList{value.isValid() && !value.isNull() ? value : QVariant(0)};
}
