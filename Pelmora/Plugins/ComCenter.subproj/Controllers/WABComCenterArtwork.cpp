#include "WABComCenterArtwork.h"

#include <QPainter>
#include <QPainterPath>

namespace WABComCenterArtwork {

namespace {

QPixmap blank()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

} // namespace

void drawCategoryDot(QPainter &painter, const QRect &rect, const QColor &color)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color.darker(160), 0.8));
    painter.setBrush(color);
    painter.drawEllipse(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5));
    painter.restore();
}

void drawReadMark(QPainter &painter, const QRect &rect, WABComCenterReadState::State state)
{
    if (state == WABComCenterReadState::State::Read)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (state == WABComCenterReadState::State::Unread) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(kUnreadBlue);
        painter.drawEllipse(rect);
    } else {
        painter.setPen(QPen(QColor(0xc8, 0x20, 0x20), 1.6));
        painter.drawLine(rect.topLeft(), rect.bottomRight());
        painter.drawLine(rect.topRight(), rect.bottomLeft());
    }
    painter.restore();
}

void drawNoteMark(QPainter &painter, const QRect &rect)
{
    painter.save();
    painter.setPen(QPen(QColor(0x8a, 0x70, 0x10), 1));
    painter.setBrush(QColor(0xf6, 0xe2, 0x7a));
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    painter.drawLine(rect.left() + 2, rect.top() + 3, rect.right() - 2, rect.top() + 3);
    painter.drawLine(rect.left() + 2, rect.top() + 6, rect.right() - 2, rect.top() + 6);
    painter.restore();
}

void drawSearchMark(QPainter &painter, const QRect &rect, bool selected)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(selected ? Qt::white : QColor(0x80, 0x80, 0x80), 1.6));
    painter.setBrush(Qt::NoBrush);
    const QRectF lens(rect.left() + 1, rect.top() + 1, rect.width() * 0.6, rect.height() * 0.6);
    painter.drawEllipse(lens);
    painter.drawLine(lens.bottomRight() - QPointF(1, 1), QPointF(rect.right() - 1, rect.bottom() - 1));
    painter.restore();
}

namespace {

// The disc of the cell buttons (the painter saved and left antialiased,
// without pen): light on a selected row, grey otherwise.
QRectF drawButtonDisc(QPainter &painter, const QRect &rect, bool selected)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF disc = QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(selected ? QColor(255, 255, 255, 210) : QColor(0x8c, 0x8c, 0x8c));
    painter.drawEllipse(disc);
    return disc;
}

} // namespace

void drawActionButton(QPainter &painter, const QRect &rect, bool selected)
{
    const QRectF disc = drawButtonDisc(painter, rect, selected);
    QPainterPath arrow;
    const QPointF c = disc.center();
    const double r = disc.width() / 2;
    arrow.moveTo(c.x() - r * 0.35, c.y() - r * 0.45);
    arrow.lineTo(c.x() + r * 0.45, c.y());
    arrow.lineTo(c.x() - r * 0.35, c.y() + r * 0.45);
    arrow.closeSubpath();
    painter.setBrush(selected ? QColor(0x2a, 0x5c, 0xaa) : Qt::white);
    painter.drawPath(arrow);
    painter.restore();
}

void drawInfoButton(QPainter &painter, const QRect &rect, bool selected)
{
    const QRectF disc = drawButtonDisc(painter, rect, selected);
    const QColor mark = selected ? QColor(0x2a, 0x5c, 0xaa) : QColor(Qt::white);
    const QPointF c = disc.center();
    const double r = disc.width() / 2;
    painter.setBrush(mark);
    painter.drawEllipse(QPointF(c.x(), c.y() - r * 0.5), r * 0.14, r * 0.14);
    painter.drawRect(QRectF(c.x() - r * 0.12, c.y() - r * 0.2, r * 0.24, r * 0.72));
    painter.restore();
}

QPixmap alertIcon()
{
    QPixmap pixmap = blank();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x9a, 0x6a, 0x00), 1));
    p.setBrush(QColor(0xf5, 0xc2, 0x1b));
    p.drawPolygon(QPolygonF({QPointF(8, 1.5), QPointF(14.5, 14), QPointF(1.5, 14)}));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawRect(QRectF(7.25, 5, 1.5, 5));
    p.drawEllipse(QPointF(8, 12), 0.9, 0.9);
    return pixmap;
}

QPixmap paneSizeIcon(bool detailsShown)
{
    QPixmap pixmap(16, 17);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    const QRectF frame(1.5, 3.5, 13, 10);
    p.setPen(QColor(80, 80, 80));
    p.setBrush(QColor(250, 250, 250));
    p.drawRect(frame);
    const qreal paneWidth = detailsShown ? 6 : 2;
    p.fillRect(QRectF(frame.right() - 0.5 - paneWidth, frame.top() + 0.5, paneWidth, frame.height() - 1),
               QColor(150, 150, 150));
    return pixmap;
}

} // namespace WABComCenterArtwork
