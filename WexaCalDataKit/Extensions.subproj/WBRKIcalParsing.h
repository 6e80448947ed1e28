#pragma once

#include "WBRKIcalPointers.h"

#include <QString>

// Reading one calendar element out of an iCalendar text, for the code that
// receives a task's or an event's text (a drop, a peer, a copy being
// edited) and loads it into a record.
namespace WBRKIcalParsing {

enum class ComponentKind { Event, Todo };

// The first VEVENT (Event) or VTODO (Todo) of `text`: the text's own
// component when it is a bare one of that kind, else the first of that kind
// directly inside the text's top component (a VCALENDAR's), taken out of it;
// the rest is freed. The caller owns what comes back. Null for an empty
// text, for a text libical cannot read and for one without such a component.
WBRKIcalComponentPtr firstComponent(const QString &text, ComponentKind kind);

} // namespace WBRKIcalParsing
