#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QIcon;
class QMenu;
class WBRKAttendee;

// The two menus of a reminder window: the owner's attached files and links,
// and its attendees. Pelmora and its helper build them alike; what an item
// does when chosen is the caller's. Each menu comes without a parent (the
// caller hands it to the window) and is nullptr when it would list nothing.
namespace WABReminderMenus {

// What a reminder shows of the contact an attendee names.
struct Contact
{
    QString displayName;
    bool isMe = false;
    bool isCompany = false;
};
using ContactLookup = std::function<std::optional<Contact>(const QString &uniqueId)>;
// Finds attendees in the shared address book.
ContactLookup addressBookLookup();

// A link is titled in full; a file by the last part of its path.
bool isLink(const QString &attachment);

// A disabled heading between separators, then one item per attachment in
// the given order, whose data is the attachment.
QMenu *filesMenu(const QStringList &attachments, const QString &heading,
                 const std::function<void(const QString &attachment)> &open);
// A disabled heading between separators, then one item per attendee: one
// the lookup finds is titled with the contact's name and opens it by unique
// id (its data); any other is titled with its name, else its address, else
// `unknownPerson`, and does nothing.
QMenu *contactsMenu(const QList<WBRKAttendee *> &attendees, const ContactLookup &lookup, const QString &heading,
                    const QString &unknownPerson, const std::function<void(const QString &uniqueId)> &open);

// 16 × 16: the user's own card, a company, or a person.
QIcon personIcon(bool me, bool company);
// A link's item ("url"), and an attendee the address book does not know
// ("unknownPerson"): the calendar library's pictures.
QIcon linkIcon();
QIcon unknownPersonIcon();

} // namespace WABReminderMenus
