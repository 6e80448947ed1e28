#pragma once

#include "WBRKCalendarElement.h"

// How an occurrence finds and takes its source, the same for tasks and
// events: a detached occurrence stores the link under `linkKey`; a generated
// one remembers the source's object id and takes its unique id.
namespace WBRKCalendarOccurrenceSource {

WBRKCalendarElement *source(const WBRKCalendarElement *occurrence, const QString &linkKey);
void setSource(WBRKCalendarElement *occurrence, WBRKCalendarElement *source, bool notify, const QString &linkKey);

// Of the stored sources found for a generated occurrence's unique id, the
// one it takes. Duplicate ids (two imports of one file) must not take the
// program down: the first source in object-id order is used, the same one
// every time, and the clash is logged under `method`. Deleted ones do not
// count; none for none.
WBRKCalendarElement *chooseSource(const QList<platform::ManagedObject *> &found, const QString &uniqueId,
    const QString &method);

} // namespace WBRKCalendarOccurrenceSource
