#include "WCLKEventFlagImages.h"

#include "WFKImageAdditions.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

using Shape = WCLKEventFlagImages::Flag;

// Measured in points, `ratio` pixels each.
QImage canvas(int width, int height, int ratio)
{
    QImage image(width * ratio, height * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    return image;
}

QImage flag(Shape shape, int ratio)
{
    QImage image = canvas(10, 8, ratio);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(110, 110, 110), 0.8));
    painter.setBrush(QColor(175, 175, 175));
    painter.drawPath(WCLKEventFlagImages::outline(shape, QRectF(0.5, 0.5, 9, 7)));
    return image;
}

// A gloss on the upper half and a darker rim: laid over a flag filled with
// a colour, it keeps the flag's shape readable in any colour.
QImage highlight(Shape shape, int ratio)
{
    QImage image = canvas(10, 8, ratio);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath path = WCLKEventFlagImages::outline(shape, QRectF(0.5, 0.5, 9, 7));
    QLinearGradient gloss(0, 0, 0, 8);
    gloss.setColorAt(0, QColor(255, 255, 255, 230));
    gloss.setColorAt(0.5, QColor(255, 255, 255, 40));
    gloss.setColorAt(0.51, QColor(255, 255, 255, 0));
    painter.setPen(QPen(QColor(0, 0, 0, 110), 0.8));
    painter.setBrush(gloss);
    painter.drawPath(path);
    return image;
}

QImage installedOr(const QString &name, const QImage &drawn)
{
    const QImage installed = WFKImageAdditions::namedImage(name);
    return installed.isNull() ? drawn : installed;
}

// One picture per flag and ratio, 1 or 2.
template<class Draw>
const QImage &made(QImage (&pictures)[2][2], bool (&done)[2][2], Shape shape, int ratio, const Draw &draw)
{
    const int kind = shape == Shape::Event ? 0 : 1;
    const int scale = ratio >= 2 ? 1 : 0;
    if (!done[kind][scale]) {
        pictures[kind][scale] = draw(shape, scale + 1);
        done[kind][scale] = true;
    }
    return pictures[kind][scale];
}

} // namespace

namespace WCLKEventFlagImages {

QPainterPath outline(Flag flag, const QRectF &box)
{
    QPainterPath path;
    if (flag == Flag::Event)
        path.addRoundedRect(box, 2, 2);
    else
        path.addEllipse(QRectF(box.center().x() - box.height() / 2, box.top(), box.height(), box.height()));
    return path;
}

// Main thread only, as every picture of the views.
const QImage &plainImage(Flag flag, int ratio)
{
    static QImage pictures[2][2];
    static bool done[2][2] = {};
    return made(pictures, done, flag, ratio, [](Shape shape, int scale) {
        return installedOr(shape == Shape::Event ? QStringLiteral("eventFlag.tiff") : QStringLiteral("appointmentFlag.tiff"),
                           ::flag(shape, scale));
    });
}

const QImage &maskImage(Flag flag, int ratio)
{
    static QImage pictures[2][2];
    static bool done[2][2] = {};
    return made(pictures, done, flag, ratio, [](Shape shape, int scale) {
        return installedOr(shape == Shape::Event ? QStringLiteral("eventHFlag.tiff") : QStringLiteral("appointmentHFlag.tiff"),
                           highlight(shape, scale));
    });
}

QImage imageWithColor(Flag flag, const QColor &color, int ratio)
{
    if (!color.isValid())
        return plainImage(flag, ratio);
    QColor fill = color;
    // Appointments take their colour a little lighter.
    if (flag == Flag::Appointment)
        fill.setAlphaF(fill.alphaF() * 0.9f);
    const QRect box(1, 1, 10, 8);
    QImage image = canvas(12, 10, std::max(1, std::min(ratio, 2)));
    QPainter painter(&image);
    painter.drawImage(box, plainImage(flag, ratio));
    // The colour takes the flag's shape only.
    painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    painter.fillRect(box, fill);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setOpacity(0.6);
    painter.drawImage(box, maskImage(flag, ratio));
    return image;
}

} // namespace WCLKEventFlagImages
