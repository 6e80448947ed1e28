#include "WABKEditionTabArtwork.h"

#include "WFKImageAdditions.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>

QImage wabkEditionTabImage(const QString &name, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 32.0, size / 32.0);
    if (name == QLatin1String("dates")) {
        p.setPen(QPen(QColor(0x70, 0x70, 0x70), 1));
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(4.5, 6.5, 23, 22), 3, 3);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xd0, 0x30, 0x2a));
        p.drawRoundedRect(QRectF(5, 7, 22, 7), 2, 2);
        p.setPen(QColor(0x33, 0x33, 0x33));
        QFont f = p.font();
        f.setPixelSize(11);
        f.setBold(true);
        p.setFont(f);
        p.drawText(QRectF(5, 14, 22, 14), Qt::AlignCenter, QStringLiteral("31"));
    } else if (name == QLatin1String("urls")) {
        p.setPen(QPen(QColor(0x1f, 0x5f, 0xa8), 1.5));
        p.setBrush(QColor(0xd8, 0xe8, 0xfa));
        p.drawEllipse(QPointF(16, 16), 12, 12);
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(16, 16), 5, 12);
        p.drawLine(QPointF(4, 16), QPointF(28, 16));
        p.drawLine(QPointF(6, 10), QPointF(26, 10));
        p.drawLine(QPointF(6, 22), QPointF(26, 22));
    } else if (name == QLatin1String("chat")) {
        QPainterPath bubble;
        bubble.addRoundedRect(QRectF(3.5, 5.5, 25, 16), 7, 7);
        QPainterPath tail;
        tail.moveTo(9, 20);
        tail.lineTo(7, 27);
        tail.lineTo(15, 21);
        tail.closeSubpath();
        p.setPen(QPen(QColor(0x3a, 0x8a, 0x3a), 1.2));
        p.setBrush(QColor(0xc8, 0xf0, 0xc0));
        p.drawPath(bubble.united(tail));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x3a, 0x8a, 0x3a));
        for (int i = 0; i < 3; ++i)
            p.drawEllipse(QPointF(10 + i * 6, 13.5), 1.6, 1.6);
    } else if (name == QLatin1String("custom")) {
        // A luggage tag.
        QPainterPath tag;
        tag.moveTo(4, 16);
        tag.lineTo(11, 8);
        tag.lineTo(28, 8);
        tag.lineTo(28, 24);
        tag.lineTo(11, 24);
        tag.closeSubpath();
        p.setPen(QPen(QColor(0x9a, 0x6a, 0x1a), 1.2));
        p.setBrush(QColor(0xf6, 0xd9, 0x8a));
        p.drawPath(tag);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(11, 16), 2, 2);
        p.drawLine(QPointF(16, 13), QPointF(25, 13));
        p.drawLine(QPointF(16, 19), QPointF(23, 19));
    } else if (name == QLatin1String("groups")) {
        p.setPen(QPen(QColor(0x55, 0x55, 0x66), 1));
        p.setBrush(QColor(0xb8, 0xc4, 0xd6));
        p.drawRect(QRectF(7.5, 5.5, 17, 23));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x40, 0x58, 0x80));
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 3; ++c)
                p.drawRect(QRectF(10 + c * 5, 8 + r * 5, 3, 3));
    } else if (name == QLatin1String("card")) {
        // A contact card: a white card with a face and two lines of text.
        p.setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
        p.setBrush(QColor(0xfc, 0xfc, 0xf8));
        p.drawRoundedRect(QRectF(1.5, 5.5, 29, 21), 2.5, 2.5);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x8a, 0x9c, 0xb8));
        p.drawEllipse(QPointF(9.5, 13), 3.2, 3.2);
        p.drawChord(QRectF(4, 15.5, 11, 10), 0, 180 * 16);
        p.setBrush(QColor(0x9a, 0x9a, 0x9a));
        p.drawRect(QRectF(17, 11, 10, 1.6));
        p.drawRect(QRectF(17, 15, 8, 1.6));
        p.drawRect(QRectF(17, 19, 9, 1.6));
    } else if (name == QLatin1String("person")) {
        // Someone without a picture: a grey head and shoulders.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xe4, 0xe7, 0xec));
        p.drawRoundedRect(QRectF(1, 1, 30, 30), 4, 4);
        p.setBrush(QColor(0x8d, 0x95, 0xa3));
        p.drawEllipse(QPointF(16, 12), 6, 6.5);
        p.drawChord(QRectF(5, 19, 22, 20), 0, 180 * 16);
    } else {
        return {};
    }
    return image;
}

QImage wabkContactMenuImage(const QByteArray &imageData)
{
    constexpr int kSide = 24;
    QImage picture;
    if (!imageData.isEmpty()) {
        QBuffer buffer;
        buffer.setData(imageData);
        QImageReader reader(&buffer);
        // A stored picture is small; a huge one is not decoded for a menu item.
        const QSize size = reader.size();
        if (size.isValid() && qint64(size.width()) * size.height() <= 4096LL * 4096LL)
            picture = reader.read();
    }
    if (picture.isNull())
        return wabkEditionTabImage(QStringLiteral("person"), kSide);
    return WFKImageAdditions::resizeImageWithSize(picture, QSizeF(kSide, kSide));
}

QIcon wabkEditionTabIcon(const QString &name)
{
    const QImage image = wabkEditionTabImage(name);
    return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}
