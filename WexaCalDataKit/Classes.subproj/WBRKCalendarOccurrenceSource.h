#pragma once

#include "WBRKCalendarElement.h"

// How an occurrence finds and takes its source, the same for tasks and
// events: a detached occurrence stores the link under `linkKey`; a generated
// one remembers the source's object id and takes its unique id.
namespace WBRKCalendarOccurrenceSource {

WBRKCalendarElement *source(const WBRKCalendarElement *occurrence, const QString &linkKey);
void setSource(WBRKCalendarElement *occurrence, WBRKCalendarElement *source, bool notify, const QString &linkKey);

} // namespace WBRKCalendarOccurrenceSource
