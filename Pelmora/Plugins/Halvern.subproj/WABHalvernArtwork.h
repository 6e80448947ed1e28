#pragma once

#include <QImage>

// The plug-in's small images, drawn here: the node images of the events
// source list and the pictures of the table's column headers.
namespace WABHalvernArtwork {

enum Image {
    Mono16Halvern,      // a shared calendar, one tone
    EventPluginSharing, // a computer sharing its calendar
    All16Halvern,       // several computers
};

QImage image(Image which, int size = 16);

// A header picture by its name ("flagged_header.tiff", "reminder_header.tiff",
// "hasnote_header.tiff", "recurrence_header.tiff", "person_header.tiff"): the
// application's picture of that name when it has one, else the one drawn
// here; null for another name.
QImage headerImage(const QString &name);

} // namespace WABHalvernArtwork
