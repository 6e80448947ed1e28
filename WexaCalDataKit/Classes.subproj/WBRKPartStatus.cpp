#include "WBRKPartStatus.h"

#include "WBRKCalendarConstants.h"

#include "platform/foundation/LocalizedString.h"

WBRKPartStatus::WBRKPartStatus(QObject *parent) : ManagedObject(parent) {}

int WBRKPartStatus::value() const
{
    const QVariant stored = primitiveValueForKey(QStringLiteral("value"));
    return stored.isValid() ? stored.toInt() : WBRKPartStatusNone;
}

void WBRKPartStatus::setValue(int value) { setValueForKey(value, QStringLiteral("value")); }

QString WBRKPartStatus::labelKey(int code)
{
    switch (code) {
    case WBRKPartStatusNeedsAction: return QStringLiteral("Needs Action");
    case WBRKPartStatusAccepted: return QStringLiteral("Accepted");
    case WBRKPartStatusDeclined: return QStringLiteral("Declined");
    case WBRKPartStatusTentative: return QStringLiteral("Tentative");
    case WBRKPartStatusDelegated: return QStringLiteral("Delegated");
    case WBRKPartStatusCompleted: return QStringLiteral("Completed");
    case WBRKPartStatusInProcess: return QStringLiteral("In Process");
    case WBRKPartStatusNone: return QStringLiteral("NonePartStatus");
    default: return {};
    }
}

QString WBRKPartStatus::displayValue() const
{
    const QString key = labelKey(value());
    if (key.isEmpty())
        return QStringLiteral("*** Unknow Property %1 ***").arg(value());
    return platform::localizedString(key, QStringLiteral("WBRKStrings"));
}
