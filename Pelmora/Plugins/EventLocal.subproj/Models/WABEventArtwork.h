#pragma once

#include <QImage>

// The events module's small images, drawn here.
namespace WABEventArtwork {

enum Image {
    EventPlugin, // the local events in the sources outline: a calendar leaf
    LocalAll,    // every event: a calendar leaf with a grid
};

QImage image(Image which, int size = 16);

} // namespace WABEventArtwork
