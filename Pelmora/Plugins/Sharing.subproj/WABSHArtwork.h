#pragma once

#include <QImage>
#include <QRectF>

#include <functional>

class QPainter;

// Drawing shared by the sharing plug-ins' node images.
namespace WABSHArtwork {

// A transparent image of size by size painted antialiased by paint; all is
// the square of its pixel centres.
QImage paintedImage(int size, const std::function<void(QPainter &p, const QRectF &all)> &paint);
// A computer screen on its stand, filling r: the sign of a peer.
void drawScreen(QPainter &p, const QRectF &r);
// A screen with sign drawn on it in the rectangle given (the sign of one
// peer sharing its records), and two screens across each other (several).
void drawPeer(QPainter &p, const QRectF &all, const std::function<void(QPainter &p, const QRectF &r)> &sign, const QRectF &at);
void drawPeers(QPainter &p, int size);
// The status light of a sharing pane: green while on, grey while off.
QImage statusImage(bool on, int size);

} // namespace WABSHArtwork
