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

// The address book's own picture, 32 x 32: an open card book with a
// person's head and shoulders on its page, what the group sheets show beside
// their titles.
QImage addressBookPicture()
{
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The cover, then the page lying on it.
    p.setPen(QPen(QColor(70, 52, 30), 1));
    p.setBrush(QColor(150, 108, 60));
    p.drawRoundedRect(QRectF(3.5, 2.5, 25, 27), 2.5, 2.5);
    p.setPen(QPen(QColor(150, 150, 150), 1));
    p.setBrush(QColor(250, 248, 240));
    p.drawRoundedRect(QRectF(7.5, 4.5, 19, 23), 1.5, 1.5);
    // The rings of the spine.
    p.setPen(QPen(QColor(90, 90, 90), 1.4));
    for (const qreal y : {8.0, 13.0, 18.0, 23.0})
        p.drawLine(QPointF(5.0, y), QPointF(9.5, y));
    // The person.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(80, 110, 160));
    p.drawEllipse(QRectF(13.5, 8.0, 8, 8));
    p.drawRoundedRect(QRectF(11.5, 17.5, 12, 7), 3.5, 3.5);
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
    if (name == QLatin1String("AddressBook")) {
        static const QImage book = addressBookPicture();
        return book;
    }
    if (name == QLatin1String("AddMetal") || name == QLatin1String("SmartMetal"))
        return WABMetalArtwork::image(name);
    return {};
}

} // namespace WABAddressBookArtwork
