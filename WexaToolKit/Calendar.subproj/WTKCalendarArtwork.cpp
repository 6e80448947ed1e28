#include "WTKCalendarArtwork.h"

#include "WFKColorAdditions.h"

#include <QPainter>
#include <QToolButton>

namespace WTKCalendarArtwork {

QColor mailLikeBackground()
{
    return WFKColorAdditions::mailLikeBackgroundColor();
}

QColor mailInactiveBackground()
{
    return WFKColorAdditions::mailInactiveLikeBackgroundColor();
}

void drawLeopardGridLines(QPainter &painter, const QRectF &bounds, const QSize &cell, const QSize &spacing)
{
    const int pitchX = cell.width() + spacing.width();
    const int pitchY = cell.height() + spacing.height();
    const qreal W = bounds.width(), H = bounds.height();
    const QColor light = QColor::fromRgbF(0.9f, 0.92f, 0.94f, 0.9f);
    const QColor dark = QColor::fromRgbF(0.663f, 0.729f, 0.8f);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    // The light lines first: one below each row boundary and a light inner
    // frame along the top and left edges.
    for (int j = 1; j <= 6; ++j) {
        painter.fillRect(QRectF(0, j * pitchY, W, 1), light);
        painter.fillRect(QRectF(j * pitchX, 1, 1, H), light);
    }
    painter.fillRect(QRectF(0, 1, W, 1), light);
    painter.fillRect(QRectF(1, 1, 1, H), light);
    // Then the blue-grey lines on the boundaries and all round the grid.
    for (int j = 1; j <= 6; ++j) {
        painter.fillRect(QRectF(0, j * pitchY - 1, W, 1), dark);
        painter.fillRect(QRectF(j * pitchX - 1, 0, 1, H), dark);
    }
    painter.fillRect(QRectF(0, 0, W, 1), dark);
    painter.fillRect(QRectF(0, H - 1, W, 1), dark);
    painter.fillRect(QRectF(0, 0, 1, H), dark);
    painter.fillRect(QRectF(W - 1, 0, 1, H), dark);
    painter.restore();
}

QPainterPath monthShape(const QRectF &bounds, qint64 location, qint64 length, int pitchX, int pitchY, int cellHeight)
{
    const qreal W = bounds.width();
    const qint64 end = location + length; // one past the last day
    const qint64 lastRow = (end - 1) / 7;
    const qint64 lastColumn = (end - 1) % 7;
    const qreal radius = 6;
    // Each part reaches half a row into its neighbour, so the union has no
    // notches where two parts meet; only the outer corners stay round.
    QPainterPath shape;
    shape.setFillRule(Qt::WindingFill);
    const qreal firstBottom = lastRow == 0 ? cellHeight : pitchY + cellHeight / 2.0;
    QPainterPath first;
    first.addRoundedRect(QRectF(location * pitchX, 0, W - location * pitchX, firstBottom), radius, radius);
    shape = shape.united(first);
    if (lastRow >= 2) {
        QPainterPath middle;
        middle.addRoundedRect(QRectF(0, pitchY, W, (lastRow - 1) * pitchY - (pitchY - cellHeight)), radius, radius);
        shape = shape.united(middle);
    }
    if (lastRow >= 1) {
        const qreal top = lastRow * pitchY - cellHeight / 2.0;
        QPainterPath last;
        last.addRoundedRect(QRectF(0, top, (lastColumn + 1) * pitchX - 1, lastRow * pitchY + cellHeight - top),
                            radius, radius);
        shape = shape.united(last);
    }
    // The concave corners where the first row starts after the left edge and
    // where the last row stops before the right edge are rounded too: the
    // corner's square without the disc of radius 6 beside it.
    const auto fillet = [&](const QPointF &corner, qreal dx, qreal dy) {
        const QRectF square = QRectF(corner, corner + QPointF(dx * radius, dy * radius)).normalized();
        QPainterPath disc;
        disc.addEllipse(corner + QPointF(dx * radius, dy * radius), radius, radius);
        QPainterPath piece;
        piece.addRect(square);
        shape = shape.united(piece.subtracted(disc));
    };
    if (lastRow >= 2 && location > 0)
        fillet(QPointF(location * pitchX, pitchY), -1, -1);
    if (lastRow >= 2 && lastColumn < 6)
        fillet(QPointF((lastColumn + 1) * pitchX - 1, lastRow * pitchY - (pitchY - cellHeight)), 1, 1);
    return shape;
}

QPainterPath leopardMonthRows(const QRectF &bounds, qint64 location, qint64 length, int pitchX, int pitchY,
                              int cellHeight)
{
    const qreal W = bounds.width();
    const qint64 end = location + length;
    const qint64 lastRow = (end - 1) / 7;
    const qint64 lastColumn = (end - 1) % 7;
    QPainterPath rows;
    rows.setFillRule(Qt::WindingFill);
    // The first row from day 1 to the right edge, the full rows, and the
    // last row from the left edge to the last day, each a plain block.
    rows.addRect(QRectF(location * pitchX, 1, W - location * pitchX, cellHeight));
    for (qint64 row = 1; row < lastRow; ++row)
        rows.addRect(QRectF(1, row * pitchY, W, cellHeight));
    if (lastRow >= 1)
        rows.addRect(QRectF(1, lastRow * pitchY, (lastColumn + 1) * pitchX, cellHeight + 1));
    return rows.simplified();
}

void drawLeopardOutline(QPainter &painter, const QRectF &bounds, const QSize &cell, const QSize &spacing,
                        const std::array<bool, 42> &selected, bool active, bool softSides, qreal lightAlpha)
{
    constexpr int rows = 6, columns = 7;
    const QColor outline = active ? QColor::fromRgbF(0.337f, 0.356f, 0.565f) : QColor::fromRgbF(2 / 3.f, 2 / 3.f, 2 / 3.f);
    QColor half = outline;
    half.setAlphaF(0.5f);
    const QColor light = QColor::fromRgbF(0.9, 0.92, 0.94, lightAlpha);
    const qreal pitchX = cell.width() + spacing.width();
    const qreal pitchY = cell.height() + spacing.height();
    const qreal bottom = bounds.height() - 1;
    const auto isSelected = [&](int row, int column) {
        return row >= 0 && row < rows && column >= 0 && column < columns && selected[row * columns + column];
    };
    // Lines run over the gaps around a cell, clamped to the bounds.
    const auto top = [&](int row) { return std::max<qreal>(0, row * pitchY - 1); };
    const auto under = [&](int row) { return std::min<qreal>(bottom, row * pitchY + cell.height()); };
    const auto left = [&](int column) { return std::max<qreal>(0, column * pitchX - 1); };
    const auto right = [&](int column) { return std::min<qreal>(bounds.width() - 1, column * pitchX + cell.width()); };

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            if (!isSelected(row, column))
                continue;
            const qreal x0 = left(column), x1 = right(column), y0 = top(row), y1 = under(row);
            painter.fillRect(QRectF(x0, y0, x1 - x0 + 1, 1), outline);
            painter.fillRect(QRectF(x0, y1, x1 - x0 + 1, 1), outline);
            if (row == rows - 1)
                painter.fillRect(QRectF(x0, bottom, x1 - x0 + 1, 1), outline);
            const qreal height = y1 - y0 + 1;
            const bool inner = isSelected(row, column - 1);
            painter.fillRect(QRectF(x0, y0, 1, height), inner || softSides ? half : outline);
            painter.fillRect(QRectF(x0 + 1, y0 + 1, 1, height - 2), light);
            if (!isSelected(row, column + 1))
                painter.fillRect(QRectF(x1, y0, 1, height), softSides ? half : outline);
        }
    }
    painter.restore();
}

void fillSelectionBlock(QPainter &painter, const QPainterPath &shape, bool active)
{
    const QRectF box = shape.boundingRect();
    QLinearGradient gradient(box.topLeft(), box.bottomLeft());
    if (active) {
        gradient.setColorAt(0, QColor(107, 153, 214));
        gradient.setColorAt(1, QColor(58, 108, 189));
    } else {
        gradient.setColorAt(0, QColor(170, 182, 199));
        gradient.setColorAt(1, QColor(138, 152, 172));
    }
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawPath(shape);
    painter.restore();
}

void fillLeopardToday(QPainter &painter, const QRectF &cell, bool active, bool selected)
{
    QLinearGradient gradient(cell.topLeft(), cell.bottomLeft());
    if (!active) {
        gradient.setColorAt(0, QColor(150, 150, 150));
        gradient.setColorAt(1, QColor(120, 120, 120));
    } else if (selected) {
        gradient.setColorAt(0, QColor(40, 76, 150));
        gradient.setColorAt(1, QColor(20, 50, 115));
    } else {
        gradient.setColorAt(0, QColor(86, 100, 130));
        gradient.setColorAt(1, QColor(60, 72, 100));
    }
    painter.fillRect(cell, gradient);
}

void drawArrow(QPainter &painter, const QRectF &rect, Arrow arrow, const QColor &color)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    const qreal h = std::min<qreal>(rect.height(), 9);
    const qreal w = h * 0.6;
    const QPointF c = rect.center();
    const bool left = arrow == Arrow::Left || arrow == Arrow::DoubleLeft;
    const bool twice = arrow == Arrow::DoubleLeft || arrow == Arrow::DoubleRight;
    const auto one = [&](qreal x) {
        const qreal tip = left ? x - w / 2 : x + w / 2;
        const qreal back = left ? x + w / 2 : x - w / 2;
        painter.drawPolygon(QPolygonF{QPointF(tip, c.y()), QPointF(back, c.y() - h / 2), QPointF(back, c.y() + h / 2)});
    };
    if (twice) {
        one(c.x() - w / 2);
        one(c.x() + w / 2);
    } else {
        one(c.x());
    }
    painter.restore();
}

QToolButton *arrowButton(QWidget *parent, Arrow arrow, const QColor &color, const QSize &size)
{
    auto *button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRepeat(true);
    button->setStyleSheet(QStringLiteral("QToolButton { border: none; padding: 0px; background: transparent; }"));
    QIcon icon;
    for (const auto &[mode, ink] : {std::pair{QIcon::Normal, color}, std::pair{QIcon::Disabled, QColor(170, 178, 190)}}) {
        QPixmap pixmap(size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        drawArrow(p, QRectF(QPointF(0, 0), QSizeF(size)), arrow, ink);
        p.end();
        icon.addPixmap(pixmap, mode);
    }
    button->setIcon(icon);
    button->setIconSize(size);
    return button;
}

} // namespace WTKCalendarArtwork
