#pragma once

#include <QString>

// The name a calendar user (attendee or organizer) is written with: the
// contact's display name when its unique id resolves, else the stored common
// name. The stored name is kept for a contact that no longer resolves, so a
// deleted contact does not make the attendee nameless.
namespace WBRKCalendarUserName {

QString commonName(const QString &uniqueId, const QString &storedCn);

// "mailto:<address>", or "invalid:noemail" without an address.
QString calAddress(const QString &email);

} // namespace WBRKCalendarUserName
