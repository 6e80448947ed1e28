#include "WABEventFlagImages.h"

#include "WCLKEventFlagImages.h"
#include "WFKImageAdditions.h"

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

QPainterPath outline(Shape shape, const QRectF &box)
{
    return WCLKEventFlagImages::outline(shape == Shape::Event ? WCLKEventFlagImages::Flag::Event
                                                              : WCLKEventFlagImages::Flag::Appointment,
                                        box);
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
    painter.drawImage(QRect(1, 1, 10, 8),
                      WCLKEventFlagImages::plainImage(shape == Shape::Event ? WCLKEventFlagImages::Flag::Event
                                                                            : WCLKEventFlagImages::Flag::Appointment));
    return image;
}

QImage installedOr(const QString &name, const QImage &drawn)
{
    const QImage installed = WFKImageAdditions::namedImage(name);
    return installed.isNull() ? drawn : installed;
}

// The tinted flag, laid on the shadow when asked.
QImage withShadow(const QImage &tinted, const QImage &shadowImage, bool coloured, bool hudShadow)
{
    if (!hudShadow)
        return tinted;
    if (!coloured)
        return shadowImage;
    QImage shadowed = canvas(12, 10);
    QPainter painter(&shadowed);
    painter.setOpacity(0.6);
    painter.drawImage(QRect(0, 0, 12, 10), shadowImage);
    painter.setOpacity(1.0);
    painter.drawImage(QRect(0, 0, 12, 10), tinted);
    return shadowed;
}

} // namespace

namespace WABEventFlagImages {

using WCLKEventFlagImages::Flag;

const QImage &eventImage() { return WCLKEventFlagImages::plainImage(Flag::Event); }
const QImage &appointmentImage() { return WCLKEventFlagImages::plainImage(Flag::Appointment); }
const QImage &eventHImage() { return WCLKEventFlagImages::maskImage(Flag::Event); }
const QImage &appointmentHImage() { return WCLKEventFlagImages::maskImage(Flag::Appointment); }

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
    return withShadow(WCLKEventFlagImages::imageWithColor(Flag::Event, color), eventShadowImage(), color.isValid(), hudShadow);
}

QImage appointmentImageWithColor(const QColor &color, bool hudShadow)
{
    return withShadow(WCLKEventFlagImages::imageWithColor(Flag::Appointment, color), appointmentShadowImage(),
                      color.isValid(), hudShadow);
}

QImage flagImage(bool allDay, const QColor &color, bool hudShadow)
{
    return allDay ? eventImageWithColor(color, hudShadow) : appointmentImageWithColor(color, hudShadow);
}

} // namespace WABEventFlagImages
