#pragma once

#include <QImage>

// The events module's small images, drawn here.
namespace WABEventArtwork {

enum Image {
    EventPlugin, // the local events in the sources outline: a calendar leaf
    LocalAll,    // every event: a calendar leaf with a grid
    OneEvent,    // the window of one event: a calendar leaf with one event bar
};

QImage image(Image which, int size = 16);

// The type image of an event list row: a small badge with the type's sign
// (a family of WABEventCellLook::typeFamily, or "Subscribed" for an event of
// a subscribed calendar).
QImage typeImage(const QString &family, int size = 16);

} // namespace WABEventArtwork
