#pragma once

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QRectF>
#include <QString>

// The toolkit's own pictures for the background views, the star view, the
// sliders, the rating cell and the generated check boxes and colour dots,
// drawn with QPainter.
//
// registerImages() makes each picture once and registers it as a named image
// under the resource name the classes look up ("graystar.tiff",
// "priorityc3", "FieldTop.tiff", …), so a picture file of that name in the
// toolkit's resources takes precedence.
namespace WTKViewArtwork {

void registerImages();

// The named picture from the toolkit's resources, our artwork registered
// first. A null image when neither exists.
QImage toolkitImage(const QString &name);

// A five-pointed star, point up, inscribed in the rectangle's width and
// centred in it.
QPainterPath starPath(const QRectF &rect);

// Sizes of the generated pictures.
constexpr int kStarWidth = 13;         // stars and empty places
constexpr int kSlotHeight = 16;        // every star and square picture
constexpr int kSmallSquareWidth = 11;  // "prioritycN"
constexpr int kLargeSquareWidth = 14;  // "priorityN"
constexpr int kFieldPiece = 10;        // field corners and edge thickness

// The colour of a priority level 1 to 5 (blue, green, yellow, orange, red),
// 6 is grey; anything else is the empty square's white.
QColor levelColor(int level);

} // namespace WTKViewArtwork
