#include "WBRKEventPlacement.h"

#include "WBRKCalendarConstants.h"
#include "WBRKEvent.h"

#include "platform/objectstore/AttributeIndexes.h"

namespace {

// Zone names are texts or nil: neither needs converting to be tested.
bool isEmptyText(const QVariant &value)
{
    if (!value.isValid())
        return true;
    if (value.typeId() == QMetaType::QString)
        return static_cast<const QString *>(value.constData())->isEmpty();
    return value.toString().isEmpty();
}

} // namespace

WBRKEventPlacement placementOfEvent(const WBRKEvent &event)
{
    if (!event.entity())
        return {event.allDay(), event.isFloating(), event.dtstart(), event.dtend(), event.dtstamp()};
    // Each thread keeps its own positions (contexts live on their threads).
    enum { AllDay, StartZone, EndZone, Start, End, Stamp };
    thread_local platform::AttributeIndexes indexes({QStringLiteral("allDay"), QStringLiteral("dtstartTimezone"),
                                                     QStringLiteral("dtendTimezone"), kWBRKDTStartProperty,
                                                     kWBRKDTEndProperty, kWBRKDTStampProperty});
    const QList<int> &at = indexes.of(event.entity());
    auto value = [&event, &at](int field) -> const QVariant & { return platform::primitiveValueAt(event, at[field]); };
    return {value(AllDay).toBool(), isEmptyText(value(StartZone)) && isEmptyText(value(EndZone)),
            value(Start).toDateTime(), value(End).toDateTime(), value(Stamp).toDateTime()};
}
