#pragma once

#include <QImage>
#include <QString>

// The shell's own pictures, drawn with QPainter: the module switcher's faces
// ("ContactNormal", "ContactHNormal", ... the "H" one for the selected
// segment; "GroupNormal" is the same ink for groups, which have no segment), the sharing button's states ("SharingConnected",
// "SharingConnectedHit", "SharingDisconnected", "SharingDisconnectedHit",
// "SharingDisabled"), the program's icon ("PelmoraIcon", 128 x 128) and the
// 16 x 16 pictures of the new-items and sharing menus ("Person16",
// "Group16", "onetask", "oneevent", "ComCenterChat", "ComCenterFax",
// "ComCenterDoc", "ComCenterPhone", "ComCenterSms", "projectPlugin",
// "ComCenterEmail", "smallAB", "localAll", "allevents").
namespace WABShellArtwork {

// Null for a name that is not the shell's.
QImage image(const QString &name);

// The picture of a web address, side x side: a blue globe with a meridian
// and a parallel (the visit buttons of address fields, attachment rows).
QImage webAddressImage(int side);

} // namespace WABShellArtwork
