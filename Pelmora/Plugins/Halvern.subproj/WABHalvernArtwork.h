#pragma once

#include <QImage>

// The plug-in's small images, drawn here: the node images of the events
// source list and the status lights of the preference pane.
namespace WABHalvernArtwork {

enum Image {
    Mono16Halvern,      // a shared calendar, one tone
    EventPluginSharing, // a computer sharing its calendar
    All16Halvern,       // several computers
    StatusOn,           // green light
    StatusOff,          // grey light
};

QImage image(Image which, int size = 16);

} // namespace WABHalvernArtwork
