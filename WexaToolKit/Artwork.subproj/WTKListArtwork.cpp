#include "WTKListArtwork.h"

#include "WFKImageAdditions.h"
#include "WFKImageCache.h"
#include "WTKSharedArtwork_p.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QStringList>

#include <cmath>
#include <mutex>
#include <type_traits>

namespace WTKListArtwork {

namespace {

using WTKSharedArtwork::blankImage;

// Registers a picture drawn when it is first looked up: a run shows a few
// of these dozens, and drawing every one at the first lookup was most of
// what building the first list cost.
template<class Draw>
    requires std::is_invocable_r_v<QImage, Draw>
void put(const QString &name, Draw draw)
{
    WFKImageAdditions::setNamedImageMaker(name, std::move(draw));
}

void put(const QString &name, const QImage &image)
{
    WFKImageAdditions::setNamedImage(name, image);
}

// A bar filled with a gradient across its thickness; vertical bars run
// the gradient left to right.
QImage bar(int thickness, bool vertical, const QColor &from, const QColor &to, const QColor &topLine = QColor())
{
    QImage image = vertical ? blankImage(thickness, 4) : blankImage(4, thickness);
    QPainter p(&image);
    QLinearGradient g(0, 0, vertical ? thickness : 0, vertical ? 0 : thickness);
    g.setColorAt(0, from);
    g.setColorAt(1, to);
    p.fillRect(image.rect(), g);
    if (topLine.isValid())
        p.fillRect(vertical ? QRect(0, 0, 1, 4) : QRect(0, 0, 4, 1), topLine);
    return image;
}

// Three grip dots in a row (or a column).
QImage dimple(int thickness, bool vertical, const QColor &dot, const QColor &light)
{
    const int length = 3 * 4 + 2;
    QImage image = vertical ? blankImage(thickness, length) : blankImage(length, thickness);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 3; ++i) {
        const qreal along = 1 + i * 4 + 1.5;
        const qreal across = thickness / 2.0;
        const QPointF c = vertical ? QPointF(across, along) : QPointF(along, across);
        p.setPen(Qt::NoPen);
        p.setBrush(light);
        p.drawEllipse(c + QPointF(0.5, 0.5), 1.5, 1.5);
        p.setBrush(dot);
        p.drawEllipse(c, 1.5, 1.5);
    }
    return image;
}

void registerDividers()
{
    // The blank divider serves both orientations: an even bar and a square
    // of four grip dots.
    {
        QImage blankBar = blankImage(4, 4);
        blankBar.fill(QColor(226, 226, 226));
        put(QStringLiteral("mainSplitterBar"), blankBar);
        QImage grip = blankImage(10, 10);
        QPainter p(&grip);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        for (QPointF c : {QPointF(3, 3), QPointF(7, 3), QPointF(3, 7), QPointF(7, 7)}) {
            p.setBrush(Qt::white);
            p.drawEllipse(c + QPointF(0.5, 0.5), 1.3, 1.3);
            p.setBrush(QColor(110, 110, 110));
            p.drawEllipse(c, 1.3, 1.3);
        }
        p.end();
        put(QStringLiteral("mainSplitterDimple"), grip);
    }
    put(QStringLiteral("panesplitter-dark-horiz-bg"),
        [=] { return bar(9, false, QColor(70, 70, 70), QColor(38, 38, 38)); });
    put(QStringLiteral("panesplitter-dark-horiz-dimple"),
        [=] { return dimple(9, false, QColor(20, 20, 20), QColor(110, 110, 110)); });
    put(QStringLiteral("panesplitter-dark-vert-bg"),
        [=] { return bar(9, true, QColor(70, 70, 70), QColor(38, 38, 38)); });
    put(QStringLiteral("panesplitter-dark-vert-dimple"),
        [=] { return dimple(9, true, QColor(20, 20, 20), QColor(110, 110, 110)); });
    put(QStringLiteral("mainNMSplitterBar"),
        [=] { return bar(10, false, QColor(96, 100, 108), QColor(64, 67, 73)); });
    put(QStringLiteral("mainNMSplitterDimple"),
        [=] { return dimple(10, false, QColor(30, 30, 34), QColor(140, 144, 150)); });
    put(QStringLiteral("mainNMTopLineSplitterBar"),
        [=] { return bar(9, false, QColor(96, 100, 108), QColor(64, 67, 73), QColor(30, 30, 30)); });
    put(QStringLiteral("mainNMTopLineSplitterDimple"),
        [=] { return dimple(9, false, QColor(30, 30, 34), QColor(140, 144, 150)); });
    put(QStringLiteral("mainTopLineSplitterBar"),
        [=] { return bar(9, false, QColor(236, 236, 236), QColor(206, 206, 206), QColor(140, 140, 140)); });
    put(QStringLiteral("mainTopLineSplitterDimple"),
        [=] { return dimple(9, false, QColor(120, 120, 120), Qt::white); });
}

// ---- Scrollers -------------------------------------------------------------

struct Theme {
    QString prefix;
    QColor track;      // middle of the track
    QColor trackEdge;  // its sides
    QColor knob;
    QColor knobInactive;
    QColor knobPressed;
    QColor arrow;
};

QList<Theme> themes()
{
    return {
        {QString(), QColor(236, 236, 236), QColor(200, 200, 200), QColor(110, 150, 215), QColor(185, 185, 185),
         QColor(70, 110, 190), QColor(70, 70, 70)},
        {QStringLiteral("Light-"), QColor(250, 250, 250), QColor(220, 220, 220), QColor(170, 170, 170),
         QColor(205, 205, 205), QColor(130, 130, 130), QColor(90, 90, 90)},
        {QStringLiteral("Dark-"), QColor(62, 62, 62), QColor(40, 40, 40), QColor(140, 140, 140), QColor(95, 95, 95),
         QColor(185, 185, 185), QColor(210, 210, 210)},
        // Opaque like the others: the scroller paints its track more than
        // once in a pass and nothing is drawn behind it.
        {QStringLiteral("HUD-"), QColor(30, 30, 30), QColor(12, 12, 12), QColor(120, 120, 120),
         QColor(75, 75, 75), QColor(165, 165, 165), QColor(230, 230, 230)},
    };
}

QColor knobColor(const Theme &t, QChar state)
{
    return state == QLatin1Char('D') ? t.knobInactive : state == QLatin1Char('P') ? t.knobPressed : t.knob;
}

QImage track(const Theme &t, bool vertical)
{
    QImage image = vertical ? blankImage(14, 4) : blankImage(4, 14);
    QPainter p(&image);
    QLinearGradient g(0, 0, vertical ? 14 : 0, vertical ? 0 : 14);
    g.setColorAt(0, t.trackEdge);
    g.setColorAt(0.3, t.track);
    g.setColorAt(1, t.track);
    p.fillRect(image.rect(), g);
    return image;
}

// A knob slice: the caps are half discs, the fill a band. Knobs are 12
// across (the slot is 14 and they sit one point in).
QImage knobSlice(const QColor &color, bool vertical, int piece /* 0 start cap, 1 fill, 2 end cap */)
{
    const int across = 12, capLength = 6;
    const int length = piece == 1 ? 1 : capLength;
    QImage image = vertical ? blankImage(across, length) : blankImage(length, across);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    const QRectF band = vertical ? QRectF(1, 0, across - 2, length) : QRectF(0, 1, length, across - 2);
    if (piece == 1) {
        p.drawRect(band);
    } else {
        // A rounded end: the whole band of a capsule, cut to this half.
        QRectF capsule = vertical ? QRectF(1, piece == 0 ? 0 : -capLength, across - 2, 2 * capLength)
                                  : QRectF(piece == 0 ? 0 : -capLength, 1, 2 * capLength, across - 2);
        p.setClipRect(image.rect());
        p.drawRoundedRect(capsule, (across - 2) / 2.0, (across - 2) / 2.0);
    }
    return image;
}

// An arrow picture of an arrow kind: the track behind, a filled triangle in
// the outer 16 points (pointing toward the end it scrolls to), and for the
// long kinds a rounded end of the track toward the knob.
QImage arrow(const Theme &t, const QString &kind, QChar state)
{
    const bool vertical = kind.startsWith(QLatin1Char('T')) || kind.startsWith(QLatin1Char('B'));
    const bool decrement = kind == QLatin1String("TT") || kind == QLatin1String("LL")
        || kind == QLatin1String("TB") || kind == QLatin1String("LR");
    // Single arrows and the first arrow of the pair carry a 12-point track end.
    const bool carriesEnd = kind == QLatin1String("TT") || kind == QLatin1String("BB")
        || kind == QLatin1String("LL") || kind == QLatin1String("RR") || kind == QLatin1String("TB")
        || kind == QLatin1String("LR");
    const int length = carriesEnd ? 28 : 16;
    QImage image = vertical ? blankImage(14, length) : blankImage(length, 14);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QImage back = track(t, vertical);
    p.drawImage(QRectF(image.rect()), back);
    // Where the 16-point button lies: single decrement arrows at the start,
    // everything else at the far end of the picture.
    const bool buttonAtStart = kind == QLatin1String("TT") || kind == QLatin1String("LL");
    const int start = buttonAtStart ? 0 : length - 16;
    QRectF button = vertical ? QRectF(0, start, 14, 16) : QRectF(start, 0, 16, 14);
    if (state == QLatin1Char('P'))
        p.fillRect(button, t.knobPressed.lighter(120));
    p.setPen(QPen(t.trackEdge.darker(130), 1));
    if (vertical)
        p.drawLine(QPointF(0.5, button.top() + 0.5), QPointF(13.5, button.top() + 0.5));
    else
        p.drawLine(QPointF(button.left() + 0.5, 0.5), QPointF(button.left() + 0.5, 13.5));
    QColor ink = state == QLatin1Char('D') ? t.knobInactive : t.arrow;
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    const QPointF c = button.center();
    QPolygonF tri;
    if (vertical && decrement)
        tri << c + QPointF(0, -3) << c + QPointF(4, 2) << c + QPointF(-4, 2);
    else if (vertical)
        tri << c + QPointF(0, 3) << c + QPointF(4, -2) << c + QPointF(-4, -2);
    else if (decrement)
        tri << c + QPointF(-3, 0) << c + QPointF(2, 4) << c + QPointF(2, -4);
    else
        tri << c + QPointF(3, 0) << c + QPointF(-2, 4) << c + QPointF(-2, -4);
    p.drawPolygon(tri);
    return image;
}

QImage noArrowEnd(const Theme &t, bool vertical)
{
    QImage image = vertical ? blankImage(14, 20) : blankImage(20, 14);
    QPainter p(&image);
    p.drawImage(QRectF(image.rect()), track(t, vertical));
    p.setPen(QPen(t.trackEdge.darker(120), 1));
    if (vertical)
        p.drawLine(QPointF(0.5, 0.5), QPointF(13.5, 0.5));
    else
        p.drawLine(QPointF(0.5, 0.5), QPointF(0.5, 13.5));
    return image;
}

void registerScrollers()
{
    const QString kinds[] = {QStringLiteral("TT"), QStringLiteral("BB"), QStringLiteral("LL"), QStringLiteral("RR"),
                             QStringLiteral("TB"), QStringLiteral("BB2"), QStringLiteral("LR"), QStringLiteral("RR2")};
    for (const Theme &t : themes()) {
        const bool standard = t.prefix.isEmpty();
        put(t.prefix
                + (standard ? QStringLiteral("ScrollerTrack_fil") : QStringLiteral("ScrollerTrack_fill")),
            [=] { return track(t, false); });
        put(t.prefix + QStringLiteral("ScrollerTrack_Vertical-fill"), [=] { return track(t, true); });
        const QString states = standard ? QStringLiteral("ND") : QStringLiteral("NDP");
        for (QChar state : states) {
            const QColor c = knobColor(t, state);
            const QString s = QString(state);
            // The vertical knob is drawn from its "bottom" cap at the knob's
            // first edge (the top on screen) to its "top" cap at the far edge.
            put(t.prefix + QStringLiteral("Scroller-bottomCap-%1.tiff").arg(s),
                [=] { return knobSlice(c, true, 0); });
            put(t.prefix + QStringLiteral("Scroller-topCap-%1.tiff").arg(s),
                [=] { return knobSlice(c, true, 2); });
            put(t.prefix + QStringLiteral("Scroller_Vertical-fill-%1.tiff").arg(s),
                [=] { return knobSlice(c, true, 1); });
            put(t.prefix + QStringLiteral("Scroller-leftCap-%1.tiff").arg(s),
                [=] { return knobSlice(c, false, 0); });
            put(t.prefix + QStringLiteral("Scroller-rightCap-%1.tiff").arg(s),
                [=] { return knobSlice(c, false, 2); });
            put(t.prefix + QStringLiteral("Scroller-fill-%1.tiff").arg(s),
                [=] { return knobSlice(c, false, 1); });
        }
        for (const QString &kind : kinds) {
            for (QChar state : QStringLiteral("NDP"))
                put(t.prefix + QStringLiteral("ScrollBar_Arrow_%1-%2.tiff").arg(kind, QString(state)),
                    [=] { return arrow(t, kind, state); });
        }
        put(t.prefix + QStringLiteral("ScrollBar_noArrow_T.tiff"), [=] { return noArrowEnd(t, true); });
        put(t.prefix + QStringLiteral("ScrollBar_noArrow_L.tiff"), [=] { return noArrowEnd(t, false); });
    }
    // The corner squares below a vertical scroller.
    QImage corner = blankImage(15, 15);
    corner.fill(QColor(228, 228, 228));
    put(QStringLiteral("scrollerBottomCorner"), corner);
    QImage darkCorner = blankImage(15, 15);
    darkCorner.fill(QColor(48, 48, 48));
    put(QStringLiteral("scrollerDarkBottomCorner"), darkCorner);
}

// ---- Cells -----------------------------------------------------------------

// A spinner of twelve spokes, one frame per step, stacked in a column.
QImage progressStrip(const QColor &spoke)
{
    QImage strip = blankImage(progressFrameSize, progressFrameSize * progressFrameCount);
    QPainter p(&strip);
    p.setRenderHint(QPainter::Antialiasing);
    for (int frame = 0; frame < progressFrameCount; ++frame) {
        const QPointF centre(progressFrameSize / 2.0, frame * progressFrameSize + progressFrameSize / 2.0);
        for (int s = 0; s < 12; ++s) {
            const int age = (s - frame + 12) % 12; // the newest spoke is darkest
            QColor c = spoke;
            c.setAlphaF(0.25 + 0.75 * (11 - age) / 11.0);
            const double angle = s * M_PI / 6;
            const QPointF dir(std::sin(angle), -std::cos(angle));
            p.setPen(QPen(c, 2.2, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(centre + dir * 5, centre + dir * 10);
        }
    }
    return strip;
}

QImage actionArrow(const QColor &disc, const QColor &ink)
{
    QImage image = blankImage(14, 14);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(disc);
    p.drawEllipse(QRectF(0.5, 0.5, 13, 13));
    p.setBrush(ink);
    QPolygonF head;
    head << QPointF(5, 3.5) << QPointF(10, 7) << QPointF(5, 10.5);
    p.drawPolygon(head);
    return image;
}

// A disclosure triangle in a 10 x 10 picture: closed points right, open
// points down, half-open halfway.
// A disclosure triangle; an edge colour outlines it (the HUD triangles are
// light, and are drawn on white lists as well as on dark panels).
QImage triangle(double degrees, const QColor &color, const QColor &edge = QColor())
{
    QImage image = blankImage(10, 10);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(5, 5);
    p.rotate(degrees);
    if (edge.isValid())
        p.setPen(QPen(edge, 0.9));
    else
        p.setPen(Qt::NoPen);
    p.setBrush(color);
    QPolygonF tri;
    tri << QPointF(-2.5, -4) << QPointF(3.5, 0) << QPointF(-2.5, 4);
    p.drawPolygon(tri);
    return image;
}

void registerCells()
{
    put(QStringLiteral("ProgressAnimation.png"), [=] { return progressStrip(QColor(60, 60, 60)); });
    put(QStringLiteral("ProgressAnimationSelected.png"), [=] { return progressStrip(Qt::white); });
    {
        QImage pattern = blankImage(4, 20);
        QPainter p(&pattern);
        QLinearGradient g(0, 0, 0, 20);
        g.setColorAt(0, QColor(150, 164, 186));
        g.setColorAt(1, QColor(112, 127, 152));
        p.fillRect(pattern.rect(), g);
        p.fillRect(QRect(0, 0, 4, 1), QColor(172, 184, 203));
        p.end();
        put(QStringLiteral("SLPattern.tiff"), pattern);
    }
    {
        QImage aqua = blankImage(4, 16);
        QPainter p(&aqua);
        QLinearGradient g(0, 0, 0, 16);
        g.setColorAt(0, QColor(170, 205, 250));
        g.setColorAt(0.5, QColor(90, 150, 230));
        g.setColorAt(1, QColor(140, 190, 250));
        p.fillRect(aqua.rect(), g);
        p.end();
        put(QStringLiteral("AquaProgress.tiff"), aqua);
    }
    put(QStringLiteral("arrow.tiff"), [=] { return actionArrow(QColor(150, 150, 150), Qt::white); });
    put(QStringLiteral("arrowselected.tiff"), [=] { return actionArrow(Qt::white, QColor(60, 110, 200)); });
    put(QStringLiteral("arrowdown.tiff"), [=] { return actionArrow(QColor(90, 90, 90), Qt::white); });
    put(QStringLiteral("arrowdownselected.tiff"),
        [=] { return actionArrow(QColor(210, 220, 240), QColor(30, 60, 140)); });
    // The HUD lists' arrows: light discs on the dark panel.
    put(QStringLiteral("arrowHUD.tiff"),
        [=] { return actionArrow(QColor(120, 120, 125), QColor(38, 38, 40)); });
    put(QStringLiteral("arrowselectedHUD.tiff"),
        [=] { return actionArrow(Qt::white, QColor(80, 110, 170)); });
    put(QStringLiteral("arrowdownHUD.tiff"),
        [=] { return actionArrow(QColor(190, 190, 195), QColor(38, 38, 40)); });
    put(QStringLiteral("arrowdownselectedHUD.tiff"),
        [=] { return actionArrow(QColor(200, 210, 230), QColor(40, 60, 110)); });

    const struct {
        const char *state;
        double degrees;
    } triangles[] = {{"open", 90}, {"mid", 45}, {"closed", 0}};
    for (const auto &t : triangles) {
        const QString state = QString::fromLatin1(t.state);
        put(QStringLiteral("sl-titleTriangle_%1-N").arg(state),
            [=] { return triangle(t.degrees, QColor(112, 126, 140)); });
        put(QStringLiteral("sl-titleTriangle_%1-P").arg(state),
            [=] { return triangle(t.degrees, QColor(50, 60, 72)); });
        put(QStringLiteral("hud-titleTriangle_%1-N").arg(state),
            [=] { return triangle(t.degrees, QColor(235, 235, 235), QColor(110, 110, 110)); });
        put(QStringLiteral("hud-titleTriangle_%1-P").arg(state),
            [=] { return triangle(t.degrees, QColor(160, 160, 160), QColor(70, 70, 70)); });
    }
}

} // namespace

void registerImages()
{
    static std::once_flag once;
    std::call_once(once, [] {
        WTKSharedArtwork::registerImages(); // "bitogno" among the dividers' pictures
        registerDividers();
        registerScrollers();
        registerCells();
    });
}

QImage image(const QString &name)
{
    registerImages();
    // Views use them on the main thread only.
    static WFKImageCache pictures(WFKImageAdditions::bundleForClass(QStringLiteral("WTKSplitView")));
    return pictures.image(name);
}

} // namespace WTKListArtwork
