#include "WBRKPartStatus.h"

#include "WBRKCalendarConstants.h"
#include "WBRKCalendarLabels.h"

WBRKPartStatus::WBRKPartStatus(QObject *parent)
    : ManagedObject(parent)
{ }

int WBRKPartStatus::value() const
{
    const QVariant stored = primitiveValueForKey(QStringLiteral("value"));
    return stored.isValid() ? stored.toInt() : WBRKPartStatusNone;
}

void WBRKPartStatus::setValue(int value)
{
    setValueForKey(value, QStringLiteral("value"));
}

QString WBRKPartStatus::displayValue() const
{
    return WBRKLocalizedPropertyOrLabel(value());
}
