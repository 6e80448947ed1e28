#include "platform/ui/Painting.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>

namespace platform {

QColor grayColor(qreal level, qreal alpha)
{
    return QColor::fromRgbF(float(level), float(level), float(level), float(alpha));
}

QColor namedGray()
{
    return grayColor(0.5);
}

QColor namedLightGray()
{
    return grayColor(2.0 / 3.0);
}

QColor namedDarkGray()
{
    return grayColor(1.0 / 3.0);
}

QColor rgb255(int r, int g, int b)
{
    return QColor(r, g, b);
}

void fillVerticalGradient(QPainter &painter, const QRectF &rect, const QColor &start, const QColor &end)
{
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0.0, start);
    gradient.setColorAt(1.0, end);
    painter.fillRect(rect, gradient);
}

void fillVerticalGradient(QPainter &painter, const QPainterPath &path, const QColor &start, const QColor &end)
{
    const QRectF bounds = path.boundingRect();
    QLinearGradient gradient(bounds.topLeft(), bounds.bottomLeft());
    gradient.setColorAt(0.0, start);
    gradient.setColorAt(1.0, end);
    painter.fillPath(path, gradient);
}

QString truncatedText(const QString &text, const QFontMetricsF &metrics, qreal width, Truncation where)
{
    const Qt::TextElideMode mode = where == Truncation::Head ? Qt::ElideLeft
                                   : where == Truncation::Middle ? Qt::ElideMiddle
                                                                 : Qt::ElideRight;
    return metrics.elidedText(text, mode, qMax<qreal>(0.0, width));
}

void frameRect(QPainter &painter, const QRectF &rect, const QColor &color)
{
    const qreal x = rect.x(), y = rect.y(), w = rect.width(), h = rect.height();
    if (w <= 0 || h <= 0)
        return;
    const qreal side = std::min<qreal>(1, w), band = std::min<qreal>(1, h);
    painter.fillRect(QRectF(x, y, w, band), color);
    painter.fillRect(QRectF(x, y + h - band, w, band), color);
    painter.fillRect(QRectF(x, y, side, h), color);
    painter.fillRect(QRectF(x + w - side, y, side, h), color);
}

void drawEmbossedText(QPainter &painter, const QRectF &rect, const QString &text, const QFont &font,
                      int alignment, const QColor &textColor, const QColor &shadowColor, qreal shadowOffset)
{
    if (text.isEmpty())
        return;
    painter.save();
    painter.setFont(font);
    const QString shown = truncatedText(text, QFontMetricsF(font), rect.width(), Truncation::Tail);
    painter.setPen(shadowColor);
    painter.drawText(rect.translated(0, shadowOffset), alignment, shown);
    painter.setPen(textColor);
    painter.drawText(rect, alignment, shown);
    painter.restore();
}

void drawTriangle(QPainter &painter, const QRectF &rect, ArrowDirection direction, const QColor &color)
{
    QPolygonF triangle;
    switch (direction) {
    case ArrowDirection::Right:
        triangle << rect.topLeft() << QPointF(rect.right(), rect.center().y()) << rect.bottomLeft();
        break;
    case ArrowDirection::Left:
        triangle << rect.topRight() << QPointF(rect.left(), rect.center().y()) << rect.bottomRight();
        break;
    case ArrowDirection::Down:
        triangle << rect.topLeft() << rect.topRight() << QPointF(rect.center().x(), rect.bottom());
        break;
    case ArrowDirection::Up:
        triangle << rect.bottomLeft() << rect.bottomRight() << QPointF(rect.center().x(), rect.top());
        break;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawPolygon(triangle);
    painter.restore();
}

} // namespace platform
