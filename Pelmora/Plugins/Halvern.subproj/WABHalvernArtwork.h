#pragma once

#include <QImage>

// The plug-in's small images, drawn here: the node images of the events
// source list (its column headers show WABHeaderArtwork's pictures).
namespace WABHalvernArtwork {

enum Image {
    Mono16Halvern,      // a shared calendar, one tone
    EventPluginSharing, // a computer sharing its calendar
    All16Halvern,       // several computers
};

QImage image(Image which, int size = 16);

} // namespace WABHalvernArtwork
