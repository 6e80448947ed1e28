#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>

class QPainter;

// Drawing helpers shared by the background views, the star view and the
// sliders.
//
// Their geometry is laid out with y growing upward from the bottom edge of
// the frame (a point at y = 0 sits on the frame's bottom line); wtkFlipRect
// turns such a rectangle into the widget's y-down coordinates.

// The rectangle r, laid out upward (its y is frame.y() plus its distance
// above the frame's bottom edge), in the y-down coordinates of the frame.
// The flip is its own inverse.
QRectF wtkFlipRect(const QRectF &r, const QRectF &frame);

// A grey of g/255, opaque.
QColor wtkGrey(int g);
// The platform's named greys (platform::namedLightGray() and its
// siblings): light gray 2/3, gray 1/2, dark gray 1/3.
QColor wtkLightGrayColor();
QColor wtkGrayColor();
QColor wtkDarkGrayColor();

// Fills rect (y-down) with a vertical gradient: bottomColor on the bottom
// edge, topColor on the top edge. Drawn source-over.
void wtkFillVerticalGradient(QPainter &painter, const QRectF &rect, const QColor &bottomColor,
                             const QColor &topColor);

// The eight pictures of the text-field frame: 10 x 10 corners and edges
// stretched along the sides.
struct WTKFieldImages {
    QImage bottom, top, left, right;
    QImage leftBottomCorner, rightBottomCorner, leftTopCorner, rightTopCorner;

    // The toolkit's field pictures ("FieldBottom.tiff", …), loaded once.
    static const WTKFieldImages &shared();
};

// Where the frame's pieces go.
enum class WTKFieldLayout {
    // Corners, a white middle (10, 0, w - 20, h), then the stretched edges:
    // the border view's image-framed field and the star view's frame.
    Field,
    // White over the whole frame first, then corners and edges.
    Bar,
    // As Bar, laid out for a cell 20 points high whatever its height: the
    // top corners and edge sit 10 points above the bottom, the side edges
    // start at 9.
    StarBar,
};

// Draws the field frame into frame (y-down) at the given opacity.
void wtkDrawFieldFrame(QPainter &painter, const QRectF &frame, WTKFieldLayout layout, qreal opacity = 1.0,
                       const WTKFieldImages &images = WTKFieldImages::shared());
