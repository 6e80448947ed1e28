#include "WABRDVArtwork.h"

#include "WABListDisplay.h"
#include "WABSHArtwork.h"

#include <QPainter>

namespace {

// A head and shoulders: the contacts' sign.
void drawPerson(QPainter &p, const QRectF &r, const QColor &color)
{
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    const qreal head = r.width() * 0.42;
    p.drawEllipse(QRectF(r.center().x() - head / 2, r.top(), head, head));
    p.drawChord(QRectF(r.left() + r.width() * 0.1, r.top() + r.height() * 0.5, r.width() * 0.8, r.height()), 0, 180 * 16);
}

} // namespace

QImage WABRDVArtwork::image(Image which, int size)
{
    return WABSHArtwork::paintedImage(size, [which, size](QPainter &p, const QRectF &all) {
        switch (which) {
        case All16RDV:
            WABSHArtwork::drawPeer(p, all, [](QPainter &on, const QRectF &r) { drawPerson(on, r, QColor(40, 100, 170)); },
                QRectF(size * 0.3, size * 0.12, size * 0.4, size * 0.4));
            break;
        case Group16RDV:
            // Two people, one behind the other.
            drawPerson(p, QRectF(all.width() * 0.3, all.height() * 0.05, all.width() * 0.65, all.height() * 0.7), QColor(120, 150, 190));
            drawPerson(p, QRectF(all.width() * 0.05, all.height() * 0.25, all.width() * 0.7, all.height() * 0.75), QColor(40, 100, 170));
            break;
        }
    });
}

QImage WABRDVArtwork::contactTypeImage(bool company, const QColor &label)
{
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    if (company) {
        // A building with its windows.
        p.setPen(QPen(QColor(70, 70, 70), 1));
        p.setBrush(QColor(200, 200, 205));
        p.drawRect(QRectF(2.5, 4.5, 9, 11));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(70, 110, 160));
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 2; ++column)
                p.drawRect(QRectF(4 + column * 4, 6 + row * 3, 2, 2));
    } else {
        drawPerson(p, QRectF(1, 2, 12, 13), QColor(90, 90, 90));
    }
    p.end();
    if (!label.isValid())
        return image;
    // Opaque, whatever the colour's own alpha: a dot is read, not blended.
    QColor solid = label;
    solid.setAlpha(255);
    return WABListDisplay::dotOnImage(image, solid, labelDotRect());
}

QImage WABRDVArtwork::labelOnGroup(const QColor &color, const QImage &image)
{
    if (!color.isValid())
        return image;
    return WABListDisplay::dotOnImage(image, color, labelDotRect(), 0.7);
}

QImage WABRDVArtwork::categoryDot(const QColor &color)
{
    QImage image(12, 12, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(color);
    p.setPen(color.darker(130));
    p.drawEllipse(QRectF(1.5, 1.5, 9, 9));
    return image;
}
