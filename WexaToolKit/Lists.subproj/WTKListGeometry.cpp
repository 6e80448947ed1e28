#include "WTKListGeometry.h"

#include "WTKImageTextCell.h"

#include <QKeyEvent>

#include <cmath>

QList<QList<QRectF>> WTKStripeRects(const WTKStripeGeometry &g, const QRectF &clip, int colorCount)
{
    QList<QList<QRectF>> rects(qMax(colorCount, 0));
    if (colorCount <= 0 || g.step <= 0 || clip.isEmpty())
        return rects;
    const QRectF last = g.rowCount > 0 ? g.rowRect(g.rowCount - 1) : QRectF();
    auto rectOf = [&](int row) -> QRectF {
        if (row < g.rowCount)
            return g.rowRect(row);
        if (g.rowCount == 0)
            return QRectF(0, g.top + row * g.step, g.width, g.step);
        return QRectF(last.x(), last.bottom() + (row - g.rowCount) * g.step, g.width, g.step);
    };
    // The first row that meets the clip rectangle.
    int first = 0;
    if (g.rowCount > 0 && clip.top() > last.bottom())
        first = g.rowCount + int(std::floor((clip.top() - last.bottom()) / g.step));
    else if (g.rowCount == 0)
        first = qMax(0, int(std::floor((clip.top() - g.top) / g.step)));
    else
        while (first < g.rowCount - 1 && g.rowRect(first).bottom() <= clip.top())
            ++first;
    for (int row = first;; ++row) {
        const QRectF rect = rectOf(row);
        if (rect.top() >= clip.bottom())
            break;
        const QRectF part = rect.intersected(clip);
        if (!part.isEmpty())
            rects[row % colorCount].append(part);
    }
    return rects;
}

QRectF WTKRowColorRect(const QRectF &row, WTKListKind kind)
{
    if (kind == WTKListKind::Table)
        return QRectF(row.x() + 2, row.y(), row.width() - 4, row.height() - 1);
    return QRectF(row.x() + 1, row.y(), row.width() - 2, row.height() - 1);
}

qreal WTKRowColorRadius(const QRectF &colorRect, WTKListKind kind)
{
    if (colorRect.height() > 22)
        return kind == WTKListKind::Table ? 8 : 6;
    return 4;
}

WTKPulseShape WTKPulseRect(const QRectF &row, int pulseMode, WTKListKind kind)
{
    const QRectF r(row.x(), row.y() + 1, row.width(), row.height() - 2);
    if (pulseMode == 1) {
        if (kind == WTKListKind::Table)
            return {QRectF(row.x() + 1, row.y() + 2, row.width() - 2, row.height() - 6), 8};
        return {r.adjusted(1, 0, -1, 0), 4};
    }
    if (pulseMode == 0)
        return {r, 8};
    return {};
}

double WTKPulseIntensity(double clock)
{
    const double c = std::cos(3.14159 * clock);
    return c * c;
}

QRect WTKProgressSquareRect(const QRect &cell)
{
    const int side = int(WTKImageTextCell::progressCellSizeFromSize(cell.height()));
    return QRect(cell.right() + 1 - side, cell.y(), side, cell.height());
}

WTKListKey WTKListKeyForEvent(const QKeyEvent *event)
{
    if (!event)
        return WTKListKey::Other;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return WTKListKey::Return;
    case Qt::Key_Space:
        return WTKListKey::Space;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        return WTKListKey::Delete;
    default:
        return WTKListKey::Other;
    }
}

QList<int> WTKSizeColumnsToFit(const QList<int> &widths, int width)
{
    QList<int> result = widths;
    qint64 total = 0;
    int lastShown = -1;
    for (int i = 0; i < widths.size(); ++i) {
        if (widths[i] > 0) {
            total += widths[i];
            lastShown = i;
        }
    }
    if (total <= 0 || width <= 0)
        return result;
    int used = 0;
    for (int i = 0; i < widths.size(); ++i) {
        if (widths[i] <= 0)
            continue;
        if (i == lastShown) {
            result[i] = qMax(1, width - used);
        } else {
            result[i] = qMax(1, int(qint64(widths[i]) * width / total));
            used += result[i];
        }
    }
    return result;
}
