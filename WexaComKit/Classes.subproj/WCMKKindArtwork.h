#pragma once

#include <QPixmap>
#include <QString>

// The pictures of communications, drawn with QPainter: what the kind
// managers answer as their icon and their in and out images, and what the
// communication center shows in its lists.
namespace WCMKKindArtwork {

// The direction of a communication: an arrow into (0) or out of (any other
// value) a tray.
QPixmap directionIcon(int direction);
// The in (0) or out (any other value) picture of one kind, by record class
// ("WCMKCoreCall", ...): the kind's icon, smaller, with the arrow of the
// direction at its corner, so lists mixing kinds tell a call from a mailing.
QPixmap directionIcon(const QString &kind, int direction);
// A mailbox of received (0) or sent (any other value) messages: a box with a
// letter slot and, at its corner, the arrow of its direction. The labels of
// e-mail mailboxes show it.
QPixmap mailboxIcon(int direction);
// The icon of a kind, by record class ("WCMKCoreCall", ...); "SmartFilter"
// for a smart filter; anything else gets a sheet.
QPixmap sourceIcon(const QString &kind);

} // namespace WCMKKindArtwork
