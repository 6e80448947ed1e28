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


QImage WABBrowserArtwork::organizationImage()
{
    QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(150, 150, 150), 2));
    painter.setBrush(QColor(225, 225, 225));
    painter.drawRect(QRectF(12, 8, 24, 36));
    painter.setBrush(QColor(170, 170, 170));
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 2; ++column)
            painter.drawRect(QRectF(16 + column * 10, 12 + row * 8, 5, 4));
    return image;
}

QImage WABBrowserArtwork::projectImage()
{
    QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(70, 110, 160), 2));
    painter.setBrush(QColor(160, 195, 235));
    painter.drawRoundedRect(QRectF(6, 12, 36, 28), 3, 3);
    painter.drawRoundedRect(QRectF(6, 8, 16, 8), 2, 2);
    painter.setPen(QPen(Qt::white, 3));
    painter.drawPolyline(QPolygonF({QPointF(16, 26), QPointF(22, 32), QPointF(33, 20)}));
    return image;
}
