#include "WABAttendeeCopies.h"

#include "WBRKAttendee.h"
#include "WBRKCalendarElement.h"
#include "WBRKManagedObjectContext.h"

namespace WABAttendeeCopies {

WBRKAttendee *copyTo(const WBRKAttendee *from, WBRKCalendarElement *to, WBRKManagedObjectContext *context,
                     platform::PersistentStore *store)
{
    auto *attendee = context->insertNewObject<WBRKAttendee>(QStringLiteral("Attendee"));
    if (!attendee)
        return nullptr;
    context->assignObjectToPersistentStore(attendee, store);
    attendee->setUniqueId(from->uniqueId());
    attendee->setEmail(from->email());
    attendee->setCn(from->cn());
    attendee->setRole(from->role());
    attendee->setPartStatus(from->partStatus());
    attendee->setRsvp(from->rsvp());
    to->addAttendeesObject(attendee);
    return attendee;
}

bool namesSomeone(const WBRKAttendee *attendee)
{
    return !attendee->uniqueId().isEmpty() || !attendee->email().trimmed().isEmpty();
}

} // namespace WABAttendeeCopies
