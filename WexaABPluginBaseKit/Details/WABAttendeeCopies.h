#pragma once

class WBRKAttendee;
class WBRKCalendarElement;
class WBRKManagedObjectContext;
namespace platform {
class PersistentStore;
}

// The attendees a quick edit copies into its private store and back.
namespace WABAttendeeCopies {

// A new attendee of `to`, in that context and store, with the unique id,
// address, name, role, participation status and reply request of `from`.
WBRKAttendee *copyTo(const WBRKAttendee *from, WBRKCalendarElement *to, WBRKManagedObjectContext *context,
                     platform::PersistentStore *store);

// Whether an attendee names someone: a unique id or an address that is
// not blank. The others are dropped when an edit ends.
bool namesSomeone(const WBRKAttendee *attendee);

} // namespace WABAttendeeCopies
