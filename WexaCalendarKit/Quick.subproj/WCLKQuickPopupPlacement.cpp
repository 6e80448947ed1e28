#include "WCLKQuickPopupPlacement.h"

WCLKQuickPopupPlacement WCLKPlaceQuickPopup(const QSizeF &popup, const QPointF &q, const QPointF &window,
                                            const QRectF &screen)
{
    WCLKQuickPopupPlacement placement;
    const qreal w = popup.width(), h = popup.height();
    const qreal top = h + (window.y() - 40) + (q.y() - screen.y());
    placement.overflow = top > screen.height() - 48 ? top - (screen.height() - 48) : 0;
    const qreal y = window.y() + q.y() - 40 - placement.overflow;
    if (w + window.x() + q.x() > screen.width()) {
        placement.origin = QPointF(window.x() + q.x() - w, y);
        placement.position = 1;
    } else {
        placement.origin = QPointF(window.x() + q.x(), y);
        placement.position = 0;
    }
    placement.trianglePoint = QPointF(0, 37 + placement.overflow);
    return placement;
}

WCLKQuickPopupPlop WCLKPlopFrames(const QSizeF &popup, const WCLKQuickPopupPlacement &placement)
{
    const QRectF frame(placement.origin, popup);
    const bool left = placement.position == 1;
    WCLKQuickPopupPlop plop;
    plop.final = frame;
    plop.start = QRectF(left ? frame.x() + frame.width() - 24 : frame.x() - 10, frame.y() + 25 + placement.overflow, 24, 24);
    plop.enlarged = QRectF(left ? frame.x() - 7 : frame.x(), frame.y() - 7, frame.width() + 7, frame.height() + 14);
    return plop;
}

WCLKQuickPopupFrames WCLKQuickPopupOnScreen(const QSizeF &popup, const QPoint &point, const QRect &window,
                                            const QRect &screen)
{
    // Distances up from the screen's bottom edge, and back.
    const auto up = [&](qreal y) { return screen.y() + screen.height() - y; };
    const auto down = [&](const QRectF &r) {
        return QRectF(r.x() + screen.x(), up(r.y() + r.height()), r.width(), r.height()).toRect();
    };
    WCLKQuickPopupFrames frames;
    frames.placement = WCLKPlaceQuickPopup(popup, QPointF(point.x(), window.height() - point.y()),
                                           QPointF(window.x() - screen.x(), up(window.y() + window.height())),
                                           QRectF(0, 0, screen.width(), screen.height()));
    frames.frame = down(QRectF(frames.placement.origin, popup));
    const WCLKQuickPopupPlop plop = WCLKPlopFrames(popup, frames.placement);
    frames.plop = {down(plop.start), down(plop.enlarged), down(plop.final)};
    return frames;
}
