#pragma once

#include <QString>
#include <QStringList>

class WBRKCalendarElement;
class WBRKCalendarUser;
class WBRKAttendee;

// The user as a calendar user: the "me" card's unique id and its e-mail
// addresses, the primary one first. An attendee that names a contact is the
// user when that contact is the "me" card; one that names none (invitations
// from other programs know the user by address only) when it carries one of
// those addresses, in any case. Without a "me" card's unique id no attendee
// is the user.
struct WABUserIdentity
{
    QString uniqueId;
    QStringList emails;

    // The contact store's "me" card; empty without one.
    static WABUserIdentity fromMeCard();

    bool isEmpty() const { return uniqueId.isEmpty() && emails.isEmpty(); }
    bool matches(const WBRKCalendarUser *user) const;
    // The first attendee of the element that is the user; null for none.
    WBRKAttendee *attendeeIn(const WBRKCalendarElement *element) const;
};
