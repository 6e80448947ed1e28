#include "WBRKIcalReadSession.h"

#include "WBRKContactLookup.h"

#include <QHash>

struct WBRKIcalReadSession::Private
{
    Private *outer = nullptr;
    QHash<QString, WBRKTimeZoneNames::Resolution> zones;
    QHash<QString, WBRKContactLookup::WBRKEmailMatches> contacts;
};

WBRKIcalReadSession::Private *&WBRKIcalReadSession::innermost()
{
    // A session belongs to the thread that reads its file.
    thread_local Private *session = nullptr;
    return session;
}

WBRKIcalReadSession::WBRKIcalReadSession()
    : d(std::make_unique<Private>())
{
    d->outer = innermost();
    innermost() = d.get();
}

WBRKIcalReadSession::~WBRKIcalReadSession()
{
    innermost() = d->outer;
}

WBRKTimeZoneNames::Resolution WBRKIcalReadSession::resolveTimeZoneId(const QString &tzid)
{
    Private *session = innermost();
    if (!session)
        return WBRKTimeZoneNames::resolveTimeZoneId(tzid);
    if (const auto found = session->zones.constFind(tzid); found != session->zones.constEnd())
        return found.value();
    WBRKTimeZoneNames::Resolution resolution = WBRKTimeZoneNames::resolveTimeZoneId(tzid);
    // Unknown names are not kept, so that each use is logged as it would be
    // without a session.
    if (resolution.match != WBRKTimeZoneNames::Match::Unknown)
        session->zones.insert(tzid, resolution);
    return resolution;
}

QString WBRKIcalReadSession::uniqueIdForEmail(const QString &email, WBRKContactLookup::EmailOwner owner)
{
    Private *session = innermost();
    if (!session || email.isEmpty())
        return WBRKContactLookup::uniqueIdForEmail(email, owner);
    // The matches are kept, not the owner: an address may be asked for as
    // an organizer and as an attendee.
    auto found = session->contacts.constFind(email);
    if (found == session->contacts.constEnd())
        found = session->contacts.insert(email, WBRKContactLookup::matchesForEmail(email));
    return WBRKContactLookup::ownerOf(found.value(), owner);
}
