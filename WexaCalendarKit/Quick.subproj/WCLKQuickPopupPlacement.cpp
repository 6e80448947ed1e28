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
