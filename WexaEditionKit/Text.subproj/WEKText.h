#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QSizeF>
#include <QString>

class QPainter;

// Measuring and drawing text for every printed page of the kit.
//
// Text is laid out by QTextLayout without a paint device, so a page measures
// the same on screen, on a QPrinter and on a QPdfWriter: one point is one
// unit, fonts are sized in pixels (points) and hinting is off. Text wraps at
// word boundaries, and a word wider than the width is broken anywhere.
namespace WEKText {

// Paragraph alignment codes as the templates and labels give them.
enum Alignment { Left = 0, Right = 1, Center = 2, Justified = 3, Natural = 4 };

// The kit's stand-ins for the fonts pages ask for by name: "Helvetica",
// "Helvetica-Bold", "Arial" (all Liberation Sans) at a size in points.
QFont printFont(const QString &name, int size);
// The system font at a size (13 points when none is given) and its bold face.
QFont systemFont(int size = 13);
QFont boldSystemFont(int size = 13);
constexpr int systemFontSize = 13;

// The font as the kit lays it out (hinting off).
QFont layoutFont(const QFont &font);

// Height the text needs wrapped at the width; 0 for an empty text.
qreal heightForWidth(const QString &text, const QFont &font, qreal width);
// Size of the text on one line (explicit line breaks still break it).
QSizeF size(const QString &text, const QFont &font);
// The height of size(), without measuring the width.
qreal height(const QString &text, const QFont &font);

// Draws the text wrapped inside the rectangle, clipped by it, from its top.
void drawInRect(QPainter &painter, const QRectF &rect, const QString &text, const QFont &font,
                const QColor &color, int alignment = Left);

} // namespace WEKText
