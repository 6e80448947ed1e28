#pragma once

#include <QImage>
#include <QString>

// The browsers' own button artwork, drawn with QPainter and registered under
// the picture names the button factories use (a picture of the same name
// registered or shipped earlier takes precedence).
//
// Names ending in "Metal" (off), "Highlighted" (on), "Pressed" (off,
// pressed), "Down" (on, pressed) and "Disabled" draw a plate with a glyph at
// the size of the button family they belong to; the textured buttons' and
// on/off buttons' images are glyphs alone.
namespace WABMetalArtwork {

// The picture of that name; null when the name is not ours.
QImage image(const QString &name);

} // namespace WABMetalArtwork
