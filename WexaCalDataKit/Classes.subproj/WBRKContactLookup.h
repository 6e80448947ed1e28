#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// How calendar records reach the contact store: attendees and organizers
// name a contact by its unique id and show its name and primary e-mail.
struct WBRKContactCard
{
    QString displayName;
    QString primaryEmail; // empty when the card has no e-mail address
};

namespace WBRKContactLookup {

using Resolver = std::function<std::optional<WBRKContactCard>(const QString &uniqueId)>;

// The card of the contact with that unique id; nothing when the id is empty
// or names no contact.
std::optional<WBRKContactCard> contactForUniqueId(const QString &uniqueId);

// Replaces the contact store consulted (tests, other stores); an empty
// resolver restores the shared address book.
void setResolver(Resolver resolver);

// The people whose e-mail equals an address (case-insensitive), in the
// store's order, and the unique id of the "me" card (empty without one).
struct WBRKEmailMatches
{
    QStringList uniqueIds;
    QString meUniqueId;
};
using EmailResolver = std::function<WBRKEmailMatches(const QString &email)>;

// Which match owns an address: an attendee is the user's own card when it
// is among the matches, an organizer always the last match.
enum class EmailOwner { MeCardFirst, LastMatch };

// The people that have the address (the search the resolver stands for).
WBRKEmailMatches matchesForEmail(const QString &email);
// The owner among the matches; empty when nobody has the address.
QString ownerOf(const WBRKEmailMatches &matches, EmailOwner owner);
// The contact that owns an address (both above); empty when nobody has it.
QString uniqueIdForEmail(const QString &email, EmailOwner owner = EmailOwner::MeCardFirst);
// Replaces the search by address; an empty resolver restores the shared
// address book.
void setEmailResolver(EmailResolver resolver);

} // namespace WBRKContactLookup
