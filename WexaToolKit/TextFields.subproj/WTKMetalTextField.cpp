#include "WTKMetalTextField.h"

#include "WTKViewDrawing.h"
#include "WTKWindowAdditions.h"

#include "platform/ui/PaletteColors.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>
#include <optional>

WTKEmbossedTextRects wtkEmbossedTextRects(const QRectF &bounds, qreal textHeight)
{
    const qreal y = std::floor((bounds.height() - textHeight) / 2);
    return {QRectF(bounds.x(), bounds.y() + y + 1, bounds.width(), bounds.height()),
            QRectF(bounds.x(), bounds.y() + y, bounds.width(), bounds.height())};
}

WTKMetalTextField::WTKMetalTextField(QWidget *parent) : WTKMetalTextField(QString(), parent) {}

WTKMetalTextField::WTKMetalTextField(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // The small size of the bars and lists: 11 pixels (as points it came
    // out a third larger than the rows and buttons beside it).
    QFont small = font();
    small.setPixelSize(11);
    setFont(small);
    setTextInteractionFlags(Qt::NoTextInteraction);
}

void WTKMetalTextField::setTextColor(const QColor &color)
{
    if (m_textColor == color)
        return;
    m_textColor = color;
    update();
}

void WTKMetalTextField::setInvertColors(bool invert)
{
    if (m_invertColors == invert)
        return;
    m_invertColors = invert;
    update();
}

QColor WTKMetalTextField::upperColor(bool active) const
{
    const QColor colour = active ? m_textColor : wtkGrayColor();
    return m_invertColors ? QColor(Qt::white) : colour;
}

QColor WTKMetalTextField::lowerColor(bool active) const
{
    const QColor colour = active ? m_textColor : wtkGrayColor();
    return m_invertColors ? colour : QColor(Qt::white);
}

void WTKMetalTextField::paintEvent(QPaintEvent *)
{
    // Dark embossed text for light bars: turned over in a dark palette, as
    // the bars under it are. Inverted (white) text is for dark bars already.
    std::optional<platform::PaletteCanvas> canvas;
    if (!m_invertColors)
        canvas.emplace(this);
    QPainter painter(canvas ? canvas->device() : static_cast<QPaintDevice *>(this));
    painter.setFont(font());
    const bool active = WTKWindowAdditions::windowHasActiveAppearance(this);
    const QFontMetricsF metrics(font());
    const QRectF bounds(rect());
    const QString shown = metrics.elidedText(text(), Qt::ElideRight, bounds.width());
    const WTKEmbossedTextRects rects = wtkEmbossedTextRects(bounds, metrics.height());
    const Qt::Alignment horizontal = alignment() & Qt::AlignHorizontal_Mask;
    painter.setPen(lowerColor(active));
    painter.drawText(rects.lower, horizontal | Qt::AlignTop, shown);
    painter.setPen(upperColor(active));
    painter.drawText(rects.upper, horizontal | Qt::AlignTop, shown);
    painter.end();
}
