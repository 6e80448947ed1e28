#pragma once

#include <QImage>
#include <QRectF>

class QPainter;

// Drawing shared by the sharing plug-ins' node images.
namespace WABSHArtwork {

// A computer screen on its stand, filling r: the sign of a peer.
void drawScreen(QPainter &p, const QRectF &r);
// The status light of a sharing pane: green while on, grey while off.
QImage statusImage(bool on, int size);

} // namespace WABSHArtwork
