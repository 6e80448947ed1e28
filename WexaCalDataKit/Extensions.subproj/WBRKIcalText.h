#pragma once

#include "WBRKIcalPointers.h"

#include <QByteArray>
#include <QtGlobal>

#include <functional>

class WBRKIcalPropertySink;

// iCalendar text as libical's writer gives it, written without its
// per-line buffers: lines that need no folding and no VALUE parameter are
// put together here from the same pieces; any other line is libical's own.
namespace WBRKIcalText {

// The text icalcomponent_as_ical_string_r gives for the component (empty
// for none).
QByteArray text(icalcomponent *component);

// A calendar written a record at a time: the head (the calendar's
// properties and zones, no records), then the `count` records `record`
// makes (null ones are left out), each freed once written. The text is the
// one the whole calendar would give, without it ever standing in memory.
QByteArray calendarText(icalcomponent *head, qsizetype count,
    const std::function<WBRKIcalComponentPtr(qsizetype)> &record);

// Called on each inner component (an alarm) of a record before it is
// written; it may change it in place.
using InnerComponentHook = std::function<void(icalcomponent *)>;

// The same with no component made for a record: `record` puts record i, a
// component named `recordName` ("VEVENT"), into the sink it is given, which
// writes it into the text as it comes, with the text a component holding
// the same would give.
QByteArray calendarText(icalcomponent *head, qsizetype count, const char *recordName,
    const std::function<void(qsizetype, WBRKIcalPropertySink &)> &record, const InnerComponentHook &inner = {});

} // namespace WBRKIcalText
