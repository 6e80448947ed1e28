#include "WABEventFlagImages.h"

#include "WFKImageAdditions.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

enum class Shape { Event, Appointment };

QImage canvas(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// An all-day event is a bar across the day, an appointment a round mark.
QPainterPath outline(Shape shape, const QRectF &box)
{
    QPainterPath path;
    if (shape == Shape::Event)
        path.addRoundedRect(box, 2, 2);
    else
        path.addEllipse(QRectF(box.center().x() - box.height() / 2, box.top(), box.height(), box.height()));
    return path;
}

QImage flag(Shape shape)
{
    QImage image = canvas(10, 8);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(110, 110, 110), 0.8));
    painter.setBrush(QColor(175, 175, 175));
    painter.drawPath(outline(shape, QRectF(0.5, 0.5, 9, 7)));
    return image;
}

// A gloss on the upper half and a darker rim: laid over a flag filled with
// a colour, it keeps the flag's shape readable in any colour.
QImage highlight(Shape shape)
{
    QImage image = canvas(10, 8);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath path = outline(shape, QRectF(0.5, 0.5, 9, 7));
    QLinearGradient gloss(0, 0, 0, 8);
    gloss.setColorAt(0, QColor(255, 255, 255, 230));
    gloss.setColorAt(0.5, QColor(255, 255, 255, 40));
    gloss.setColorAt(0.51, QColor(255, 255, 255, 0));
    painter.setPen(QPen(QColor(0, 0, 0, 110), 0.8));
    painter.setBrush(gloss);
    painter.drawPath(path);
    return image;
}

// The plain flag on its soft shadow: what a dark floating window shows for
// an event without colour, and what a coloured flag is laid on there (the
// coloured flag covers the plain one, the shadow shows around it).
QImage shadow(Shape shape)
{
    QImage image = canvas(12, 10);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Two spreads of the shape, the inner one darker, a little below.
    painter.setBrush(QColor(0, 0, 0, 70));
    painter.drawPath(outline(shape, QRectF(0.5, 1.5, 11, 8.5)));
    painter.setBrush(QColor(0, 0, 0, 110));
    painter.drawPath(outline(shape, QRectF(1.5, 2, 9, 7.5)));
    painter.drawImage(QRect(1, 1, 10, 8), flag(shape));
    return image;
}

QImage installedOr(const QString &name, const QImage &drawn)
{
    const QImage installed = WFKImageAdditions::namedImage(name);
    return installed.isNull() ? drawn : installed;
}

QImage coloured(const QImage &plain, const QImage &overlay, const QImage &shadowImage, const QColor &color,
                bool hudShadow)
{
    if (!color.isValid())
        return hudShadow ? shadowImage : plain;
    const QRect box(1, 1, 10, 8);
    QImage image = canvas(12, 10);
    {
        QPainter painter(&image);
        painter.drawImage(box, plain);
        // The colour takes the flag's shape only.
        painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        painter.fillRect(box, color);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.setOpacity(0.6);
        painter.drawImage(box, overlay);
    }
    if (!hudShadow)
        return image;
    QImage shadowed = canvas(12, 10);
    QPainter painter(&shadowed);
    painter.setOpacity(0.6);
    painter.drawImage(QRect(0, 0, 12, 10), shadowImage);
    painter.setOpacity(1.0);
    painter.drawImage(QRect(0, 0, 12, 10), image);
    return shadowed;
}

} // namespace

namespace WABEventFlagImages {

const QImage &eventImage()
{
    static const QImage image = installedOr(QStringLiteral("eventFlag.tiff"), flag(Shape::Event));
    return image;
}

const QImage &appointmentImage()
{
    static const QImage image = installedOr(QStringLiteral("appointmentFlag.tiff"), flag(Shape::Appointment));
    return image;
}

const QImage &eventHImage()
{
    static const QImage image = installedOr(QStringLiteral("eventHFlag.tiff"), highlight(Shape::Event));
    return image;
}

const QImage &appointmentHImage()
{
    static const QImage image = installedOr(QStringLiteral("appointmentHFlag.tiff"), highlight(Shape::Appointment));
    return image;
}

const QImage &eventShadowImage()
{
    static const QImage image = installedOr(QStringLiteral("eventShadowFlag.tiff"), shadow(Shape::Event));
    return image;
}

const QImage &appointmentShadowImage()
{
    static const QImage image =
        installedOr(QStringLiteral("appointmentShadowFlag.tiff"), shadow(Shape::Appointment));
    return image;
}

QImage eventImageWithColor(const QColor &color, bool hudShadow)
{
    return coloured(eventImage(), eventHImage(), eventShadowImage(), color, hudShadow);
}

QImage appointmentImageWithColor(const QColor &color, bool hudShadow)
{
    // Appointments take their colour a little lighter.
    QColor fill = color;
    if (fill.isValid())
        fill.setAlphaF(0.9f);
    return coloured(appointmentImage(), appointmentHImage(), appointmentShadowImage(), fill, hudShadow);
}

QImage flagImage(bool allDay, const QColor &color, bool hudShadow)
{
    return allDay ? eventImageWithColor(color, hudShadow) : appointmentImageWithColor(color, hudShadow);
}

} // namespace WABEventFlagImages
