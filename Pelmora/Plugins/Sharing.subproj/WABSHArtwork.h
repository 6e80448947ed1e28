#pragma once

#include <QRectF>

class QPainter;

// Drawing shared by the sharing plug-ins' node images.
namespace WABSHArtwork {

// A computer screen on its stand, filling r: the sign of a peer.
void drawScreen(QPainter &p, const QRectF &r);

} // namespace WABSHArtwork
