#pragma once

#include <QImage>

// The plug-in's small images, drawn here: the node images of the events
// source list.
namespace WABHalvernArtwork {

enum Image {
    Mono16Halvern,      // a shared calendar, one tone
    EventPluginSharing, // a computer sharing its calendar
    All16Halvern,       // several computers
};

QImage image(Image which, int size = 16);
// The class image of an event in the table's all-day column: a day bar for
// an all-day event, a clock for the others, in the category colour (grey
// without one).
QImage eventClassImage(bool allDay, const QColor &color, int size = 14);

} // namespace WABHalvernArtwork
