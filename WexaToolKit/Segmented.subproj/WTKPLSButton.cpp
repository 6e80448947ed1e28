#include "WTKPLSButton.h"

#include "WTKFontAdditions.h"

#include "WFKBezierPathAdditions.h"

#include <QPainter>

using namespace WFKBezierPathAdditions;

WTKPLSButtonShape wtkPLSButtonShape(qint64 mode, const QRectF &b)
{
    // The button's y grows downward: the grey rim leaves the bottom row
    // light, and the inner shape leaves one row of rim at the top and one
    // above that light row.
    const qreal x = b.x(), y = b.y(), w = b.width(), h = b.height();
    switch (mode) {
    case 0:
        return {bezierPathWithLeftRoundCorneredRect(b, 8),
                bezierPathWithLeftRoundCorneredRect(QRectF(x, y, w, h - 1), 8),
                bezierPathWithLeftRoundCorneredRect(QRectF(x + 1, y + 1, w - 2, h - 3), 8)};
    case 1: {
        QPainterPath outer, rim, inner;
        outer.addRect(b);
        rim.addRect(QRectF(x, y, w, h - 1));
        inner.addRect(QRectF(x, y + 1, w - 1, h - 3));
        return {outer, rim, inner};
    }
    case 2:
        return {bezierPathWithRightRoundCorneredRect(b, 8),
                bezierPathWithRightRoundCorneredRect(QRectF(x, y, w, h - 1), 8),
                bezierPathWithRightRoundCorneredRect(QRectF(x, y + 1, w - 1, h - 3), 8)};
    default:
        return {};
    }
}

WTKPLSButton::WTKPLSButton(QWidget *parent)
    : WTKBGButton(parent)
{
    setWindowBackgroundRedrawn(false);
    WTKBGButtonCell &c = cell();
    c.setImagePosition(WTKImagePosition::ImageOnly);
    c.setFont(WTKFontAdditions::detailsFontWithSize(11).value_or(WTKButtonCellBase::systemFont(11)));
    c.setTextColor(QColor::fromRgbF(0.216f, 0.216f, 0.216f));
}

WTKPLSButton::~WTKPLSButton() = default;

void WTKPLSButton::setMode(qint64 mode)
{
    m_mode = mode;
    update();
}

void WTKPLSButton::draw(QPainter &painter) const
{
    const QRectF bounds(rect());
    const WTKPLSButtonShape shape = wtkPLSButtonShape(m_mode, bounds);
    if (!shape.outer.isEmpty()) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(shape.outer, QColor::fromRgbF(0.898f, 0.898f, 0.898f));
        painter.fillPath(shape.rim, QColor::fromRgbF(0.5f, 0.5f, 0.5f)); // the system grey
        const bool clicked = cell().clicked();
        const auto grey = [](qreal w) { return QColor::fromRgbF(float(w), float(w), float(w)); };
        linearGradientWithStartColor(painter, shape.inner, clicked ? grey(0.784) : grey(1.0),
                                     clicked ? grey(0.937) : grey(0.753));
        painter.restore();
    }
    // The middle piece shows its image left of its title, a little lower.
    WTKBGButtonCell c = cell();
    if (m_mode == 1) {
        c.setVerticalOffset(2);
        c.setImagePosition(WTKImagePosition::ImageLeft);
    } else if (m_mode == 0 || m_mode == 2) {
        c.setImagePosition(WTKImagePosition::ImageOnly);
    }
    c.draw(painter, bounds, WTKCellDrawContext::forWidget(this));
}

void WTKPLSButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    draw(painter);
}
