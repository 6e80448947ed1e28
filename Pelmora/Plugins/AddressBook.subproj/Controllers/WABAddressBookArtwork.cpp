#include "WABAddressBookArtwork.h"

#include "WABMetalArtwork.h"

#include <QPainter>

namespace {

// A small office building in the bar buttons' glyph ink, 13 x 13 like the
// other glyphs of those buttons.
QImage buildingGlyph()
{
    QImage image(13, 13, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(58, 58, 58);
    p.setPen(QPen(ink, 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(2.5, 1.5, 8, 11));
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    for (const qreal y : {3.5, 6.0})
        for (const qreal x : {4.5, 7.5})
            p.drawRect(QRectF(x, y, 1.5, 1.5));
    p.drawRect(QRectF(5.5, 9.0, 2.0, 3.5)); // the door
    return image;
}

} // namespace

namespace WABAddressBookArtwork {

QImage image(const QString &name)
{
    if (name == QLatin1String("EnterpriseMetal")) {
        static const QImage building = buildingGlyph();
        return building;
    }
    if (name == QLatin1String("AddMetal") || name == QLatin1String("SmartMetal"))
        return WABMetalArtwork::image(name);
    return {};
}

} // namespace WABAddressBookArtwork
