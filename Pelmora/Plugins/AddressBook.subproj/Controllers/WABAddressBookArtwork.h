#pragma once

#include <QImage>
#include <QString>

// The contact list's own button pictures, drawn with QPainter:
// "EnterpriseMetal" (a building, what the group outline's "+" shows while it
// adds enterprise groups), "AddressBook" (the address book, 32 x 32, beside
// the titles of the group sheets). "AddMetal" and "SmartMetal" are the browsers'
// pictures of those names.
namespace WABAddressBookArtwork {

// Null for a name that is none of the above.
QImage image(const QString &name);

} // namespace WABAddressBookArtwork
