#include "WABBrowserArtwork.h"

#include <QPainter>
#include <QPainterPath>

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

QImage WABBrowserArtwork::showDetailsImage()
{
    QImage image(QSize(16, 17), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setPen(QColor(80, 80, 80));
    painter.drawRect(QRectF(1.5, 3.5, 13, 10));
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath arrow;
    arrow.moveTo(13, 5.5);
    arrow.lineTo(9, 8.5);
    arrow.lineTo(13, 11.5);
    arrow.closeSubpath();
    painter.fillPath(arrow, QColor(90, 90, 90));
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

const QImage &WABBrowserArtwork::dragProjectImage()
{
    static const QImage image = [] {
        QImage drawn(32, 32, QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::transparent);
        QPainter painter(&drawn);
        painter.setRenderHint(QPainter::Antialiasing);
        // The drop frame: a rounded dashed square around the folder.
        QPen frame(QColor(175, 175, 175), 1.5, Qt::DashLine);
        frame.setDashPattern({2, 2});
        painter.setPen(frame);
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(1.5, 1.5, 29, 29), 4, 4);
        // The folder: its tab, then its body, in the greys of the other
        // wells' examples.
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(160, 160, 160));
        painter.drawRoundedRect(QRectF(6, 7, 9, 5), 1.5, 1.5);
        painter.drawRoundedRect(QRectF(6, 9.5, 20, 15), 2, 2);
        painter.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPolyline(QPolygonF({QPointF(11, 17), QPointF(14.5, 20.5), QPointF(21, 14)}));
        return drawn;
    }();
    return image;
}
