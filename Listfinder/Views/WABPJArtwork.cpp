#include "WABPJArtwork.h"

#include <QPainter>
#include <QPolygonF>
#include <QPainterPath>

namespace WABPJArtwork {

namespace {

QImage canvas(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

} // namespace

QImage bookImage(qint64 kind, int size)
{
    QImage image = canvas(size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size / 32.0;
    p.scale(s, s);
    const QColor cover = kind == 0 ? QColor(245, 245, 240) : QColor(250, 204, 40);
    const QColor edge = kind == 0 ? QColor(120, 120, 120) : QColor(170, 120, 0);
    // Pages, then the cover with its spine.
    p.setPen(QPen(QColor(150, 150, 150), 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(7, 4, 21, 25), 2, 2);
    p.setPen(QPen(edge, 1.2));
    p.setBrush(cover);
    p.drawRoundedRect(QRectF(4, 2, 21, 26), 2, 2);
    p.setBrush(edge);
    p.drawRect(QRectF(4, 2, 3, 26));
    // A receiver on the cover.
    p.setPen(QPen(kind == 0 ? QColor(60, 60, 60) : QColor(90, 60, 0), 2.2, Qt::SolidLine, Qt::RoundCap));
    QPainterPath handset;
    handset.moveTo(11, 12);
    handset.quadTo(16, 8, 21, 12);
    p.setBrush(Qt::NoBrush);
    p.drawPath(handset);
    p.drawLine(QPointF(11, 12), QPointF(11, 14));
    p.drawLine(QPointF(21, 12), QPointF(21, 14));
    p.setPen(Qt::NoPen);
    p.setBrush(kind == 0 ? QColor(60, 60, 60) : QColor(90, 60, 0));
    p.drawRoundedRect(QRectF(12, 15, 8, 6), 1.5, 1.5);
    return image;
}

QImage flagImage(const QString &code, int size)
{
    QImage image = canvas(size);
    QPainter p(&image);
    const QString upper = code.toUpper();
    const size_t h = qHash(upper);
    const QColor top = QColor::fromHsv(int(h % 360), 200, 210);
    const QColor bottom = QColor::fromHsv(int((h / 360) % 360), 160, 120);
    const QRect field(0, size / 8, size, size * 3 / 4);
    p.fillRect(QRect(field.x(), field.y(), field.width(), field.height() / 2), top);
    p.fillRect(QRect(field.x(), field.y() + field.height() / 2, field.width(), field.height() - field.height() / 2),
               bottom);
    p.setPen(QColor(60, 60, 60));
    p.drawRect(field.adjusted(0, 0, -1, -1));
    QFont font;
    font.setPixelSize(qMax(6, size / 2));
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(field, Qt::AlignCenter, upper.left(2));
    return image;
}

QRect flagRectOnIcon() { return QRect(8, 24 - 16 + 2, 16, 16); }

QImage historyIcon(qint64 kind, const QString &countryCode)
{
    if (countryCode.isEmpty())
        return bookImage(kind, 32);
    QImage image = canvas(24);
    QPainter p(&image);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.drawImage(QRect(0, 0, 24, 24), bookImage(kind, 32));
    p.drawImage(flagRectOnIcon(), flagImage(countryCode, 16));
    return image;
}

QImage findImage(int size)
{
    QImage image = canvas(size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size / 16.0;
    p.scale(s, s);
    p.setPen(QPen(QColor(70, 70, 70), 1.8));
    p.setBrush(QColor(220, 235, 250));
    p.drawEllipse(QRectF(2, 2, 8.5, 8.5));
    p.setPen(QPen(QColor(70, 70, 70), 2.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(9.5, 9.5), QPointF(14, 14));
    return image;
}

QImage closeImage(bool selected, bool pressed, int size)
{
    // On a selected row the button turns white with a cross of the
    // selection's blue; a press darkens either.
    QImage image = canvas(size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    if (selected)
        p.setBrush(pressed ? QColor(200, 205, 215) : QColor(Qt::white));
    else
        p.setBrush(pressed ? QColor(90, 90, 90) : QColor(150, 150, 150));
    p.drawEllipse(QRectF(0, 0, size, size));
    p.setPen(QPen(selected ? QColor(56, 117, 215) : QColor(Qt::white), qMax(1.5, size / 7.0), Qt::SolidLine,
                  Qt::RoundCap));
    const qreal m = size * 0.3;
    p.drawLine(QPointF(m, m), QPointF(size - m, size - m));
    p.drawLine(QPointF(size - m, m), QPointF(m, size - m));
    return image;
}

QImage namedImage(const QString &name)
{
    if (name == QLatin1String("smallFind"))
        return findImage(16);
    if (name == QLatin1String("wp_yp16")) {
        // The source's picture: the white pages book in front of the yellow.
        QImage image = canvas(16);
        QPainter p(&image);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRect(4, 0, 12, 12), bookImage(1, 32));
        p.drawImage(QRect(0, 4, 12, 12), bookImage(0, 32));
        return image;
    }
    if (name == QLatin1String("Close_Search"))
        return closeImage(false, false);
    if (name == QLatin1String("Close_SearchSelected"))
        return closeImage(true, false);
    if (name == QLatin1String("Close_SearchDown"))
        return closeImage(false, true);
    if (name == QLatin1String("Close_SearchSelectedDown"))
        return closeImage(true, true);
    return {};
}

} // namespace WABPJArtwork
