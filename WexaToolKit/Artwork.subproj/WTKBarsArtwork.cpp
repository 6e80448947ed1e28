#include "WTKBarsArtwork.h"

#include "WTKButtonArtwork.h"
#include "WTKSharedArtwork_p.h"
#include "WFKBezierPathAdditions.h"
#include "WFKImageAdditions.h"

#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace WTKBarsArtwork {
namespace {

using WFKImageAdditions::setNamedImage;

using WTKSharedArtwork::blankImage;

QColor grey(int level, int alpha = 255)
{
    return QColor(level, level, level, alpha);
}

// A vertical gradient w x h, optionally with a one-point line along the top
// and the bottom row.
QImage strip(int w, int h, const QColor &top, const QColor &bottom, const QColor &topLine = QColor(),
             const QColor &bottomLine = QColor())
{
    QImage image = blankImage(w, h);
    QPainter p(&image);
    QLinearGradient gradient(0, 0, 0, h);
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    p.fillRect(image.rect(), gradient);
    if (topLine.isValid())
        p.fillRect(QRect(0, 0, w, 1), topLine);
    if (bottomLine.isValid())
        p.fillRect(QRect(0, h - 1, w, 1), bottomLine);
    return image;
}

// Columns of single colours, left to right (an invalid colour leaves the
// column clear).
QImage columns(int h, std::initializer_list<QColor> colors)
{
    QImage image = blankImage(int(colors.size()), h);
    QPainter p(&image);
    int x = 0;
    for (const QColor &c : colors) {
        if (c.isValid())
            p.fillRect(QRect(x, 0, 1, h), c);
        ++x;
    }
    return image;
}

// A rounded skin width x height, to be cut into a left cap, a middle and a
// right cap.
QImage capsule(int width, int height, const QColor &top, const QColor &bottom, const QColor &border, qreal radius)
{
    QImage image = blankImage(width, height);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, 0, height);
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    p.setPen(QPen(border, 1));
    p.setBrush(gradient);
    p.drawRoundedRect(QRectF(0.5, 0.5, width - 1, height - 1), radius, radius);
    return image;
}

// Registers the three pieces of a skin: caps cap wide, the middle one point.
void registerThree(const QString &left, const QString &middle, const QString &right, const QImage &whole,
                   int leftCap, int rightCap)
{
    const int h = whole.height();
    setNamedImage(left, whole.copy(0, 0, leftCap, h));
    setNamedImage(middle, whole.copy(leftCap, 0, 1, h));
    setNamedImage(right, whole.copy(whole.width() - rightCap, 0, rightCap, h));
}

struct TabTone {
    QColor top, bottom, edge;
};

// The four looks of a tab skin, in the order normal, selected,
// selected-pressed, pressed.
void registerTabSet(const QString &prefix, const TabTone (&tones)[4], int height, bool withLeft)
{
    static const char *const states[] = {"Normal", "Selected", "Selected-Pressed", "Pressed"};
    for (int i = 0; i < 4; ++i) {
        const QString state = QLatin1String(states[i]);
        const TabTone &t = tones[i];
        setNamedImage(prefix + QLatin1String("-Center-") + state + QLatin1String(".tiff"),
                      strip(1, height, t.top, t.bottom, QColor(), t.edge));
        setNamedImage(prefix + QLatin1String("-Right-") + state + QLatin1String(".tiff"),
                      columns(height, {t.edge}));
        if (withLeft)
            setNamedImage(prefix + QLatin1String("-Left-") + state + QLatin1String(".tiff"),
                          columns(height, {t.edge}));
    }
}

// The new-metal tabs of the NM bar: 19 points tall; the edge pieces are four
// points wide and are composited two points either side of a tab boundary.
void registerNewMetalTabs()
{
    const int h = 19;
    setNamedImage(QStringLiteral("NMFTab-Center-Normal.tiff"), strip(1, h, grey(222), grey(186)));
    setNamedImage(QStringLiteral("NMFTab-Center-Selected.tiff"), strip(1, h, grey(250), grey(232)));
    setNamedImage(QStringLiteral("NMFTab-Center-Selected-Pressed.tiff"), strip(1, h, grey(218), grey(200)));
    setNamedImage(QStringLiteral("NMFTab-Center-Pressed.tiff"), strip(1, h, grey(196), grey(164)));
    setNamedImage(QStringLiteral("NMFTab-Right-Normal.tiff"), columns(h, {QColor(), grey(138), grey(236), QColor()}));
    setNamedImage(QStringLiteral("NMFTab-Left-Normal.tiff"), columns(h, {QColor(), grey(138), grey(236), QColor()}));
    setNamedImage(QStringLiteral("NMFTab-Right-Pressed.tiff"), columns(h, {QColor(), grey(110), grey(200), QColor()}));
    setNamedImage(QStringLiteral("NMFTab-Left-Pressed.tiff"), columns(h, {QColor(), grey(110), grey(200), QColor()}));
    // The selected tab's edges: its own light body, then a dark rim and a
    // soft shadow on the neighbour.
    setNamedImage(QStringLiteral("NMFTab-Right-Selected.tiff"),
                  columns(h, {grey(244), grey(255), grey(112), grey(0, 50)}));
    setNamedImage(QStringLiteral("NMFTab-Left-Selected.tiff"),
                  columns(h, {grey(0, 50), grey(112), grey(255), grey(244)}));
}

void registerTabs()
{
    const TabTone tr[4] = {{grey(246), grey(210), grey(156)},
                           {QColor(143, 166, 196), QColor(95, 126, 168), QColor(78, 106, 146)},
                           {QColor(111, 136, 170), QColor(74, 102, 144), QColor(62, 88, 120)},
                           {grey(200), grey(168), grey(136)}};
    registerTabSet(QStringLiteral("TRTab"), tr, 22, false);
    const TabTone nm[4] = {{grey(228), grey(189), grey(140)},
                           {grey(154), grey(110), grey(80)},
                           {grey(126), grey(88), grey(64)},
                           {grey(203), grey(169), grey(120)}};
    registerTabSet(QStringLiteral("NMTab"), nm, 22, false);
    const TabTone ep[4] = {{QColor(238, 234, 224), QColor(201, 195, 181), grey(140)},
                           {QColor(170, 160, 140), QColor(128, 118, 98), grey(80)},
                           {QColor(146, 136, 116), QColor(108, 98, 80), grey(64)},
                           {QColor(214, 208, 194), QColor(182, 176, 160), grey(120)}};
    registerTabSet(QStringLiteral("EPTab"), ep, 22, false);
    registerNewMetalTabs();
    setNamedImage(QStringLiteral("HUDTab-Center-Normal.tiff"), strip(1, 22, grey(74, 230), grey(36, 230)));
    setNamedImage(QStringLiteral("HUDTab-Center-Pressed.tiff"), strip(1, 22, grey(130, 235), grey(78, 235)));
    setNamedImage(QStringLiteral("HUDTab-Right-Separator.tiff"), columns(22, {grey(150, 170)}));
    setNamedImage(QStringLiteral("HUDTab-Left-Separator.tiff"), columns(22, {grey(150, 170)}));
}

void registerButtons()
{
    // The new-metal push button, 22 points tall, and its blue pulse looks.
    const struct {
        const char *suffix;
        QColor top, bottom, border;
    } nm[] = {{"N", grey(250), grey(206), grey(128)},
              {"P-blue", QColor(150, 190, 238), QColor(62, 128, 214), QColor(40, 80, 140)},
              {"PP-blue", QColor(190, 218, 250), QColor(104, 162, 236), QColor(52, 98, 160)}};
    for (const auto &s : nm) {
        const QString suffix = QLatin1String(s.suffix) + QLatin1String(".tiff");
        registerThree(QLatin1String("NM-leftcap-") + suffix, QLatin1String("NM-mid-") + suffix,
                      QLatin1String("NM-rightcap-") + suffix, capsule(21, 22, s.top, s.bottom, s.border, 10), 10, 10);
    }
    // The HUD push button: dark translucent glass with a light rim.
    registerThree(QStringLiteral("hud_buttonLeft-N.tiff"), QStringLiteral("hud_buttonFill-N.tiff"),
                  QStringLiteral("hud_buttonRight-N.tiff"),
                  capsule(21, 22, grey(96, 220), grey(28, 220), grey(230, 160), 10), 10, 10);
    registerThree(QStringLiteral("hud_buttonLeft-P.tiff"), QStringLiteral("hud_buttonFill-P.tiff"),
                  QStringLiteral("hud_buttonRight-P.tiff"),
                  capsule(21, 22, grey(160, 235), grey(82, 235), grey(250, 200), 10), 10, 10);
}

// The HUD pop-up: 18 points tall, the right cap holds the up/down arrows.
QImage hudPopup(bool pressed)
{
    QImage whole = capsule(27, 18, pressed ? grey(150, 235) : grey(90, 220), pressed ? grey(80, 235) : grey(30, 220),
                           grey(230, 160), 5);
    QPainter p(&whole);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygonF({QPointF(14, 8), QPointF(21, 8), QPointF(17.5, 4)}));
    p.drawPolygon(QPolygonF({QPointF(14, 10), QPointF(21, 10), QPointF(17.5, 14)}));
    return whole;
}

QImage magnifier()
{
    QImage image = blankImage(14, 14);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(grey(230), 1.6));
    p.drawEllipse(QRectF(2, 2, 7, 7));
    p.setPen(QPen(grey(230), 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8.5, 8.5), QPointF(12, 12));
    return image;
}

QImage cancelMark(bool pressed)
{
    QImage image = blankImage(12, 12);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(pressed ? grey(120) : grey(170));
    p.drawEllipse(QRectF(0.5, 0.5, 11, 11));
    p.setPen(QPen(grey(20), 1.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(4, 4), QPointF(8, 8));
    p.drawLine(QPointF(8, 4), QPointF(4, 8));
    return image;
}

void registerHud()
{
    registerThree(QStringLiteral("hud_popupLeft-N.tiff"), QStringLiteral("hud_popupFill-N.tiff"),
                  QStringLiteral("hud_popupRight-N.tiff"), hudPopup(false), 8, 18);
    registerThree(QStringLiteral("hud_popupLeft-P.tiff"), QStringLiteral("hud_popupFill-P.tiff"),
                  QStringLiteral("hud_popupRight-P.tiff"), hudPopup(true), 8, 18);
    setNamedImage(QStringLiteral("hudHeaderN.png"), strip(1, 17, grey(72), grey(38), grey(104), grey(18)));
    QImage right = strip(12, 17, grey(72), grey(38), grey(104), grey(18));
    {
        QPainter p(&right);
        p.fillRect(QRect(0, 2, 1, 13), grey(20));
        p.fillRect(QRect(1, 2, 1, 13), grey(110));
    }
    setNamedImage(QStringLiteral("hudRightHeader.png"), right);
    registerThree(QStringLiteral("BlackSearchFieldLeft.png"), QStringLiteral("BlackSearchFieldMiddle.png"),
                  QStringLiteral("BlackSearchFieldRight.png"), capsule(23, 21, grey(8), grey(24), grey(110), 10),
                  11, 11);
    // The title bar of the calendar's dark day popup: a lighter band with
    // rounded top corners and a fine highlight, 19 points tall.
    QImage titlebar = blankImage(13, 19);
    {
        QPainter p(&titlebar);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient gradient(0, 0, 0, 19);
        gradient.setColorAt(0, grey(110, 230));
        gradient.setColorAt(1, grey(60, 230));
        p.fillPath(WFKBezierPathAdditions::bezierPathWithTopRoundCorneredRect(QRectF(0, 0, 13, 19), 6), gradient);
        p.fillRect(QRect(3, 1, 7, 1), grey(255, 60));
    }
    registerThree(QStringLiteral("quickTitlebar_L"), QStringLiteral("quickTitlebar_M"),
                  QStringLiteral("quickTitlebar_R"), titlebar, 6, 6);
    // The resize mark of HUD panels: three light diagonal strokes in the
    // bottom-right corner of a 15-point square.
    QImage resizeMark = blankImage(15, 15);
    {
        QPainter p(&resizeMark);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(grey(170), 1));
        for (int i = 0; i < 3; ++i)
            p.drawLine(QPointF(9.5 - 4 * i, 13.5), QPointF(13.5, 9.5 - 4 * i));
    }
    setNamedImage(QStringLiteral("resizeIndicator.tiff"), resizeMark);
    setNamedImage(QStringLiteral("BlackSearchFieldMagnifier"), magnifier());
    setNamedImage(QStringLiteral("BlackSearchFieldCancel"), cancelMark(false));
    setNamedImage(QStringLiteral("BlackSearchFieldCancelPressed"), cancelMark(true));
    // The filter bar's dark selected segment (the light one comes with the
    // button artwork).
    registerThree(QStringLiteral("leftDarkMetalPressed"), QStringLiteral("middleDarkMetalPressed"),
                  QStringLiteral("rightDarkMetalPressed"), capsule(15, 17, grey(30), grey(8), grey(0), 8), 7, 7);
}

// The callout: a white rounded box whose lower border sits 10 points above
// the bottom edge of the pieces, leaving room for the arrow's point.
void registerCallout()
{
    const int corner = 14, depth = 10;
    const QColor fill(252, 252, 252, 245), border(0, 0, 0, 90);
    QImage whole = blankImage(2 * corner + 1, 2 * corner + 1);
    {
        QPainter p(&whole);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(border, 1));
        p.setBrush(fill);
        p.drawRoundedRect(QRectF(2.5, 2.5, whole.width() - 5, whole.height() - 3 - depth), 8, 8);
    }
    const struct {
        const char *name;
        QRect piece;
    } pieces[] = {
        {"eccl_top_left.png", {0, 0, corner, corner}},
        {"eccl_top.png", {corner, 0, 1, corner}},
        {"eccl_top_right.png", {corner + 1, 0, corner, corner}},
        {"eccl_left.png", {0, corner, corner, 1}},
        {"eccl_center.png", {corner, corner, 1, 1}},
        {"eccl_right.png", {corner + 1, corner, corner, 1}},
        {"eccl_bottom_left.png", {0, corner + 1, corner, corner}},
        {"eccl_bottom.png", {corner, corner + 1, 1, corner}},
        {"eccl_bottom_right.png", {corner + 1, corner + 1, corner, corner}},
    };
    for (const auto &piece : pieces)
        setNamedImage(QLatin1String(piece.name), whole.copy(piece.piece));
    // The arrow: the bottom edge with a point hanging from its border.
    QImage arrow = blankImage(30, corner);
    {
        const QImage edge = whole.copy(corner, corner + 1, 1, corner);
        QPainter p(&arrow);
        p.drawImage(QRect(0, 0, 30, corner), edge);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal line = corner - depth - 0.5;
        QPainterPath point;
        point.moveTo(3, line - 0.5);
        point.lineTo(15, corner - 1);
        point.lineTo(27, line - 0.5);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawPath(point);
        p.setPen(QPen(border, 1));
        p.drawLine(QPointF(3, line), QPointF(15, corner - 1));
        p.drawLine(QPointF(15, corner - 1), QPointF(27, line));
    }
    setNamedImage(QStringLiteral("eccl_callout_bottom.png"), arrow);
}

} // namespace

void registerImages()
{
    static const bool done = [] {
        WTKButtonArtwork::registerImages();
        WTKSharedArtwork::registerImages(); // the HUD sections' triangles
        registerTabs();
        registerButtons();
        registerHud();
        registerCallout();
        return true;
    }();
    Q_UNUSED(done);
}

void drawQuickTitlebar(QPainter &painter, const QRectF &rect)
{
    const QImage left = toolkitImage(QStringLiteral("quickTitlebar_L"));
    const QImage middle = toolkitImage(QStringLiteral("quickTitlebar_M"));
    const QImage right = toolkitImage(QStringLiteral("quickTitlebar_R"));
    painter.drawImage(QPointF(rect.x(), rect.y()), left);
    painter.drawImage(QRectF(rect.x() + left.width(), rect.y(), rect.width() - left.width() - right.width(), 19),
                      middle);
    painter.drawImage(QPointF(rect.x() + rect.width() - right.width(), rect.y()), right);
}

QImage toolkitImage(const QString &name)
{
    // Main thread only, like every toolkit class.
    static QHash<QString, QImage> loaded;
    const auto found = loaded.constFind(name);
    if (found != loaded.constEnd())
        return *found;
    registerImages();
    const QImage image = WFKImageAdditions::imageNamedInBundleForClass(name, QStringLiteral("WTKBarsArtwork"));
    loaded.insert(name, image);
    return image;
}

} // namespace WTKBarsArtwork
