#include "WABBrowserArtwork.h"

#include <QPainter>

// The gear of the actions pop-up, drawn at the bar's button size.
QImage WABBrowserArtwork::actionsImage(bool pressed)
{
    QImage image(QSize(22, 16), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(pressed ? QColor(30, 30, 30) : QColor(70, 70, 70));
    const QPointF centre(8, 8);
    painter.translate(centre);
    for (int i = 0; i < 8; ++i) {
        painter.drawRect(QRectF(-1.2, -6.5, 2.4, 3));
        painter.rotate(45);
    }
    painter.resetTransform();
    painter.drawEllipse(centre, 4.6, 4.6);
    painter.setBrush(Qt::white);
    painter.drawEllipse(centre, 1.8, 1.8);
    painter.setBrush(pressed ? QColor(30, 30, 30) : QColor(70, 70, 70));
    painter.drawPolygon(QPolygonF({QPointF(16, 7), QPointF(21, 7), QPointF(18.5, 10)}));
    return image;
}

// The two-pane glyph of the details toggle.
QImage WABBrowserArtwork::hideDetailsImage()
{
    QImage image(QSize(16, 17), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setPen(QColor(80, 80, 80));
    painter.drawRect(QRectF(1.5, 3.5, 13, 10));
    painter.fillRect(QRectF(9, 4, 5, 9), QColor(150, 150, 150));
    return image;
}

