#include "WTKViewArtwork.h"

#include "WFKImageAdditions.h"
#include "WTKSharedArtwork_p.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <functional>

#include <cmath>
#include <mutex>

namespace WTKViewArtwork {

namespace {

using WTKSharedArtwork::blankImage;

// The star pictures: 13 wide, 16 high, the star in the middle 13 x 13.
QImage star(const QColor &fill, const QColor &outline)
{
    QImage image = blankImage(kStarWidth, kSlotHeight);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QPainterPath path = starPath(QRectF(0.5, 1.5, kStarWidth - 1, kStarWidth - 1));
    p.fillPath(path, fill);
    if (outline.isValid()) {
        p.setPen(QPen(outline, 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(path);
    }
    return image;
}

// The place of a missing star: a small dot in the middle.
QImage dot(const QColor &fill, const QColor &outline)
{
    QImage image = blankImage(kStarWidth, kSlotHeight);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(outline.isValid() ? QPen(outline, 0.8) : Qt::NoPen);
    p.setBrush(fill);
    p.drawEllipse(QPointF(kStarWidth / 2.0, kSlotHeight / 2.0), 1.6, 1.6);
    return image;
}

// A priority square of the given width, 16 high, glossy when coloured.
QImage square(int width, int level)
{
    QImage image = blankImage(width, kSlotHeight);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal side = width;
    const QRectF box(0.5, (kSlotHeight - side) / 2.0 + 0.5, side - 1, side - 1);
    const QColor base = levelColor(level);
    QLinearGradient fill(box.topLeft(), box.bottomLeft());
    fill.setColorAt(0, level >= 1 && level <= 6 ? base.lighter(135) : QColor(252, 252, 252));
    fill.setColorAt(1, level >= 1 && level <= 6 ? base : QColor(228, 228, 228));
    p.setPen(QPen(level >= 1 && level <= 6 ? base.darker(150) : QColor(150, 150, 150), 1));
    p.setBrush(fill);
    p.drawRoundedRect(box, 2, 2);
    return image;
}

// The text-field frame as one picture 21 x 21: a grey outline with rounded
// corners, a faint inner shadow at the top and a white middle. The corner
// and edge pictures are cut out of it.
QImage fieldTemplate()
{
    QImage image = blankImage(21, 21);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF outer(0.5, 0.5, 20, 20);
    p.setPen(QPen(QColor(142, 142, 142), 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(outer, 4, 4);
    p.setPen(QPen(QColor(0, 0, 0, 40), 1));
    p.drawLine(QPointF(4, 1.5), QPointF(17, 1.5));
    return image;
}

QImage metalBar()
{
    const int width = 64, height = 22;
    QImage image = blankImage(width, height);
    QPainter p(&image);
    QLinearGradient fill(0, 0, 0, height);
    fill.setColorAt(0, QColor(214, 214, 214));
    fill.setColorAt(1, QColor(168, 168, 168));
    p.fillRect(image.rect(), fill);
    // A light brushed grain, so the copies show where they join.
    for (int x = 0; x < width; x += 4)
        p.fillRect(QRectF(x, 0, 1, height), QColor(255, 255, 255, 22));
    p.fillRect(QRectF(0, 0, width, 1), QColor(236, 236, 236));
    return image;
}

QImage backgroundBlank()
{
    QImage image = blankImage(8, 128);
    QPainter p(&image);
    QLinearGradient fill(0, 0, 0, 128);
    fill.setColorAt(0, QColor(255, 255, 255));
    fill.setColorAt(1, QColor(246, 246, 246));
    p.fillRect(image.rect(), fill);
    return image;
}

// Check-box layers: the large ones 16 x 15, the small ones 15 x 12; each
// generated box stacks them two points above its bottom.
QRectF boxRect(bool small)
{
    return small ? QRectF(1.5, 0.5, 11, 10) : QRectF(1.5, 0.5, 13, 12);
}

QImage checkLayer(bool small, const std::function<void(QPainter &, const QRectF &)> &draw)
{
    QImage image = small ? blankImage(15, 12) : blankImage(16, 15);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p, boxRect(small));
    return image;
}

QImage shapeLayer(bool small)
{
    return checkLayer(small, [](QPainter &p, const QRectF &box) {
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawRoundedRect(box, 2.5, 2.5);
    });
}

QImage shadowLayer(bool small)
{
    return checkLayer(small, [](QPainter &p, const QRectF &box) {
        p.setPen(QPen(QColor(0, 0, 0, 50), 1));
        p.drawLine(box.bottomLeft() + QPointF(1.5, 1), box.bottomRight() + QPointF(-1.5, 1));
        QLinearGradient gloss(box.topLeft(), box.bottomLeft());
        gloss.setColorAt(0, QColor(255, 255, 255, 110));
        gloss.setColorAt(0.5, QColor(255, 255, 255, 0));
        gloss.setColorAt(1, QColor(0, 0, 0, 40));
        p.setPen(Qt::NoPen);
        p.setBrush(gloss);
        p.drawRoundedRect(box, 2.5, 2.5);
    });
}

QImage outlineLayer(bool small, const QColor &color, qreal dy = 0)
{
    return checkLayer(small, [color, dy](QPainter &p, const QRectF &box) {
        p.setPen(QPen(color, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(box.translated(0, dy), 2.5, 2.5);
    });
}

QImage checkMarkLayer(bool small)
{
    return checkLayer(small, [](QPainter &p, const QRectF &box) {
        QPainterPath mark;
        mark.moveTo(box.left() + box.width() * 0.22, box.top() + box.height() * 0.52);
        mark.lineTo(box.left() + box.width() * 0.44, box.top() + box.height() * 0.78);
        mark.lineTo(box.left() + box.width() * 0.84, box.top() + box.height() * 0.12);
        p.setPen(QPen(QColor(24, 24, 24), 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(mark);
    });
}

QImage dashLayer(bool small)
{
    return checkLayer(small, [](QPainter &p, const QRectF &box) {
        const qreal y = box.center().y();
        p.setPen(QPen(QColor(24, 24, 24), 2.0, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(box.left() + 3, y), QPointF(box.right() - 3, y));
    });
}

// The gloss over every colour dot: a white highlight in the upper half and
// a thin dark rim, 9 x 9.
QImage dotGloss()
{
    QImage image = blankImage(9, 9);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient highlight(QPointF(4.5, 3), 4);
    highlight.setColorAt(0, QColor(255, 255, 255, 170));
    highlight.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(QPen(QColor(0, 0, 0, 70), 0.8));
    p.setBrush(highlight);
    p.drawEllipse(QRectF(0.4, 0.4, 8.2, 8.2));
    return image;
}

// A folded page corner 300 x 300 for the lower-left triangle below the
// diagonal from (0, 300) to (300, 0): the back of the folded page.
QImage documentCorner()
{
    QImage image = blankImage(300, 300);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath fold;
    fold.moveTo(104, 0);
    fold.lineTo(300, 196);
    fold.lineTo(104, 196);
    fold.closeSubpath();
    QLinearGradient fill(104, 196, 202, 98);
    fill.setColorAt(0, QColor(250, 250, 250));
    fill.setColorAt(1, QColor(205, 205, 205));
    p.setPen(QPen(QColor(160, 160, 160), 1));
    p.setBrush(fill);
    p.drawPath(fold);
    return image;
}

void registerAll()
{
    using WFKImageAdditions::setNamedImage;
    const QColor starGrey(96, 96, 96);
    setNamedImage(QStringLiteral("graystar.tiff"), star(starGrey, starGrey.darker(130)));
    setNamedImage(QStringLiteral("whitestar.tiff"), star(Qt::white, QColor(120, 120, 120)));
    setNamedImage(QStringLiteral("noStar.tiff"), star(QColor(255, 255, 255, 0), QColor(170, 170, 170)));
    setNamedImage(QStringLiteral("nostar.tiff"), dot(QColor(150, 150, 150), QColor()));
    setNamedImage(QStringLiteral("otherNoStar.tiff"), dot(QColor(150, 150, 150), QColor()));
    setNamedImage(QStringLiteral("otherHNoStar.tiff"), dot(Qt::white, QColor(120, 120, 120)));

    for (int level = 0; level <= 6; ++level) {
        setNamedImage(QStringLiteral("priority%1").arg(level), square(kLargeSquareWidth, level));
        setNamedImage(QStringLiteral("priorityc%1").arg(level), square(kSmallSquareWidth, level));
    }

    const QImage field = fieldTemplate();
    const int k = kFieldPiece;
    setNamedImage(QStringLiteral("FieldLeftTopCorner.tiff"), field.copy(0, 0, k, k));
    setNamedImage(QStringLiteral("FieldRightTopCorner.tiff"), field.copy(11, 0, k, k));
    setNamedImage(QStringLiteral("FieldLeftBottomCorner.tiff"), field.copy(0, 11, k, k));
    setNamedImage(QStringLiteral("FieldRightBottomCorner.tiff"), field.copy(11, 11, k, k));
    setNamedImage(QStringLiteral("FieldTop.tiff"), field.copy(10, 0, 1, k));
    setNamedImage(QStringLiteral("FieldBottom.tiff"), field.copy(10, 11, 1, k));
    setNamedImage(QStringLiteral("FieldLeft.tiff"), field.copy(0, 10, k, 1));
    setNamedImage(QStringLiteral("FieldRight.tiff"), field.copy(11, 10, k, 1));

    setNamedImage(QStringLiteral("MetalBarEdited.tiff"), metalBar());
    setNamedImage(QStringLiteral("BackgroundBlank.tiff"), backgroundBlank());

    for (bool small : {false, true}) {
        setNamedImage(small ? QStringLiteral("SChbxShape.png") : QStringLiteral("chkbxShape.png"), shapeLayer(small));
        setNamedImage(small ? QStringLiteral("SChbxShadow.png") : QStringLiteral("chkbxShadow.png"), shadowLayer(small));
        setNamedImage(small ? QStringLiteral("SChbxCheck.png") : QStringLiteral("chkbxCheck.png"), checkMarkLayer(small));
        setNamedImage(small ? QStringLiteral("SChbxMixed.png") : QStringLiteral("chkbxDash.png"), dashLayer(small));
    }
    setNamedImage(QStringLiteral("chbx_Normal.png"), outlineLayer(false, QColor(88, 88, 88)));
    setNamedImage(QStringLiteral("SChbxNormal.png"), outlineLayer(true, QColor(88, 88, 88)));
    setNamedImage(QStringLiteral("SChbxNormalOffset.png"), outlineLayer(true, QColor(255, 255, 255, 120), 1));
    setNamedImage(QStringLiteral("SChbxNormalOther.png"), outlineLayer(true, QColor(235, 235, 235)));
    setNamedImage(QStringLiteral("Mask.tiff"), dotGloss());
    setNamedImage(QStringLiteral("documentCorner.png"), documentCorner());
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
    return WFKImageAdditions::imageNamedInBundleForClass(name, QStringLiteral("WTKBorderView"));
}

QPainterPath starPath(const QRectF &rect)
{
    const qreal outer = rect.width() / 2.0;
    const qreal inner = outer * 0.4;
    const QPointF centre(rect.center().x(), rect.center().y() + outer * 0.1);
    QPainterPath path;
    for (int i = 0; i < 10; ++i) {
        const qreal radius = i % 2 == 0 ? outer : inner;
        const qreal angle = -M_PI / 2 + i * M_PI / 5;
        const QPointF point(centre.x() + radius * std::cos(angle), centre.y() + radius * std::sin(angle));
        if (i == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    path.closeSubpath();
    return path;
}

QColor levelColor(int level)
{
    switch (level) {
    case 1: return QColor(52, 120, 220);
    case 2: return QColor(70, 170, 60);
    case 3: return QColor(240, 200, 40);
    case 4: return QColor(240, 140, 30);
    case 5: return QColor(220, 50, 40);
    case 6: return QColor(140, 140, 140);
    default: return QColor(255, 255, 255);
    }
}

} // namespace WTKViewArtwork
