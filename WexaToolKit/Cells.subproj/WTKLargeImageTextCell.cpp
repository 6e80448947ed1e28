#include "WTKLargeImageTextCell.h"

#include "WTKShadowAdditions.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {

// Whether the row's style turns its texts white; the first style flag set
// decides, as it decides the background.
bool largeCellWhiteTexts(const WTKImageTextCell &cell, bool keyFocus)
{
    const bool highlighted = cell.isHighlighted();
    if (cell.drawAquaProgressBackground() || cell.drawBezierBackground() || cell.drawPatternBackground()
        || cell.drawMailPatternBackground())
        return highlighted;
    if (cell.drawSLBackground())
        return true;
    if (cell.drawSLGrayBackground())
        return false;
    return highlighted && keyFocus;
}

} // namespace

WTKLargeImageTextCell::WTKLargeImageTextCell() = default;
WTKLargeImageTextCell::~WTKLargeImageTextCell() = default;

QColor WTKLargeImageTextCell::shadowColour(const QColor &textColour)
{
    const WTKShadow shadow = textColour == QColor(Qt::white) ? WTKShadowAdditions::defaultTextShadow()
                                                             : WTKShadowAdditions::defaultWhiteTextShadow();
    return shadow.color;
}

QColor WTKLargeImageTextCell::titleEmbossColour(const QColor &titleColour) const
{
    if (groupPattern())
        return Qt::white;
    return shadowColour(titleColour);
}

void WTKLargeImageTextCell::setSubPartTitle(const QString &title)
{
    m_subPartTitle = title;
    setDeltaTopAlignment(4);
}

QRectF WTKLargeImageTextCell::subPartRect(const QRectF &frame, double mainTextX, double mainTextHeight) const
{
    const double width = frame.width() - 14 - (showActionCell() ? 12 : 0) - image().width();
    return QRectF(mainTextX, frame.y() + mainTextHeight + 5, width, frame.height() - mainTextHeight - 3);
}

void WTKLargeImageTextCell::draw(QPainter &painter, const QRectF &frame, const WTKImageTextDrawContext &context)
{
    const double x = frame.x(), y = frame.y(), w = frame.width();
    if (needsLine()) {
        const QRectF row = context.inOutlineView ? QRectF(0, y, x + w, frame.height()) : frame;
        painter.fillRect(QRectF(row.x() + 3, y + 9, row.width() - 6, 1), Qt::lightGray);
        painter.fillRect(QRectF(row.x() + 3, y + 10, row.width() - 6, 1), Qt::white);
        return;
    }
    const bool second = drawsSubPart();
    const bool keyFocus = context.isFirstResponder && context.windowIsKey;
    const bool white = largeCellWhiteTexts(*this, keyFocus);
    // With a second line the title sits at the top, 5 points down.
    setTopAligned(second);
    if (second)
        setDeltaTopAlignment(5);
    // A highlighted row on the Aqua background has a white title too.
    const QColor textColour = textColor();
    const bool whiteOnAqua = white && drawAquaProgressBackground();
    if (whiteOnAqua)
        setTextColor(Qt::white);
    WTKImageTextCell::draw(painter, frame, context);
    if (whiteOnAqua)
        setTextColor(textColour);
    if (second)
        setDeltaTopAlignment(4);
    if (!second)
        return;
    const QFontMetricsF main(font());
    const double textX = x + image().width() + 4 + tabulationWidth() + 3;
    const QRectF rect = subPartRect(frame, textX, main.height());
    const QFont subFont = m_subPartFont.value_or(font());
    const QFontMetricsF metrics(subFont);
    painter.save();
    painter.setFont(subFont);
    // The light grey row's second line is light grey.
    const bool greyRow = drawSLGrayBackground() && !drawAquaProgressBackground() && !drawBezierBackground()
        && !drawPatternBackground() && !drawMailPatternBackground() && !drawSLBackground();
    const QColor colour = white ? QColor(Qt::white) : greyRow ? QColor(Qt::lightGray) : subPartColor();
    const QString shown = metrics.elidedText(m_subPartTitle, Qt::ElideMiddle, rect.width());
    painter.setPen(shadowColour(colour));
    painter.drawText(rect.translated(0, 1), Qt::AlignLeft | Qt::AlignTop, shown);
    painter.setPen(colour);
    painter.drawText(rect, Qt::AlignLeft | Qt::AlignTop, shown);
    painter.restore();
}
