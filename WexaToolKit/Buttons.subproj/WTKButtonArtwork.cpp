#include "WTKButtonArtwork.h"

#include "WFKColorAdditions.h"
#include "WFKImageAdditions.h"
#include "WTKSharedArtwork_p.h"
#include "WTKViewDrawing.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace WTKButtonArtwork {
namespace {

using WTKSharedArtwork::blankImage;

struct Tone {
    QColor top, bottom, border, shine;
    qreal radius;
};

Tone toneOf(SkinTone tone, int height)
{
    switch (tone) {
    case SkinTone::Normal:
        return {QColor(252, 252, 252), QColor(214, 217, 222), QColor(138, 142, 150), QColor(255, 255, 255, 200), 4};
    case SkinTone::Pressed:
        return {QColor(150, 172, 204), QColor(104, 130, 170), QColor(70, 86, 116), QColor(190, 206, 230, 160), 4};
    case SkinTone::PressedGray:
        return {QColor(178, 181, 186), QColor(146, 150, 157), QColor(98, 102, 110), QColor(210, 212, 216, 140), 4};
    case SkinTone::MetalRollover:
        return {QColor(150, 150, 150), QColor(112, 112, 112), QColor(96, 96, 96), QColor(180, 180, 180, 120),
                height / 2.0};
    case SkinTone::MetalPressed:
        return {QColor(92, 92, 92), QColor(56, 56, 56), QColor(40, 40, 40), QColor(120, 120, 120, 120), height / 2.0};
    }
    return {};
}

// A whole button capWidth + 1 + capWidth wide, sliced into its pieces.
QImage wholeSkin(SkinTone tone, int capWidth, int height)
{
    const int width = 2 * capWidth + 1;
    const Tone t = toneOf(tone, height);
    QImage image = blankImage(width, height);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF body(0.5, 0.5, width - 1, height - 1);
    QLinearGradient gradient(0, 0, 0, height);
    gradient.setColorAt(0, t.top);
    gradient.setColorAt(1, t.bottom);
    p.setPen(QPen(t.border, 1));
    p.setBrush(gradient);
    p.drawRoundedRect(body, t.radius, t.radius);
    // A thin shine under the top edge gives the raised look.
    p.setPen(QPen(t.shine, 1));
    p.drawLine(QPointF(t.radius, 1.5), QPointF(width - t.radius, 1.5));
    return image;
}

void drawBox(QPainter &p, const QRectF &box, const QColor &fill, const QColor &border, qreal radius)
{
    p.setPen(QPen(border, 1));
    p.setBrush(fill);
    p.drawRoundedRect(box, radius, radius);
}

void drawMark(QPainter &p, CheckKind kind, const QRectF &box, const QColor &color, qreal width)
{
    if (kind == CheckKind::Empty)
        return;
    p.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    if (kind == CheckKind::Mixed) {
        const qreal y = box.center().y();
        p.drawLine(QPointF(box.left() + box.width() * 0.25, y), QPointF(box.right() - box.width() * 0.25, y));
        return;
    }
    QPainterPath tick;
    tick.moveTo(box.left() + box.width() * 0.22, box.top() + box.height() * 0.52);
    tick.lineTo(box.left() + box.width() * 0.43, box.top() + box.height() * 0.75);
    tick.lineTo(box.left() + box.width() * 0.80, box.top() + box.height() * 0.22);
    p.drawPath(tick);
}

// The plain 9 x 10 check box of the stock set. The box is a translucent
// white over an opaque border and mark: tinting fills every pixel with the
// colour at the pixel's own opacity, so the mark stays distinct from the
// lighter box once tinted.
QImage stockCheckBox(CheckKind kind, bool disabled)
{
    QImage image = blankImage(9, 10);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    if (disabled)
        p.setOpacity(0.5);
    const QRectF box(0.5, 0.5, 8, 8);
    p.setPen(QPen(QColor(100, 102, 108), 1));
    p.setBrush(QColor(255, 255, 255, 150));
    p.drawRoundedRect(box, 1.5, 1.5);
    drawMark(p, kind, box, QColor(30, 30, 30), 1.4);
    return image;
}

QImage hudCheckBox(bool on, bool pressed)
{
    QImage image = blankImage(13, 13);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(1.5, 1.5, 10, 10);
    drawBox(p, box, pressed ? QColor(255, 255, 255, 90) : QColor(0, 0, 0, 110), QColor(235, 235, 235), 2);
    drawMark(p, on ? CheckKind::Checked : CheckKind::Empty, box, Qt::white, 1.6);
    return image;
}

QImage toolsCheckBox(bool on, char look)
{
    QImage image = blankImage(13, 13);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    if (look == 'D')
        p.setOpacity(0.45);
    const QRectF box(1.5, 1.5, 10, 10);
    const QColor fill = look == 'P' ? QColor(196, 205, 220) : QColor(248, 249, 251);
    drawBox(p, box, fill, QColor(96, 104, 118), 2.5);
    drawMark(p, on ? CheckKind::Checked : CheckKind::Empty, box, QColor(40, 70, 120), 1.6);
    return image;
}

// The double button's background: two segments side by side, 53 x 26, with
// the left or right one selected.
QImage doublePicture(bool left, const QColor &selectedTop, const QColor &selectedBottom, bool metal)
{
    QImage image = blankImage(53, 26);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF segments[2] = {QRectF(4.5, 2.5, 22, 21), QRectF(26.5, 2.5, 22, 21)};
    for (int i = 0; i < 2; ++i) {
        const bool selected = (i == 0) == left;
        QLinearGradient g(0, 2, 0, 24);
        g.setColorAt(0, selected ? selectedTop : (metal ? QColor(236, 236, 236) : QColor(252, 252, 252)));
        g.setColorAt(1, selected ? selectedBottom : (metal ? QColor(196, 196, 196) : QColor(222, 224, 228)));
        p.setPen(QPen(QColor(100, 104, 112), 1));
        p.setBrush(g);
        QPainterPath path;
        path.addRoundedRect(segments[i].adjusted(i == 0 ? 0 : -4, 0, i == 0 ? 4 : 0, 0), 4, 4);
        QPainterPath clip;
        clip.addRect(segments[i]);
        p.drawPath(path.intersected(clip));
    }
    p.setPen(QPen(QColor(100, 104, 112), 1));
    p.drawLine(QPointF(26.5, 2.5), QPointF(26.5, 23.5));
    return image;
}

void registerAll()
{
    using WFKImageAdditions::setNamedImage;
    struct Set {
        const char *prefix, *suffix;
        SkinTone tone;
        int cap, height;
    };
    const Set sets[] = {
        {"Blank", "_N.tiff", SkinTone::Normal, 8, 23},
        {"Blank", "_P.tiff", SkinTone::Pressed, 8, 23},
    };
    for (const Set &s : sets) {
        const QString prefix = QLatin1String(s.prefix), suffix = QLatin1String(s.suffix);
        setNamedImage(prefix + QLatin1String("Left") + suffix, skinPiece(s.tone, SkinPiece::Left, s.cap, s.height));
        setNamedImage(prefix + QLatin1String("Middle") + suffix, skinPiece(s.tone, SkinPiece::Middle, s.cap, s.height));
        setNamedImage(prefix + QLatin1String("Right") + suffix, skinPiece(s.tone, SkinPiece::Right, s.cap, s.height));
    }
    const struct {
        const char *name;
        SkinTone tone;
        int height;
    } metal[] = {{"Rollover", SkinTone::MetalRollover, 17}, {"Pressed", SkinTone::MetalPressed, 18}};
    for (const auto &m : metal) {
        const QString name = QLatin1String(m.name);
        setNamedImage(QLatin1String("leftMetal") + name, skinPiece(m.tone, SkinPiece::Left, 8, m.height));
        setNamedImage(QLatin1String("middleMetal") + name, skinPiece(m.tone, SkinPiece::Middle, 8, m.height));
        setNamedImage(QLatin1String("rightMetal") + name, skinPiece(m.tone, SkinPiece::Right, 8, m.height));
    }

    const struct {
        const char *name;
        CheckKind kind;
    } stock[] = {{"On", CheckKind::Checked}, {"Mixed", CheckKind::Mixed}, {"Off", CheckKind::Empty}};
    for (const auto &s : stock) {
        setNamedImage(QLatin1String("checkBox") + QLatin1String(s.name), stockCheckBox(s.kind, false));
        setNamedImage(QLatin1String("checkBoxDisabled") + QLatin1String(s.name), stockCheckBox(s.kind, true));
    }
    setNamedImage(QStringLiteral("HUD-Checkbox_On-N"), hudCheckBox(true, false));
    setNamedImage(QStringLiteral("HUD-Checkbox_Off-N"), hudCheckBox(false, false));
    setNamedImage(QStringLiteral("HUD-Checkbox_On-P"), hudCheckBox(true, true));
    setNamedImage(QStringLiteral("HUD-Checkbox_Off-P"), hudCheckBox(false, true));
    setNamedImage(QStringLiteral("tools-checkboxOn-N"), toolsCheckBox(true, 'N'));
    setNamedImage(QStringLiteral("tools-checkboxOff-N"), toolsCheckBox(false, 'N'));
    setNamedImage(QStringLiteral("tools-checkboxOn-P"), toolsCheckBox(true, 'P'));
    setNamedImage(QStringLiteral("tools-checkboxOff-P"), toolsCheckBox(false, 'P'));
    setNamedImage(QStringLiteral("tools-checkboxOn-D"), toolsCheckBox(true, 'D'));

    setNamedImage(QStringLiteral("hud_titlebar-close"), hudCloseImage(QColor(170, 170, 170)));

    const QColor blueTop(120, 168, 230), blueBottom(44, 104, 196);
    const QColor grafTop(176, 184, 196), grafBottom(112, 122, 138);
    const QColor metalTop(120, 120, 120), metalBottom(70, 70, 70);
    setNamedImage(QStringLiteral("LeftDoublePressed.tiff"), doublePicture(true, metalTop, metalBottom, true));
    setNamedImage(QStringLiteral("RightDoublePressed.tiff"), doublePicture(false, metalTop, metalBottom, true));
    setNamedImage(QStringLiteral("BlueLeftStd.tif"), doublePicture(true, blueTop, blueBottom, false));
    setNamedImage(QStringLiteral("BlueRightStd.tif"), doublePicture(false, blueTop, blueBottom, false));
    setNamedImage(QStringLiteral("BlueLeftPressed.tif"),
                  doublePicture(true, WFKColorAdditions::shadowWithLevel(blueTop, 0.25),
                                WFKColorAdditions::shadowWithLevel(blueBottom, 0.25), false));
    setNamedImage(QStringLiteral("BlueRightPressed.tif"),
                  doublePicture(false, WFKColorAdditions::shadowWithLevel(blueTop, 0.25),
                                WFKColorAdditions::shadowWithLevel(blueBottom, 0.25), false));
    setNamedImage(QStringLiteral("GrafLeftStd.tif"), doublePicture(true, grafTop, grafBottom, false));
    setNamedImage(QStringLiteral("GrafRightStd.tif"), doublePicture(false, grafTop, grafBottom, false));
    setNamedImage(QStringLiteral("GrafLeftPressed.tif"),
                  doublePicture(true, WFKColorAdditions::shadowWithLevel(grafTop, 0.25),
                                WFKColorAdditions::shadowWithLevel(grafBottom, 0.25), false));
    setNamedImage(QStringLiteral("GrafRightPressed.tif"),
                  doublePicture(false, WFKColorAdditions::shadowWithLevel(grafTop, 0.25),
                                WFKColorAdditions::shadowWithLevel(grafBottom, 0.25), false));
}

} // namespace

void registerImages()
{
    WTKSharedArtwork::registerImages(); // the pop-up triangles
    static const bool done = (registerAll(), true);
    Q_UNUSED(done);
}

QImage hudCloseImage(const QColor &disc)
{
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(disc);
    painter.drawEllipse(QRectF(1, 1, 14, 14));
    painter.setPen(QPen(QColor(30, 30, 30), 1.8, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(5, 5), QPointF(11, 11));
    painter.drawLine(QPointF(11, 5), QPointF(5, 11));
    return image;
}

QImage skinPiece(SkinTone tone, SkinPiece piece, int capWidth, int height)
{
    const QImage whole = wholeSkin(tone, capWidth, height);
    switch (piece) {
    case SkinPiece::Left:
        return whole.copy(0, 0, capWidth, height);
    case SkinPiece::Middle:
        return whole.copy(capWidth, 0, 1, height);
    case SkinPiece::Right:
        return whole.copy(capWidth + 1, 0, capWidth, height);
    }
    return {};
}

MetalTitleColors metalTitleColors(bool onSkin, bool enabled)
{
    if (onSkin)
        return {Qt::white, Qt::black};
    return {enabled ? QColor(Qt::black) : wtkDarkGrayColor(), QColor::fromRgbF(0.949f, 0.949f, 0.949f)};
}

void drawKeyboardFocusRing(QPainter &painter, const QRect &frame, const QColor &color)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(1.0);
    painter.setPen(QPen(color, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(frame).adjusted(1, 1, -1, -1), 3, 3);
    painter.restore();
}

} // namespace WTKButtonArtwork

void WTKButtonArtwork::drawTexturedRoundedBezel(QPainter &painter, const QRect &frame, bool pressed, bool enabled)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF body = QRectF(frame).adjusted(0.5, 0.5, -0.5, -1.5);
    QPainterPath path;
    path.addRoundedRect(body, 4, 4);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 110));
    painter.drawPath(path.translated(0, 1)); // the etched light under the bezel
    QLinearGradient fill(body.topLeft(), body.bottomLeft());
    fill.setColorAt(0, pressed ? QColor(168, 168, 168) : QColor(252, 252, 252));
    fill.setColorAt(1, pressed ? QColor(140, 140, 140) : QColor(214, 214, 214));
    painter.setBrush(fill);
    painter.setPen(QPen(enabled ? QColor(112, 112, 112) : QColor(166, 166, 166), 1));
    painter.drawPath(path);
    painter.restore();
}
