#include "WABProjectProcessArtwork.h"

#include "WABProjectArtwork.h"

#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace WABProjectProcessArtwork {

namespace {

QImage blank(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

QImage statusIcon(const QString &name)
{
    QImage image = blank(16, 16);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    if (name == QLatin1String("completedProject16")) {
        // A green disc with a white tick.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(46, 160, 67));
        p.drawEllipse(QRectF(1, 1, 14, 14));
        p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF{QPointF(4.5, 8.5), QPointF(7, 11), QPointF(11.5, 5)});
    } else if (name == QLatin1String("inProcessProject16")) {
        // An orange disc with a white arrow: under way.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(232, 128, 36));
        p.drawEllipse(QRectF(1, 1, 14, 14));
        p.setBrush(Qt::white);
        p.drawPolygon(QPolygonF{QPointF(6, 4.5), QPointF(11.5, 8), QPointF(6, 11.5)});
    } else if (name == QLatin1String("onHoldProject16")) {
        // A blue disc with two white bars: paused.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(60, 110, 190));
        p.drawEllipse(QRectF(1, 1, 14, 14));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(5, 4.5, 2, 7));
        p.drawRect(QRectF(9, 4.5, 2, 7));
    } else {
        p.drawPixmap(0, 0, WABProjectArtwork::pixmap(QStringLiteral("overdueProject16"), 16));
    }
    return image;
}

QImage scrollButton(bool left, char state)
{
    // A dark bar with a chevron pointing out; pressed is darker, disabled dim.
    QImage image = blank(18, 76);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, 76);
    const int base = state == 'P' ? 70 : 96;
    g.setColorAt(0, QColor(base + 20, base + 30, base + 44));
    g.setColorAt(1, QColor(base - 10, base, base + 14));
    p.fillRect(image.rect(), g);
    QColor arrow = state == 'D' ? QColor(255, 255, 255, 70) : QColor(255, 255, 255, 230);
    p.setPen(QPen(arrow, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const qreal c = 38;
    if (left)
        p.drawPolyline(QPolygonF{QPointF(11, c - 7), QPointF(6, c), QPointF(11, c + 7)});
    else
        p.drawPolyline(QPolygonF{QPointF(7, c - 7), QPointF(12, c), QPointF(7, c + 7)});
    return image;
}

QImage editButton(bool pressed)
{
    // A rounded key with a pencil.
    QImage image = blank(30, 23);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(20, 20, 20, 200), 1));
    p.setBrush(pressed ? QColor(70, 110, 190) : QColor(85, 85, 90));
    p.drawRoundedRect(QRectF(0.5, 0.5, 29, 22), 5, 5);
    p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(10, 16), QPointF(19, 7));
    p.setPen(QPen(Qt::white, 1));
    p.drawLine(QPointF(8.5, 17.5), QPointF(10, 16));
    return image;
}

// The step number's badge: a dark pill 18 points high over the lowest 19
// rows of 21, cut into a left cap, a right cap (10 points each) and a middle
// piece that is stretched between them.
QImage badgePiece(const QString &name)
{
    QImage pill = blank(20, 21);
    {
        QPainter p(&pill);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0, 0, 0, 90), 1));
        p.setBrush(QColor(96, 102, 112));
        p.drawRoundedRect(QRectF(0.5, 2.5, 19, 17), 8.5, 8.5);
    }
    if (name == QLatin1String("new_badge_left"))
        return pill.copy(0, 0, 10, 21);
    if (name == QLatin1String("new_badge_right"))
        return pill.copy(10, 0, 10, 21);
    return pill.copy(9, 0, 2, 21);
}

QImage make(const QString &name)
{
    if (name.startsWith(QLatin1String("new_badge_")))
        return badgePiece(name);
    // The whole process: the process picture of the module.
    if (name == QLatin1String("entireprocess16"))
        return WABProjectArtwork::pixmap(QStringLiteral("process16")).toImage();
    if (name.endsWith(QLatin1String("Project16")))
        return statusIcon(name);
    if (name.startsWith(QLatin1String("scroll_steps_"))) {
        const bool left = name.startsWith(QLatin1String("scroll_steps_left"));
        const QString suffix = name.mid(left ? 17 : 18);
        return scrollButton(left, suffix == QLatin1String("FP") ? 'P' : suffix == QLatin1String("D") ? 'D' : 'F');
    }
    if (name == QLatin1String("stepEditNormal") || name == QLatin1String("stepEditPressed"))
        return editButton(name == QLatin1String("stepEditPressed"));
    if (name == QLatin1String("bgStepEdit")) {
        QImage image = blank(64, 40);
        QPainter p(&image);
        QLinearGradient g(0, 0, 0, 40);
        g.setColorAt(0, QColor(58, 58, 62));
        g.setColorAt(1, QColor(30, 30, 33));
        p.fillRect(image.rect(), g);
        return image;
    }
    if (name == QLatin1String("babarre")) {
        QImage image = blank(320, 19);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient g(0, 0, 0, 19);
        g.setColorAt(0, QColor(110, 110, 116, 230));
        g.setColorAt(1, QColor(60, 60, 64, 230));
        QPainterPath bar;
        bar.addRoundedRect(QRectF(0, 0, 320, 25), 6, 6);
        p.setClipRect(QRectF(0, 0, 320, 19));
        p.fillPath(bar, g);
        return image;
    }
    return {};
}

} // namespace

QImage image(const QString &name)
{
    static QHash<QString, QImage> cache;
    // The resource names may carry their file's extension.
    QString key = name;
    for (const QLatin1String extension : {QLatin1String(".tiff"), QLatin1String(".tif")})
        if (key.endsWith(extension))
            key.chop(extension.size());
    auto found = cache.constFind(key);
    if (found == cache.constEnd())
        found = cache.insert(key, make(key));
    return *found;
}

} // namespace WABProjectProcessArtwork
