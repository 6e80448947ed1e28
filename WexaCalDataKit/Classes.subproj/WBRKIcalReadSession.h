#pragma once

#include "WBRKContactLookup.h"
#include "WBRKTimeZoneNames.h"

#include <QString>

#include <memory>

// The span of reading one iCalendar file. While a session is open on a
// thread, what every record of the file would look up again (the zone a
// TZID names, the contact an e-mail address belongs to) is looked up once
// and remembered until the session closes. Without a session the readers
// look everything up afresh, as before. Sessions nest: the innermost one
// answers.
class WBRKIcalReadSession
{
public:
    WBRKIcalReadSession();
    ~WBRKIcalReadSession();
    WBRKIcalReadSession(const WBRKIcalReadSession &) = delete;
    WBRKIcalReadSession &operator=(const WBRKIcalReadSession &) = delete;

    // WBRKTimeZoneNames::resolveTimeZoneId through the open session; an
    // unresolved TZID is logged at every use, as without a session.
    static WBRKTimeZoneNames::Resolution resolveTimeZoneId(const QString &tzid);
    // WBRKContactLookup::uniqueIdForEmail through the open session.
    static QString uniqueIdForEmail(const QString &email,
        WBRKContactLookup::EmailOwner owner = WBRKContactLookup::EmailOwner::MeCardFirst);

private:
    struct Private;
    // The innermost open session of the calling thread.
    static Private *&innermost();
    std::unique_ptr<Private> d;
};
