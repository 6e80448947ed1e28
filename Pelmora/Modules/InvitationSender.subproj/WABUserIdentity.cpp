#include "WABUserIdentity.h"

#include "WBRKAttendee.h"
#include "WBRKCalendarElement.h"

#include "WCKAddressBook.h"
#include "WCKGlobals.h"
#include "WCKPerson.h"

#include "platform/addressbook/ABMultiValue.h"

#include <algorithm>

WABUserIdentity WABUserIdentity::fromMeCard()
{
    WABUserIdentity identity;
    WCKAddressBook *book = WCKAddressBook::sharedAddressBook();
    const WCKPersonPtr me = book ? book->me() : nullptr;
    if (!me)
        return identity;
    identity.uniqueId = me->uniqueId();
    if (const std::optional<platform::ABMultiValue> addresses =
            platform::ABMultiValue::fromVariant(me->valueForProperty(kWCKEmailProperty))) {
        for (const QVariant &address : addresses->values())
            if (!address.toString().trimmed().isEmpty())
                identity.emails << address.toString().trimmed();
        // The primary address leads: it is the one the user's invitations
        // name as their organizer.
        const QString primary = addresses->primaryValue().toString().trimmed();
        if (const qsizetype at = identity.emails.indexOf(primary); at > 0)
            identity.emails.move(at, 0);
    }
    return identity;
}

bool WABUserIdentity::matches(const WBRKCalendarUser *user) const
{
    if (!user || uniqueId.isEmpty())
        return false;
    if (!user->uniqueId().isEmpty())
        return user->uniqueId() == uniqueId;
    QString email = user->email().trimmed();
    if (email.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive))
        email = email.mid(7);
    if (email.isEmpty())
        return false;
    return std::any_of(emails.begin(), emails.end(), [&email](const QString &mine) {
        return mine.compare(email, Qt::CaseInsensitive) == 0;
    });
}

WBRKAttendee *WABUserIdentity::attendeeIn(const WBRKCalendarElement *element) const
{
    if (!element || uniqueId.isEmpty())
        return nullptr;
    for (WBRKAttendee *attendee : element->attendees())
        if (matches(attendee))
            return attendee;
    return nullptr;
}
