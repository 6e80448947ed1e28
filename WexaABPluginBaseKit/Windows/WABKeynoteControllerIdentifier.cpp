#include "WABKeynoteControllerIdentifier.h"

#include "WBRKCalendarElement.h"

QString WABKeynoteControllerIdentifier(const WBRKCalendarElement *element)
{
    if (!element)
        return {};
    if (!element->isRecurrence())
        return element->uniqueId();
    return element->uniqueId() + QStringLiteral("-%1").arg(element->recurrenceId().toString(Qt::ISODateWithMs));
}
