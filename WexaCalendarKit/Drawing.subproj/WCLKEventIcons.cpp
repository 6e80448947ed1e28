#include "WCLKEventIcons.h"

#include <QHash>
#include <QList>
#include <QPainter>
#include <QPainterPath>

namespace WCLKEventIcons {

namespace {

constexpr int kTintCacheCapacity = 64;

QImage canvas(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// Every picture is drawn in black; tinting recolours it.
QImage draw(const QString &name)
{
    QImage image = canvas(10, 10);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.2));
    p.setBrush(Qt::NoBrush);
    if (name == QLatin1String("eventTentative")) {
        p.drawEllipse(QRectF(1, 1, 8, 8));
        p.drawText(QRectF(0, 0, 10, 10), Qt::AlignCenter, QStringLiteral("?"));
    } else if (name == QLatin1String("eventAccepted")) {
        p.drawPolyline(QPolygonF({QPointF(1.5, 5), QPointF(4, 8), QPointF(8.5, 1.5)}));
    } else if (name == QLatin1String("eventCancelled")) {
        p.drawLine(QPointF(2, 2), QPointF(8, 8));
        p.drawLine(QPointF(8, 2), QPointF(2, 8));
    } else if (name == QLatin1String("eventWithBirthday")) {
        p.setBrush(Qt::black);
        p.drawRect(QRectF(1.5, 5, 7, 4));
        p.drawLine(QPointF(5, 5), QPointF(5, 2.5));
        p.drawEllipse(QRectF(4.2, 0.5, 1.6, 1.8));
    } else if (name == QLatin1String("eventWithAttendees")) {
        p.setBrush(Qt::black);
        p.drawEllipse(QRectF(3, 0.8, 4, 4));
        p.drawChord(QRectF(1, 5.5, 8, 7), 0, 180 * 16);
    } else if (name == QLatin1String("eventWithAlarm")) {
        QPainterPath bell;
        bell.moveTo(1.5, 7.5);
        bell.cubicTo(3, 6.5, 2, 1.5, 5, 1.5);
        bell.cubicTo(8, 1.5, 7, 6.5, 8.5, 7.5);
        bell.closeSubpath();
        p.setBrush(Qt::black);
        p.drawPath(bell);
        p.drawEllipse(QRectF(4.2, 7.8, 1.6, 1.6));
    } else if (name == QLatin1String("recurrenceFlagH") || name == QLatin1String("recurDetachedFlagH")) {
        p.drawArc(QRectF(1.5, 1.5, 7, 7), 30 * 16, 300 * 16);
        p.setBrush(Qt::black);
        p.drawPolygon(QPolygonF({QPointF(6.5, 0.5), QPointF(9.5, 2.5), QPointF(6.5, 4.5)}));
        if (name == QLatin1String("recurDetachedFlagH"))
            p.drawLine(QPointF(1, 9), QPointF(9, 1));
    } else if (name == QLatin1String("eventWithAttachment")) {
        p.drawRoundedRect(QRectF(3, 1, 4, 8), 2, 2);
        p.drawLine(QPointF(5, 3), QPointF(5, 7));
    } else if (name == QLatin1String("eventWithNotes")) {
        p.drawRect(QRectF(1.5, 1, 7, 8));
        p.drawLine(QPointF(3, 3.5), QPointF(7, 3.5));
        p.drawLine(QPointF(3, 6), QPointF(7, 6));
    } else if (name == QLatin1String("eventWithLink")) {
        p.drawRoundedRect(QRectF(0.8, 3, 5, 4), 2, 2);
        p.drawRoundedRect(QRectF(4.2, 3, 5, 4), 2, 2);
    } else if (name == QLatin1String("whiteshade")) {
        p.end();
        QImage shade = canvas(1, 13);
        for (int y = 0; y < 13; ++y)
            shade.setPixelColor(0, y, QColor(255, 255, 255, 140 - y * 10));
        return shade;
    } else {
        return QImage();
    }
    return image;
}

struct TintCache
{
    QHash<QString, QImage> images;
    QList<QString> order; // least recently used first
};

TintCache &tintCache()
{
    static TintCache cache;
    return cache;
}

} // namespace

QImage image(const QString &name)
{
    static QHash<QString, QImage> images;
    auto it = images.find(name);
    if (it == images.end())
        it = images.insert(name, draw(name));
    return *it;
}

QImage tinted(const QString &name, const QColor &color)
{
    QImage source = image(name);
    if (!color.isValid() || source.isNull())
        return source;
    const QString key = name + QLatin1Char('|') + QString::number(color.rgba64(), 16);
    TintCache &cache = tintCache();
    if (auto it = cache.images.constFind(key); it != cache.images.constEnd()) {
        cache.order.removeOne(key);
        cache.order.append(key);
        return *it;
    }
    QImage result = source;
    {
        QPainter p(&result);
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(result.rect(), color);
    }
    cache.images.insert(key, result);
    cache.order.append(key);
    while (cache.order.size() > kTintCacheCapacity)
        cache.images.remove(cache.order.takeFirst());
    return result;
}

int tintCacheCapacity()
{
    return kTintCacheCapacity;
}

int tintCacheSize()
{
    return int(tintCache().images.size());
}

} // namespace WCLKEventIcons
