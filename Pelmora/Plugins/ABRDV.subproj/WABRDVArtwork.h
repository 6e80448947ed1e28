#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>

// The contact sharing plug-in's images, drawn at the size asked.
namespace WABRDVArtwork {

// All16RDV: the peer's book; Group16RDV: a group of the peer's book.
enum Image { All16RDV, Group16RDV };

QImage image(Image which, int size = 16);

// The type column's 16 by 16 icon: a person or a company, with the label dot
// of the contact's category (an opaque disc in the lower right corner, 9 by 9,
// under the toolkit's gloss) when a colour is given.
QImage contactTypeImage(bool company, const QColor &label = QColor());
// A category's 12 by 12 menu dot: its colour, a darker rim.
QImage categoryDot(const QColor &color);
// A 16 by 16 entry icon of the groups outline with a category's label dot:
// the image over the whole square, the dot (9 by 9, lower right) filled with
// the colour at 0.7 opacity under the toolkit's gloss. No colour: the image unchanged.
QImage labelOnGroup(const QColor &color, const QImage &image);
// The rectangle of the label dot on that icon.
inline QRectF labelDotRect() { return QRectF(7, 7, 9, 9); }

} // namespace WABRDVArtwork
