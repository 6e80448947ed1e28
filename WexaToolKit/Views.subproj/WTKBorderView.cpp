#include "WTKBorderView.h"

#include "platform/ui/PaletteColors.h"

#include <optional>

#include "WFKBezierPathAdditions.h"
#include "WFKColorAdditions.h"
#include "WTKButtonCellBase.h"
#include "WTKViewArtwork.h"
#include "WTKViewDrawing.h"

#include "platform/foundation/Log.h"

#include <QPaintEvent>
#include <QPainter>

#include <cmath>

namespace {

// Draws in the view's upward coordinates: rectangles are given from the
// bottom edge of the bounds, as the modes are laid out.
class UpwardPainter
{
public:
    UpwardPainter(QPainter &painter, const QRectF &bounds) : m_painter(painter), m_bounds(bounds) {}

    // A rectangle fill that replaces what is below it.
    void line(const QRectF &r, const QColor &color)
    {
        m_painter.save();
        m_painter.setCompositionMode(QPainter::CompositionMode_Source);
        m_painter.fillRect(flip(r), color);
        m_painter.restore();
    }
    // A fill drawn over what is below it.
    void fillOver(const QRectF &r, const QColor &color) { m_painter.fillRect(flip(r), color); }
    void gradient(const QRectF &r, const QColor &bottom, const QColor &top)
    {
        wtkFillVerticalGradient(m_painter, flip(r), bottom, top);
    }
    void roundedFill(const QRectF &r, qreal radius, const QColor &color)
    {
        m_painter.save();
        m_painter.setRenderHint(QPainter::Antialiasing);
        m_painter.fillPath(WFKBezierPathAdditions::bezierPathWithRoundCorneredRect(flip(r), radius), color);
        m_painter.restore();
    }
    QRectF flip(const QRectF &r) const { return wtkFlipRect(r, m_bounds); }

private:
    QPainter &m_painter;
    QRectF m_bounds;
};

void drawLightBox(UpwardPainter &up, const QRectF &b, const QColor &innerFill)
{
    // One line along each edge, each taken off what remains.
    QRectF rest = b;
    up.line(QRectF(rest.x(), rest.y() + rest.height() - 1, rest.width(), 1), wtkLightGrayColor());
    rest.setHeight(rest.height() - 1);
    up.line(QRectF(rest.x(), rest.y(), 1, rest.height()), wtkLightGrayColor());
    rest.setLeft(rest.left() + 1);
    up.line(QRectF(rest.x(), rest.y(), rest.width(), 1), wtkLightGrayColor());
    rest.setTop(rest.top() + 1);
    up.line(QRectF(rest.x() + rest.width() - 1, rest.y(), 1, rest.height()), wtkLightGrayColor());
    rest.setWidth(rest.width() - 1);
    up.fillOver(rest, innerFill);
}

void drawMetalBar(QPainter &painter, UpwardPainter &up, const QRectF &b)
{
    const QImage metal = WTKViewArtwork::toolkitImage(QStringLiteral("MetalBarEdited.tiff"));
    const int iw = metal.width();
    if (iw > 0) {
        painter.save();
        painter.setClipRect(b, Qt::IntersectClip);
        for (qreal x = 0; x < b.width(); x += iw)
            wtkDrawImage(painter, metal, up.flip(QRectF(b.x() + x, b.y() + 1, iw, metal.height())));
        painter.restore();
    }
    up.line(QRectF(b.x(), b.y(), b.width(), 1), wtkDarkGrayColor());
}

} // namespace

void wtkDrawBorder(QPainter &painter, const WTKBorderStyle &style, const QRectF &bounds, const QRectF &dirty)
{
    UpwardPainter up(painter, bounds);
    const qreal x = bounds.x(), y = bounds.y(), w = bounds.width(), h = bounds.height();
    const QRectF b = bounds;
    const QRectF r = up.flip(dirty); // the dirty rectangle, upward
    const QColor white(Qt::white);

    switch (style.mode) {
    case WTKBorderLightBoxMode:
        drawLightBox(up, b, QColor::fromRgbF(1, 1, 1, 0.6));
        break;
    case WTKBorderTopLinesMode:
        up.line(QRectF(x, y + h - 1, w, 1), wtkLightGrayColor());
        up.line(QRectF(x, y + h - 2, w, 1), white);
        break;
    case WTKBorderBottomLinesMode:
        up.line(QRectF(x, y, w, 1), QColor::fromRgbF(0.9, 0.9, 0.9));
        up.line(QRectF(x, y + 1, w, 1), wtkGrayColor());
        break;
    case WTKBorderRaisedBottomLinesMode:
        up.line(QRectF(x, y + 1, w, 1), white);
        up.line(QRectF(x, y + 2, w, 1), wtkGrayColor());
        break;
    case WTKBorderPantherMode:
        platform::log(QStringLiteral("*** WTKBorderPantherMode deprecated ***"));
        break;
    case WTKBorderBlackRoundedMode:
        up.roundedFill(r, 30, QColor::fromRgbF(0, 0, 0, 0.6));
        break;
    case WTKBorderWhiteBackMode:
        platform::log(QStringLiteral("*** WTKBorderWhiteBackMode deprecated ***"));
        break;
    case WTKBorderTitleBarMode:
        up.gradient(b, wtkGrey(201), wtkGrey(235));
        up.line(QRectF(x, y, w, 1), wtkGrey(151));
        break;
    case WTKBorderRoundedFillMode:
        up.roundedFill(b, 16,
                       style.backgroundColor.isValid() ? style.backgroundColor : QColor::fromRgbF(0, 0, 0, 0.85));
        break;
    case WTKBorderWhiteBottomLineMode:
        up.line(QRectF(r.x(), r.y(), r.width(), 1), white);
        break;
    case WTKBorderLeftLineMode:
        up.fillOver(b, wtkGrey(236));
        up.line(QRectF(x, y, 1, h), wtkLightGrayColor());
        break;
    case WTKBorderRightLineMode:
        up.fillOver(b, wtkGrey(236));
        up.line(QRectF(x + w - 1, y, 1, h), wtkLightGrayColor());
        break;
    case WTKBorderFillMode:
        // Nothing is painted until a colour is given.
        if (style.backgroundColor.isValid())
            up.fillOver(b, style.backgroundColor);
        break;
    case WTKBorderFieldMode:
        wtkDrawFieldFrame(painter, b, WTKFieldLayout::Field);
        break;
    case WTKBorderSplitBarMode:
        up.gradient(b, wtkGrey(201), wtkGrey(235));
        up.line(QRectF(x + std::floor(w * 0.5) - 2, y, 1, h), wtkGrayColor());
        break;
    case WTKBorderMetalBarMode:
        drawMetalBar(painter, up, b);
        break;
    case WTKBorderLightGrayMode:
        up.fillOver(b, wtkLightGrayColor());
        up.line(QRectF(x, y, w, 1), white);
        break;
    case WTKBorderLightGradientMode:
        up.gradient(b, WFKColorAdditions::highlightWithLevel(wtkLightGrayColor(), 0.3),
                    WFKColorAdditions::highlightWithLevel(wtkLightGrayColor(), 0.7));
        up.line(QRectF(x, y + h - 1, w, 1), wtkGrayColor());
        break;
    case WTKBorderDarkGradientMode:
        up.gradient(b, wtkGrey(135), wtkGrey(237));
        break;
    case WTKBorderTopLineMode:
        up.fillOver(b, wtkGrey(236));
        up.line(QRectF(x, y + h - 1, w, 1), wtkLightGrayColor());
        break;
    case WTKBorderTextFieldMode: {
        up.line(b, white);
        const QColor dark = QColor::fromRgbF(0.549, 0.549, 0.549);
        const QColor light = QColor::fromRgbF(0.922, 0.922, 0.922);
        up.line(QRectF(x + 1, y + h - 1, w - 2, 1), dark);
        up.line(QRectF(x + 1, y + 1, 1, h), dark);
        up.line(QRectF(x + 1, y + 1, w - 2, 1), dark);
        up.line(QRectF(x + 1, y, w - 2, 1), light);
        up.line(QRectF(x, y + 1, 1, h - 2), light);
        up.line(QRectF(x + w - 1, y + 1, 1, h - 2), light);
        break;
    }
    case WTKBorderTitleBarTopLineMode:
        up.gradient(b, wtkGrey(201), wtkGrey(235));
        up.line(QRectF(x, y + h - 1, w, 1), wtkGrayColor());
        break;
    case WTKBorderOpaqueBoxMode:
        drawLightBox(up, b, white);
        break;
    case WTKBorderColorGradientMode:
        // Like mode 13, nothing is painted until both colours are given
        // (an unset colour would otherwise fill as opaque black).
        if (style.backgroundColor.isValid() && style.otherBackgroundColor.isValid())
            up.gradient(b, style.backgroundColor, style.otherBackgroundColor);
        break;
    case WTKBorderInsetFrameMode:
    default: {
        const QColor dark = wtkGrey(109);
        up.line(QRectF(x + 1, y + h - 2, w - 2, 1), dark);
        up.line(QRectF(x + 1, y + 1, 1, h), dark);
        up.line(QRectF(x + w - 2, y, 1, h), dark);
        up.line(QRectF(x + 1, y + 1, w - 2, 1), dark);
        up.line(QRectF(x + 1, y + h - 1, w - 2, 1), wtkGrey(147));
        const QColor light = wtkGrey(224);
        up.line(QRectF(x + 1, y, w - 2, 1), light);
        up.line(QRectF(x, y + 1, 1, h - 2), light);
        up.line(QRectF(x + w - 1, y + 1, 1, h - 2), light);
        break;
    }
    }
}

WTKBorderView::WTKBorderView(QWidget *parent)
    : QWidget(parent)
{
}

WTKBorderView::~WTKBorderView() = default;

void WTKBorderView::setBackgroundColor(const QColor &color)
{
    if (color.isValid())
        m_style.backgroundColor = color;
}

void WTKBorderView::setOtherBackgroundColor(const QColor &color)
{
    if (color.isValid())
        m_style.otherBackgroundColor = color;
}

void WTKBorderView::paintEvent(QPaintEvent *event)
{
    // The bars and frames drawn in the toolkit's own light greys are turned
    // over in a dark palette; the black rounded box and the fills in a
    // colour the caller chose stay as they are.
    const bool greys = m_style.mode != WTKBorderBlackRoundedMode && m_style.mode != WTKBorderRoundedFillMode
        && m_style.mode != WTKBorderFillMode && m_style.mode != WTKBorderColorGradientMode;
    std::optional<platform::PaletteCanvas> canvas;
    if (greys)
        canvas.emplace(this);
    QPainter painter(canvas ? canvas->device() : static_cast<QPaintDevice *>(this));
    wtkDrawBorder(painter, m_style, QRectF(rect()), QRectF(event->rect()));
    painter.end();
    const bool insetMode = m_style.mode == WTKBorderInsetFrameMode || m_style.mode == WTKBorderTextFieldMode
        || m_style.mode < 0 || m_style.mode > WTKBorderColorGradientMode;
    if (m_autoresizeSubview && insetMode)
        insetLastSubview();
}

void WTKBorderView::insetLastSubview()
{
    const QObjectList &kids = children();
    for (auto it = kids.crbegin(); it != kids.crend(); ++it) {
        if (auto *child = qobject_cast<QWidget *>(*it); child && !child->isWindow()) {
            const QRect inset(2, 2, width() - 4, height() - 4);
            if (child->geometry() != inset)
                child->setGeometry(inset);
            return;
        }
    }
}
