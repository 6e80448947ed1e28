#pragma once

#include <QTimeZone>

class QWidget;

// The start's offer to make a changed system time zone the default one.
namespace WABTimeZoneOffer {

// With event time zones on and "AskWhenSystemAndDefaultTimeZoneAreDifferents"
// set, a system zone other than the default one is offered in an alert over
// parent; the alert's "Do not ask me" box is kept, and OK adopts the zone.
void offerIfChanged(QWidget *parent);

// Makes zone the default time zone, keeps its archive under
// "35_LocalTimeZoneData" for the next starts and has the events controllers
// apply it. A zone that cannot be archived is logged and nothing is kept.
void adopt(const QTimeZone &zone);

} // namespace WABTimeZoneOffer
