#include "WTKFieldArtwork.h"

#include "WFKImageAdditions.h"
#include "WTKSharedArtwork_p.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <mutex>

namespace WTKFieldArtwork {
namespace {

using WFKImageAdditions::setNamedImage;

using WTKSharedArtwork::blankImage;

// The drop-down button at the right end of a combo box: a rounded cap with a
// down-pointing triangle; pressed (open) it is darker with a white triangle.
QImage menuButton(int w, int h, bool open, bool doubleArrow)
{
    QImage image = blankImage(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(0.5, 1.5, w - 1.5, h - 3.0);
    QLinearGradient fill(0, box.top(), 0, box.bottom());
    fill.setColorAt(0, open ? QColor(120, 140, 170) : QColor(250, 250, 250));
    fill.setColorAt(1, open ? QColor(70, 95, 135) : QColor(205, 205, 205));
    QPainterPath path;
    path.addRoundedRect(box, 3, 3);
    p.fillPath(path, fill);
    p.setPen(QPen(open ? QColor(50, 65, 95) : QColor(150, 150, 150), 1));
    p.drawPath(path);
    const QColor arrow = open ? Qt::white : QColor(60, 60, 60);
    const qreal cx = box.center().x();
    auto triangle = [&](qreal top, bool down) {
        QPainterPath t;
        if (down) {
            t.moveTo(cx - 3.5, top);
            t.lineTo(cx + 3.5, top);
            t.lineTo(cx, top + 4);
        } else {
            t.moveTo(cx - 3.5, top + 4);
            t.lineTo(cx + 3.5, top + 4);
            t.lineTo(cx, top);
        }
        t.closeSubpath();
        p.fillPath(t, arrow);
    };
    if (doubleArrow) {
        triangle(box.center().y() - 5, false);
        triangle(box.center().y() + 1, true);
    } else {
        triangle(box.center().y() - 2, true);
    }
    return image;
}

// A round badge with a sign in it: the "info" button and the add button.
QImage badge(int size, const QColor &fill, const QString &sign)
{
    QImage image = blankImage(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(fill);
    p.setPen(QPen(fill.darker(140), 1));
    p.drawEllipse(QRectF(1.5, 1.5, size - 3.0, size - 3.0));
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
    const QPointF c(size / 2.0, size / 2.0);
    if (sign == QLatin1String("+")) {
        p.drawLine(QPointF(c.x() - 3.5, c.y()), QPointF(c.x() + 3.5, c.y()));
        p.drawLine(QPointF(c.x(), c.y() - 3.5), QPointF(c.x(), c.y() + 3.5));
    } else {
        p.drawLine(QPointF(c.x(), c.y() - 0.5), QPointF(c.x(), c.y() + 3.5));
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(c.x(), c.y() - 3.5), 1.2, 1.2);
    }
    return image;
}

// The background of a title field: a light vertical gradient, stretched.
QImage titleBackground()
{
    QImage image = blankImage(4, 22);
    QPainter p(&image);
    QLinearGradient fill(0, 0, 0, 22);
    fill.setColorAt(0, QColor(246, 246, 246));
    fill.setColorAt(1, QColor(214, 214, 214));
    p.fillRect(image.rect(), fill);
    return image;
}

void registerAll()
{
    WTKSharedArtwork::registerImages(); // "bitogno"
    setNamedImage(QStringLiteral("combobox_off"), menuButton(19, 22, false, false));
    setNamedImage(QStringLiteral("combobox_on"), menuButton(19, 22, true, false));
    setNamedImage(QStringLiteral("pcgcombobox_off"), menuButton(21, 22, false, true));
    setNamedImage(QStringLiteral("pcgcombobox_on"), menuButton(21, 22, true, true));
    setNamedImage(QStringLiteral("info"), badge(16, QColor(110, 130, 160), QStringLiteral("i")));
    setNamedImage(QStringLiteral("SAddPic.tiff"), badge(16, QColor(120, 160, 110), QStringLiteral("+")));
    setNamedImage(QStringLiteral("SAddPicD.tiff"), badge(16, QColor(80, 115, 70), QStringLiteral("+")));
    setNamedImage(QStringLiteral("backtextfield"), titleBackground());
}

} // namespace

void registerImages()
{
    static std::once_flag once;
    std::call_once(once, registerAll);
}

QImage toolkitImage(const QString &name)
{
    registerImages();
    return WFKImageAdditions::imageNamedInBundleForClass(name, QStringLiteral("WTKComboBox"));
}

} // namespace WTKFieldArtwork
