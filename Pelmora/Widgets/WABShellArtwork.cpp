#include "WABShellArtwork.h"

#include "platform/ui/ApplicationIcon.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>

namespace WABShellArtwork {

namespace {

QImage canvas(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// The module glyphs, 18 x 18; selected ones are drawn white on the dark
// selected segment, the others dark grey.
QImage moduleFace(const QString &stem, bool selected)
{
    QImage image = canvas(18, 18);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink = selected ? QColor(255, 255, 255) : QColor(62, 62, 62);
    p.setPen(QPen(ink, 1.4));
    p.setBrush(Qt::NoBrush);
    if (stem == QLatin1String("Contact")) {
        p.setBrush(ink);
        p.drawEllipse(QRectF(6, 2, 6, 6.5));
        QPainterPath body;
        body.moveTo(2.5, 16.5);
        body.cubicTo(2.5, 10.5, 15.5, 10.5, 15.5, 16.5);
        body.closeSubpath();
        p.drawPath(body);
    } else if (stem == QLatin1String("Group")) {
        // Two figures, the front one full.
        p.drawEllipse(QRectF(9.5, 2.5, 5, 5.5));
        p.drawArc(QRectF(7, 9.5, 10, 12), 0, 180 * 16);
        p.setBrush(ink);
        p.drawEllipse(QRectF(3.5, 4.5, 5, 5.5));
        QPainterPath body;
        body.moveTo(1, 16.5);
        body.cubicTo(1, 11, 11, 11, 11, 16.5);
        body.closeSubpath();
        p.drawPath(body);
    } else if (stem == QLatin1String("Task")) {
        p.drawRoundedRect(QRectF(2.5, 2.5, 13, 13), 2, 2);
        p.setPen(QPen(ink, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(5.5, 9), QPointF(8, 12), QPointF(13, 5.5)}));
    } else if (stem == QLatin1String("Event")) {
        p.drawRoundedRect(QRectF(2.5, 3.5, 13, 12), 1.5, 1.5);
        p.setBrush(ink);
        p.drawRect(QRectF(2.5, 3.5, 13, 3));
        p.setPen(Qt::NoPen);
        for (int row = 0; row < 2; ++row)
            for (int column = 0; column < 3; ++column)
                p.drawRect(QRectF(4.5 + column * 3.4, 8.5 + row * 3.2, 2, 2));
    } else if (stem == QLatin1String("Com")) {
        QPainterPath bubble;
        bubble.addRoundedRect(QRectF(2, 3, 14, 9.5), 4, 4);
        QPainterPath tail;
        tail.moveTo(5, 11);
        tail.lineTo(4, 16);
        tail.lineTo(9, 12);
        p.drawPath(bubble.united(tail));
    } else if (stem == QLatin1String("Project")) {
        p.setBrush(ink);
        p.setPen(Qt::NoPen);
        p.drawRect(QRectF(2, 3, 8, 3));
        p.drawRect(QRectF(6, 7.5, 8, 3));
        p.drawRect(QRectF(9, 12, 7, 3));
    }
    return image;
}

QImage sharingFace(bool connected, bool hit, bool disabled)
{
    QImage image = canvas(18, 18);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QColor ink = disabled ? QColor(160, 160, 160) : QColor(70, 70, 70);
    if (hit)
        ink = ink.darker(140);
    const QColor signal = disabled ? ink : connected ? QColor(48, 160, 72) : QColor(150, 150, 150);
    p.setPen(QPen(ink, 1.4));
    p.setBrush(Qt::NoBrush);
    // Two figures side by side with a signal arc above them.
    for (qreal x : {3.0, 10.0}) {
        p.drawEllipse(QRectF(x + 1, 7, 3.5, 3.5));
        p.drawArc(QRectF(x - 0.5, 11.5, 6.5, 6), 0, 180 * 16);
    }
    p.setPen(QPen(signal, 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(4, 1.5, 10, 8), 30 * 16, 120 * 16);
    return image;
}

// The 16-point pictures of the new-items and sharing menus: the module
// glyph of the record kind made or shared; a communication kind's glyph
// carries the kind's letter.
QImage menuPicture(const QString &name)
{
    static const struct
    {
        const char *name;
        const char *stem;
        char letter;
    } pictures[] = {{"Person16", "Contact", 0},      {"Group16", "Group", 0},        {"smallAB", "Group", 0},
                    {"onetask", "Task", 0},          {"localAll", "Task", 0},        {"oneevent", "Event", 0},
                    {"allevents", "Event", 0},       {"projectPlugin", "Project", 0}, {"ComCenterChat", "Com", 'C'},
                    {"ComCenterFax", "Com", 'F'},    {"ComCenterDoc", "Com", 'D'},   {"ComCenterPhone", "Com", 'P'},
                    {"ComCenterSms", "Com", 'S'},    {"ComCenterEmail", "Com", 'E'},
                    {"ComCenterRecord", "Com", 0}};
    for (const auto &picture : pictures) {
        if (name != QLatin1String(picture.name))
            continue;
        QImage image = canvas(16, 16);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRectF(0, 0, 16, 16), moduleFace(QLatin1String(picture.stem), false));
        if (picture.letter) {
            QFont font = p.font();
            font.setPixelSize(7);
            font.setBold(true);
            p.setFont(font);
            p.setPen(QColor(62, 62, 62));
            p.drawText(QRectF(1.5, 2.5, 13, 8.5), Qt::AlignCenter, QString(QLatin1Char(picture.letter)));
        }
        return image;
    }
    return {};
}

// The application's icon, as every window and the desktop show it.
QImage programIcon()
{
    return platform::applicationIcon().pixmap(128, 128).toImage();
}

} // namespace

QImage image(const QString &name)
{
    static QHash<QString, QImage> cache;
    const auto found = cache.constFind(name);
    if (found != cache.constEnd())
        return *found;

    QImage made;
    for (const char *stem : {"Contact", "Group", "Task", "Event", "Com", "Project"}) {
        const QString s = QLatin1String(stem);
        if (name == s + QLatin1String("Normal"))
            made = moduleFace(s, false);
        else if (name == s + QLatin1String("HNormal"))
            made = moduleFace(s, true);
    }
    if (name == QLatin1String("SharingConnected"))
        made = sharingFace(true, false, false);
    else if (name == QLatin1String("SharingConnectedHit"))
        made = sharingFace(true, true, false);
    else if (name == QLatin1String("SharingDisconnected"))
        made = sharingFace(false, false, false);
    else if (name == QLatin1String("SharingDisconnectedHit"))
        made = sharingFace(false, true, false);
    else if (name == QLatin1String("SharingDisabled"))
        made = sharingFace(false, false, true);
    else if (name == QLatin1String("PelmoraIcon"))
        made = programIcon();
    else if (made.isNull())
        made = menuPicture(name);
    if (!made.isNull())
        cache.insert(name, made);
    return made;
}

QImage webAddressImage(int side)
{
    // A blue globe with a meridian and a parallel: an address.
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal inset = side / 16.0;
    const QRectF globe(inset, inset, side - 2 * inset, side - 2 * inset);
    painter.setPen(QPen(QColor(0x1f, 0x5f, 0xb0), qMax<qreal>(1, side / 16.0)));
    painter.setBrush(QColor(0x8c, 0xc4, 0xf2));
    painter.drawEllipse(globe);
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(globe.adjusted(globe.width() * 0.28, 0, -globe.width() * 0.28, 0));
    painter.drawLine(QPointF(globe.left(), globe.center().y()), QPointF(globe.right(), globe.center().y()));
    return image;
}

} // namespace WABShellArtwork
