#pragma once

#include <QImage>
#include <QRect>
#include <QString>

class QPainter;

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

// The platform's textured rounded bezel, the frame of the button.
void drawTexturedBezel(QPainter &painter, const QRect &frame, bool pressed, bool enabled);

// The picture of an actions pull-down in a tab's button bar: a small gear
// and the pull-down's arrow, 30 by 18.
QImage gearPullDownImage(bool pressed);

} // namespace WABMetalArtwork
