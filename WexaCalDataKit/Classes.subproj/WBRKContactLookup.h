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

// The contact that owns an address: the "me" card when it is among the
// matches, else the last match; empty when nobody has it.
QString uniqueIdForEmail(const QString &email);
// Replaces the search by address; an empty resolver restores the shared
// address book.
void setEmailResolver(EmailResolver resolver);

} // namespace WBRKContactLookup
