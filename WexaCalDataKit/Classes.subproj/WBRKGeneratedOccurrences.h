#pragma once

class WBRKEvent;
namespace platform {
class ManagedObjectContext;
class PersistentStore;
}

// The making of generated occurrences, which recurrence expansion does by
// the thousand. A generated occurrence takes every value a new event starts
// with (its unique id, status, type, invitation flag, stamp) from its source
// or from the expansion, so it is inserted without them; and its source's
// occurrence cache is filled once per expansion rather than once per
// occurrence.
namespace WBRKGeneratedOccurrences {

// A new event, assigned to `store` when one is given, without the values of
// WBRKEvent::awakeFromInsert: the caller sets them (see above).
WBRKEvent *insert(platform::ManagedObjectContext *context, platform::PersistentStore *store);
// Whether insert() is running on this thread.
bool isInserting();
// WBRKEvent::setEvent for a generated occurrence, except that the caller
// adds the occurrence to the source's cache (addOccurencesObjects).
void linkToSource(WBRKEvent *occurrence, WBRKEvent *source, bool notify = true);

} // namespace WBRKGeneratedOccurrences
