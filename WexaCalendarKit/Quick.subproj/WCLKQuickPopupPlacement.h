#pragma once

#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSizeF>

// Where the day popup goes, in screen coordinates with y growing upward
// (the one place the popup's placement deals in them): its bottom 40 points
// below the clicked point, lowered so that its top stays 48 points below the
// top of the screen; to the right of the point, or to its left when it would
// leave the screen. The pointer's tip then lies on the point, 9 points below.
struct WCLKQuickPopupPlacement
{
    QPointF origin;    // bottom-left corner of the window
    int position = 0;  // 0 right of the point, 1 left of it
    qreal overflow = 0;
    QPointF trianglePoint; // in the popup view, y up
};

// `popup` is the window's size (pane width + 10, pane height); `point` the
// click in window coordinates; `windowOrigin` that window's origin on the
// screen; `screen` the screen's frame. All y-up.
WCLKQuickPopupPlacement WCLKPlaceQuickPopup(const QSizeF &popup, const QPointF &point, const QPointF &windowOrigin,
                                            const QRectF &screen);

// The frames of the plop that grows a placed popup from the pointer, y-up
// like the placement: a 24-point square at the pointer's side, then the
// frame enlarged by 7 points on each growing side, then the frame itself.
struct WCLKQuickPopupPlop
{
    QRectF start;
    QRectF enlarged;
    QRectF final;
};
WCLKQuickPopupPlop WCLKPlopFrames(const QSizeF &popup, const WCLKQuickPopupPlacement &placement);

// The placement and its frames in Qt's screen coordinates (y down, the
// desktop's origin): `point` in the client area of the window whose
// geometry is `window`, on the screen of geometry `screen`. The y-up
// coordinates of the placement count from that screen's bottom-left corner,
// wherever the screen lies on the desktop.
struct WCLKQuickPopupFrames
{
    WCLKQuickPopupPlacement placement;
    QRect frame; // the placed popup
    WCLKQuickPopupPlop plop; // y down too
};
WCLKQuickPopupFrames WCLKQuickPopupOnScreen(const QSizeF &popup, const QPoint &point, const QRect &window,
                                            const QRect &screen);
