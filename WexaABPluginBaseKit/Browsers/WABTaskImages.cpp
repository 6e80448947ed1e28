#include "WABTaskImages.h"

#include "WCLKCardImages.h"
#include "WCLKRecurrenceOrInvitationImage.h"
#include "WCLKTypeImages.h"
#include "WFKImageAdditions.h"

#include <QPainter>
#include <QPainterPath>

namespace {

QImage canvas()
{
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

QImage bell(const QColor &body)
{
    QImage image = canvas();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(body.darker(150), 0.8));
    painter.setBrush(body);
    QPainterPath shape;
    shape.moveTo(3, 12);
    shape.cubicTo(4.5, 10.5, 4, 7, 4.5, 5.5);
    shape.cubicTo(5.2, 2.8, 10.8, 2.8, 11.5, 5.5);
    shape.cubicTo(12, 7, 11.5, 10.5, 13, 12);
    shape.closeSubpath();
    painter.drawPath(shape);
    painter.drawEllipse(QPointF(8, 13.3), 1.4, 1.4);
    painter.drawRect(QRectF(7.4, 1.5, 1.2, 1.5));
    return image;
}

QImage note()
{
    QImage image = canvas();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(150, 130, 60), 0.8));
    painter.setBrush(QColor(255, 236, 140));
    QPainterPath sheet;
    sheet.moveTo(2.5, 1.5);
    sheet.lineTo(10.5, 1.5);
    sheet.lineTo(13.5, 4.5);
    sheet.lineTo(13.5, 14.5);
    sheet.lineTo(2.5, 14.5);
    sheet.closeSubpath();
    painter.drawPath(sheet);
    painter.drawLine(QPointF(10.5, 1.5), QPointF(10.5, 4.5));
    painter.drawLine(QPointF(10.5, 4.5), QPointF(13.5, 4.5));
    painter.setPen(QPen(QColor(150, 130, 60), 0.8));
    for (int line = 0; line < 3; ++line)
        painter.drawLine(QPointF(4.5, 7.5 + line * 2.5), QPointF(11.5, 7.5 + line * 2.5));
    return image;
}

QImage alert()
{
    QImage image = canvas();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(170, 120, 0), 0.9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(QColor(255, 205, 40));
    painter.drawPolygon(QPolygonF({QPointF(8, 1.5), QPointF(15, 14.5), QPointF(1, 14.5)}));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(40, 40, 40));
    painter.drawRoundedRect(QRectF(7.2, 5, 1.6, 5.5), 0.8, 0.8);
    painter.drawEllipse(QPointF(8, 12.2), 0.95, 0.95);
    return image;
}

// The inspectors' recurrence mark of that name, centred on a 16-point canvas.
QImage recurrence(const QString &inspectorName)
{
    const QImage mark = WCLKRecurrenceOrInvitationImage::image(inspectorName);
    QImage image = canvas();
    QPainter painter(&image);
    painter.drawImage(QPoint((16 - mark.width()) / 2, (16 - mark.height()) / 2), mark);
    return image;
}

// The application's picture of that name, else the one drawn here.
QImage installedOr(const QString &name, const QImage &drawn)
{
    const QImage installed = WFKImageAdditions::namedImage(name);
    return installed.isNull() ? drawn : installed;
}

} // namespace

const QImage &WABTaskImages::alarmImage()
{
    static const QImage image = installedOr(QStringLiteral("Alarm.tiff"), bell(QColor(240, 190, 40)));
    return image;
}

const QImage &WABTaskImages::alarmOffImage()
{
    static const QImage image = installedOr(QStringLiteral("AlarmOff.tiff"), bell(QColor(185, 185, 185)));
    return image;
}

const QImage &WABTaskImages::hasNoteImage()
{
    static const QImage image = installedOr(QStringLiteral("HasNote.tiff"), note());
    return image;
}

const QImage &WABTaskImages::alertImage()
{
    static const QImage image = installedOr(QStringLiteral("Alert.tiff"), alert());
    return image;
}

const QImage &WABTaskImages::recurrenceImage()
{
    static const QImage image = installedOr(QStringLiteral("recurrenceFlag"), recurrence(QStringLiteral("DetailsRecurFlag")));
    return image;
}

const QImage &WABTaskImages::recurDetachedImage()
{
    static const QImage image
        = installedOr(QStringLiteral("recurDetachedFlag"), recurrence(QStringLiteral("DetailsRecurDetachedFlag")));
    return image;
}

const QImage &WABTaskImages::recurrenceSourceImage()
{
    static const QImage image
        = installedOr(QStringLiteral("recurrenceSource"), recurrence(QStringLiteral("DetailsRecurSource")));
    return image;
}

QImage WABTaskImages::typeImage(const QString &name)
{
    if (name == QLatin1String("TaskNoType"))
        return WCLKTypeImages::image(QStringLiteral("TypeNone"));
    if (name == QLatin1String("InvitTaskFlag"))
        return WCLKCardImages::image(name);
    return WCLKTypeImages::image(name);
}

QImage WABTaskImages::imageForName(const QString &name)
{
    if (name.isEmpty())
        return {};
    if (name == QLatin1String("alarmImage"))
        return alarmImage();
    if (name == QLatin1String("alarmOffImage"))
        return alarmOffImage();
    if (name == QLatin1String("hasNoteImage") || name == QLatin1String("HasNote.tiff"))
        return hasNoteImage();
    if (name == QLatin1String("Alert.tiff"))
        return alertImage();
    if (name == QLatin1String("recurrenceFlag"))
        return recurrenceImage();
    if (name == QLatin1String("recurDetachedFlag"))
        return recurDetachedImage();
    if (name == QLatin1String("recurrenceSource"))
        return recurrenceSourceImage();
    return typeImage(name);
}
