#include "WTKScroller.h"

#include "WTKButtonCellBase.h"
#include "WTKListArtwork.h"
#include "WTKWindowAdditions.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

const QString debugKey = QStringLiteral("WTKScrollerDebug");

bool debugEnabled()
{
    return platform::UserDefaults::standardUserDefaults().boolForKey(debugKey);
}

// Read once, for the logging of whole passes and knob drags.
bool passDebugEnabled()
{
    static const bool enabled = debugEnabled();
    return enabled;
}

QString rectText(const QRectF &r)
{
    return QStringLiteral("{{%1, %2}, {%3, %4}}").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Draws the picture with its lower-left corner at the point.
void compositeAt(QPainter &painter, const QImage &image, const QPointF &lowerLeft)
{
    wtkDrawImageAt(painter, image, QPointF(lowerLeft.x(), lowerLeft.y() - image.height()));
}

} // namespace

namespace WTKScrollerGeometry {

WTKScrollBarVariant variantFromDefaults(const QString &value)
{
    if (value == QLatin1String("Single"))
        return WTKScrollBarVariant::Single;
    if (value == QLatin1String("DoubleMin"))
        return WTKScrollBarVariant::DoubleMin;
    if (value == QLatin1String("DoubleBoth"))
        return WTKScrollBarVariant::DoubleBoth;
    return WTKScrollBarVariant::Pair;
}

Parts parts(bool horizontal, const QSizeF &size, WTKScrollBarVariant variant, bool showArrows,
            double proportion, double position)
{
    const double length = horizontal ? size.width() : size.height();
    const double across = horizontal ? size.height() : size.width();
    auto span = [&](double start, double extent) {
        return horizontal ? QRectF(start, 0, extent, across) : QRectF(0, start, across, extent);
    };
    Parts p;
    const bool arrows = showArrows && length >= 2 * arrowLength + minimumKnobLength;
    double slotStart = 0, slotLength = length;
    if (arrows) {
        if (variant == WTKScrollBarVariant::Pair) {
            p.decrementLine = span(length - 2 * arrowLength, arrowLength);
            p.incrementLine = span(length - arrowLength, arrowLength);
            slotLength = length - 2 * arrowLength;
        } else {
            p.decrementLine = span(0, arrowLength);
            p.incrementLine = span(length - arrowLength, arrowLength);
            slotStart = arrowLength;
            slotLength = length - 2 * arrowLength;
        }
    }
    p.knobSlot = span(slotStart, slotLength);
    if (proportion > 0 && proportion < 1) {
        const double knobLength = std::min(slotLength, std::max(minimumKnobLength, slotLength * proportion));
        const double at = slotStart + (slotLength - knobLength) * std::clamp(position, 0.0, 1.0);
        p.knob = span(at, knobLength);
    }
    return p;
}

QRectF adjustedArrowRect(bool horizontal, WTKScrollBarVariant variant, WTKScrollerArrow arrow, const QRectF &rect)
{
    double pos = horizontal ? rect.x() : rect.y();
    double len = horizontal ? rect.width() : rect.height();
    if (variant == WTKScrollBarVariant::Single) {
        if (pos != 0)
            pos -= 12;
        len += 12;
    } else if (arrow == WTKScrollerArrow::Decrement) {
        pos = 0;
        len += 4;
    } else {
        pos -= 28;
        len += 28;
    }
    return horizontal ? QRectF(pos, rect.y(), len, rect.height()) : QRectF(rect.x(), pos, rect.width(), len);
}

QChar arrowStateLetter(bool partHighlighted, bool windowLooksActive, bool windowIsMain)
{
    if (partHighlighted)
        return QLatin1Char('P');
    return (windowLooksActive || windowIsMain) ? QLatin1Char('N') : QLatin1Char('D');
}

QChar knobStateLetter(int scrollStyle, bool knobIsTracked, bool windowLooksActive, bool windowIsMain)
{
    if (!windowLooksActive && !windowIsMain)
        return QLatin1Char('D');
    const bool hasPressedImages = scrollStyle == WTKScrollStyleLight || scrollStyle == WTKScrollStyleDark
        || scrollStyle == WTKScrollStyleHUD;
    return knobIsTracked && hasPressedImages ? QLatin1Char('P') : QLatin1Char('N');
}

QString themePrefix(int scrollStyle)
{
    switch (scrollStyle) {
    case WTKScrollStyleLight: return QStringLiteral("Light-");
    case WTKScrollStyleDark: return QStringLiteral("Dark-");
    case WTKScrollStyleHUD: return QStringLiteral("HUD-");
    default: return QString();
    }
}

} // namespace WTKScrollerGeometry

using namespace WTKScrollerGeometry;

WTKScroller::WTKScroller(QWidget *parent)
    : WTKScroller(false, parent)
{
}

WTKScroller::WTKScroller(bool horizontal, QWidget *parent)
    : QScrollBar(horizontal ? Qt::Horizontal : Qt::Vertical, parent), m_isHorizontal(horizontal)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(20, 16);
}

WTKScroller::~WTKScroller() = default;

void WTKScroller::setShowsArrows(bool shows)
{
    m_showsArrows = shows;
    update();
}

QSize WTKScroller::sizeHint() const
{
    const int thickness = static_cast<int>(scrollerWidth);
    return m_isHorizontal ? QSize(100, thickness) : QSize(thickness, 100);
}

QSize WTKScroller::minimumSizeHint() const
{
    const int thickness = static_cast<int>(scrollerWidth);
    return m_isHorizontal ? QSize(thickness * 2, thickness) : QSize(thickness, thickness * 2);
}

Parts WTKScroller::parts() const
{
    const double range = double(maximum()) - minimum();
    const double proportion = range <= 0 ? 1 : pageStep() / (range + pageStep());
    const double position = range <= 0 ? 0 : (sliderPosition() - minimum()) / range;
    const WTKScrollBarVariant variant = variantFromDefaults(
        platform::UserDefaults::standardUserDefaults().stringForKey(QStringLiteral("AppleScrollBarVariant")));
    return WTKScrollerGeometry::parts(m_isHorizontal, QSizeF(size()), variant, m_showsArrows, proportion, position);
}

WTKScrollerPart WTKScroller::testPart(const QPointF &point) const
{
    const Parts p = parts();
    if (p.knob.contains(point))
        return WTKScrollerPart::Knob;
    if (p.decrementLine.contains(point))
        return WTKScrollerPart::DecrementLine;
    if (p.incrementLine.contains(point))
        return WTKScrollerPart::IncrementLine;
    if (p.knobSlot.contains(point))
        return WTKScrollerPart::KnobSlot;
    return WTKScrollerPart::NoPart;
}

QImage WTKScroller::themeImage(const QString &name) const
{
    return WTKListArtwork::image(themePrefix(int(m_scrollStyle)) + name);
}

QImage WTKScroller::arrowImage(const QString &kind, QChar state) const
{
    return themeImage(QStringLiteral("ScrollBar_Arrow_%1-%2.tiff").arg(kind, QString(state)));
}

bool WTKScroller::looksActive() const
{
    return WTKWindowAdditions::windowHasActiveAppearance(this);
}

bool WTKScroller::isMain() const
{
    return WTKWindowAdditions::isMainWindow(this);
}

void WTKScroller::paintTrack(QPainter &painter, const QRectF &rect)
{
    const bool standard = themePrefix(int(m_scrollStyle)).isEmpty();
    const QString name = m_isHorizontal
        ? (standard ? QStringLiteral("ScrollerTrack_fil") : QStringLiteral("ScrollerTrack_fill"))
        : QStringLiteral("ScrollerTrack_Vertical-fill");
    wtkDrawImage(painter, themeImage(name), rect);
    m_drawBackground = false;
}

void WTKScroller::drawScroller(QPainter &painter)
{
    if (passDebugEnabled())
        platform::log(QStringLiteral("--- [WTKScroller] start drawRect %1 ---").arg(m_isHorizontal ? 1 : 0));
    m_drawBackground = true;
    // A scroller with nothing to scroll (its content fits) or switched off
    // has no usable parts: neither arrows nor knob, only its track below.
    if (isEnabled() && maximum() > minimum()) {
        const bool pressedArrow = m_hitPart == WTKScrollerPart::DecrementLine || m_hitPart == WTKScrollerPart::IncrementLine;
        drawArrow(painter, WTKScrollerArrow::Decrement, pressedArrow && m_hitPart == WTKScrollerPart::DecrementLine);
        drawArrow(painter, WTKScrollerArrow::Increment, pressedArrow);
        drawKnob(painter);
    }
    if (m_drawBackground) {
        if (passDebugEnabled())
            platform::log(QStringLiteral("--- [WTKScroller] no arrows must draw the background from drawRect ---"));
        paintTrack(painter, QRectF(rect()));
        if (passDebugEnabled())
            platform::log(QStringLiteral("--- [WTKScroller] no arrows must draw the background from drawRect is over ---"));
    }
    if (passDebugEnabled())
        platform::log(QStringLiteral("--- end drawRect ---"));
}

void WTKScroller::drawArrow(QPainter &painter, WTKScrollerArrow arrow, bool highlight)
{
    // The increment call draws both arrows of the pair, so it carries the
    // press of either.
    const WTKScrollerPart part = arrow == WTKScrollerArrow::Increment ? WTKScrollerPart::IncrementLine
                                                                       : WTKScrollerPart::DecrementLine;
    drawArrowHighlightPart(painter, arrow, highlight ? part : WTKScrollerPart::NoPart);
}

void WTKScroller::drawArrowHighlightPart(QPainter &painter, WTKScrollerArrow arrow, WTKScrollerPart highlightedPart)
{
    if (debugEnabled())
        // The highlighted part is the arrow itself, or -1 (as unsigned) for none.
        platform::log(QStringLiteral("--- start drawArrow %1 %2 ---")
                          .arg(quint64(arrow))
                          .arg(highlightedPart == WTKScrollerPart::NoPart ? ~quint64(0) : quint64(arrow)));
    const WTKScrollBarVariant variant = variantFromDefaults(
        platform::UserDefaults::standardUserDefaults().stringForKey(QStringLiteral("AppleScrollBarVariant")));
    const Parts p = parts();
    const QRectF platformRect = arrow == WTKScrollerArrow::Decrement ? p.decrementLine : p.incrementLine;
    if (m_drawBackground)
        paintTrack(painter, QRectF(rect()));
    if (platformRect.isEmpty() && m_showsArrows)
        return;
    const bool highlighted = highlightedPart != WTKScrollerPart::NoPart;
    if (!m_showsArrows) {
        const QImage end = themeImage(m_isHorizontal ? QStringLiteral("ScrollBar_noArrow_L.tiff")
                                                     : QStringLiteral("ScrollBar_noArrow_T.tiff"));
        const QRectF r(rect());
        if (!end.isNull())
            compositeAt(painter, end, QPointF(r.x() + r.width() - end.width(), r.y() + r.height()));
        return;
    }
    const QRectF r = adjustedArrowRect(m_isHorizontal, variant, arrow, platformRect);
    const double rx = r.x(), ry = r.y(), rw = r.width(), rh = r.height();
    switch (variant) {
    case WTKScrollBarVariant::Single: {
        paintTrack(painter, r);
        const bool decrement = arrow == WTKScrollerArrow::Decrement;
        // Apart, each arrow looks pressed only while it is the one pressed.
        const WTKScrollerPart own = decrement ? WTKScrollerPart::DecrementLine : WTKScrollerPart::IncrementLine;
        const QChar singleState = arrowStateLetter(highlighted && m_hitPart == own, looksActive(), isMain());
        const QImage image = arrowImage(m_isHorizontal ? (decrement ? QStringLiteral("LL") : QStringLiteral("RR"))
                                                       : (decrement ? QStringLiteral("TT") : QStringLiteral("BB")),
                                        singleState);
        if (m_isHorizontal && decrement)
            compositeAt(painter, image, QPointF(rx, ry + rh));
        else if (decrement)
            compositeAt(painter, image, QPointF(rx, ry + image.height()));
        else if (m_isHorizontal)
            compositeAt(painter, image, QPointF(rx + rw - image.width(), ry + rh));
        else
            compositeAt(painter, image, QPointF(rx, ry + rh));
        break;
    }
    case WTKScrollBarVariant::Pair:
        if (arrow == WTKScrollerArrow::Decrement) {
            // This call stands for the end piece at the minimum end.
            paintTrack(painter, QRectF(rx, ry + rh, rw, rh));
            compositeAt(painter,
                        themeImage(m_isHorizontal ? QStringLiteral("ScrollBar_noArrow_L.tiff")
                                                  : QStringLiteral("ScrollBar_noArrow_T.tiff")),
                        QPointF(rx, ry + rh));
        } else {
            const bool active = looksActive() || isMain();
            auto letter = [&](WTKScrollerPart part) {
                return highlighted && m_hitPart == part ? QLatin1Char('P') : arrowStateLetter(false, active, false);
            };
            const QImage increment = arrowImage(m_isHorizontal ? QStringLiteral("RR2") : QStringLiteral("BB2"),
                                                letter(WTKScrollerPart::IncrementLine));
            const QImage decrement = arrowImage(m_isHorizontal ? QStringLiteral("LR") : QStringLiteral("TB"),
                                                letter(WTKScrollerPart::DecrementLine));
            if (m_isHorizontal) {
                const double x = rx + rw - increment.width();
                compositeAt(painter, increment, QPointF(x, ry + rh));
                compositeAt(painter, decrement, QPointF(x - decrement.width(), ry + rh));
            } else {
                compositeAt(painter, increment, QPointF(rx, ry + rh));
                compositeAt(painter, decrement, QPointF(rx, ry + rh - increment.height()));
            }
        }
        break;
    case WTKScrollBarVariant::DoubleMin:
    case WTKScrollBarVariant::DoubleBoth:
        break;
    }
}

void WTKScroller::drawKnob(QPainter &painter)
{
    const bool debug = debugEnabled();
    if (debug)
        platform::log(QStringLiteral("--- [WTKScroller] start drawKnob ---"));
    const Parts p = parts();
    if (debug)
        platform::log(QStringLiteral("NSScrollerKnobSlot %1 - %2").arg(rectText(p.knobSlot)).arg(m_knobIsTracked ? 1 : 0));
    if (m_drawBackground) {
        if (debug)
            platform::log(QStringLiteral("--- [WTKScroller] start background into drawKnob ---"));
        paintTrack(painter, p.knobSlot);
    }
    const QRectF k = p.knob;
    if (debug)
        platform::log(QStringLiteral("NSScrollerKnob %1").arg(rectText(k)));
    if (k.isEmpty())
        return;
    const QString state(knobStateLetter(int(m_scrollStyle), m_knobIsTracked, looksActive(), isMain()));
    auto slice = [&](const char *name) { return themeImage(QString::fromLatin1(name).arg(state)); };
    if (m_isHorizontal) {
        const QImage left = slice("Scroller-leftCap-%1.tiff");
        const QImage fill = slice("Scroller-fill-%1.tiff");
        const QImage right = slice("Scroller-rightCap-%1.tiff");
        wtkDrawImage(painter, left, QRectF(k.x(), k.y() + 1, left.width(), left.height()));
        wtkDrawImage(painter, fill, QRectF(k.x() + left.width(), k.y() + 1, k.width() - left.width() - right.width(),
                                       left.height()));
        wtkDrawImage(painter, right, QRectF(k.x() + k.width() - right.width(), k.y() + 1, right.width(), right.height()));
    } else {
        const QImage bottom = slice("Scroller-bottomCap-%1.tiff");
        const QImage fill = slice("Scroller_Vertical-fill-%1.tiff");
        const QImage top = slice("Scroller-topCap-%1.tiff");
        wtkDrawImage(painter, bottom, QRectF(k.x() + 1, k.y(), bottom.width(), bottom.height()));
        wtkDrawImage(painter, fill, QRectF(k.x() + 1, k.y() + bottom.height(), bottom.width(),
                                       k.height() - bottom.height() - top.height()));
        wtkDrawImage(painter, top, QRectF(k.x() + 1, k.y() + k.height() - top.height(), top.width(), top.height()));
    }
    if (debug)
        platform::log(QStringLiteral("--- [WTKScroller] end drawKnob ---"));
}

void WTKScroller::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    drawScroller(painter);
}

void WTKScroller::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const QPointF point = event->position();
    m_hitPart = testPart(point);
    switch (m_hitPart) {
    case WTKScrollerPart::DecrementLine:
        triggerAction(SliderSingleStepSub);
        setRepeatAction(SliderSingleStepSub);
        break;
    case WTKScrollerPart::IncrementLine:
        triggerAction(SliderSingleStepAdd);
        setRepeatAction(SliderSingleStepAdd);
        break;
    case WTKScrollerPart::KnobSlot: {
        const QRectF knob = parts().knob;
        const bool before = m_isHorizontal ? point.x() < knob.x() : point.y() < knob.y();
        triggerAction(before ? SliderPageStepSub : SliderPageStepAdd);
        setRepeatAction(before ? SliderPageStepSub : SliderPageStepAdd);
        break;
    }
    case WTKScrollerPart::Knob: {
        if (passDebugEnabled())
            platform::log(QStringLiteral("--- [WTKScroller] start tracking knob ---"));
        m_knobIsTracked = true;
        const QRectF knob = parts().knob;
        m_dragOffset = m_isHorizontal ? point.x() - knob.x() : point.y() - knob.y();
        setSliderDown(true);
        break;
    }
    case WTKScrollerPart::NoPart:
        break;
    }
    update();
}

void WTKScroller::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_knobIsTracked)
        return;
    const Parts p = parts();
    const double slotStart = m_isHorizontal ? p.knobSlot.x() : p.knobSlot.y();
    const double slotLength = m_isHorizontal ? p.knobSlot.width() : p.knobSlot.height();
    const double knobLength = m_isHorizontal ? p.knob.width() : p.knob.height();
    const double travel = slotLength - knobLength;
    if (travel <= 0)
        return;
    const double along = (m_isHorizontal ? event->position().x() : event->position().y()) - m_dragOffset - slotStart;
    const double fraction = std::clamp(along / travel, 0.0, 1.0);
    setSliderPosition(minimum() + static_cast<int>(std::lround(fraction * (maximum() - minimum()))));
}

void WTKScroller::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    setRepeatAction(SliderNoAction);
    if (m_knobIsTracked) {
        m_knobIsTracked = false;
        setSliderDown(false);
        if (passDebugEnabled())
            platform::log(QStringLiteral("--- [WTKScroller] end tracking knob ---"));
    }
    m_hitPart = WTKScrollerPart::NoPart;
    update();
}
