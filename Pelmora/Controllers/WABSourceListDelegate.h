#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>

class QPainter;

// What the source lists of the modules draw alike: the pictures of the
// contacts module's outlines by name and the state mark at a row's right
// end (the progress arc while a source loads, else the offline mark).
namespace WABSourceListDelegate {

// The rectangle of the offline mark (the row's action button) in a row.
QRect actionRect(const QRect &row);
// Draws a row's state mark in its action rectangle: the progress arc
// while its source loads (it wins), else the offline mark. Answers the
// right edge left for the rest of the row.
int drawStateMark(QPainter *painter, const QRect &row, bool progress, bool offline, bool selected);
// Draws one of the outline icons by name into a square.
void drawIcon(QPainter *painter, const QRectF &rect, const QString &name, const QColor &categoryColor);
// The same icon as a 16 by 16 picture with the category's dot (none for an
// invalid colour); null for an empty name.
QImage iconImage(const QString &name, const QColor &categoryColor);

} // namespace WABSourceListDelegate
