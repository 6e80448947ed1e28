#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>

class QPainter;

// What the source lists of the modules draw alike: the pictures of the
// contacts module's outlines by name and where a row's action button
// (the offline mark) sits. Kept with the contact views: the names tab's
// enterprise groups show the outline's enterprise-group picture too.
namespace WABSourceListDelegate {

// The rectangle of the offline mark (the row's action button) in a row.
QRect actionRect(const QRect &row);
// Draws one of the outline icons by name into a square.
void drawIcon(QPainter *painter, const QRectF &rect, const QString &name, const QColor &categoryColor);
// The same icon as a 16 by 16 picture with the category's dot (none for an
// invalid colour); null for an empty name.
QImage iconImage(const QString &name, const QColor &categoryColor);

} // namespace WABSourceListDelegate
