#include "WTKLargeImageTextCell.h"

#include "WTKShadowAdditions.h"

#include "WFKColorAdditions.h"
#include "platform/ui/Painting.h"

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

QColor WTKLargeImageTextCell::roundedBackgroundColour(const QColor &selectedBackground)
{
    return selectedBackground.isValid() ? WFKColorAdditions::shadowWithLevel(selectedBackground, 0.05)
                                        : QColor(191, 216, 250);
}

QRectF WTKLargeImageTextCell::roundedBackgroundRect(const QRectF &frame)
{
    return QRectF(frame.x() + 1, frame.y(), frame.width() - 2, frame.height());
}

QColor WTKLargeImageTextCell::titleEmbossColour(const QColor &titleColour) const
{
    if (groupPattern())
        return Qt::white;
    return shadowColour(titleColour);
}

QColor WTKLargeImageTextCell::secondPartEmbossColour(const QColor &secondPartColour) const
{
    return shadowColour(secondPartColour);
}

void WTKLargeImageTextCell::adjustColours(WTKImageTextColours &colours, const WTKImageTextDrawContext &) const
{
    // The first style flag set decides: the pattern only when neither the
    // Aqua nor the rounded background comes before it.
    if (drawAquaProgressBackground() || drawBezierBackground() || !drawPatternBackground() || isHighlighted())
        return;
    colours.badge = WFKColorAdditions::lighterBlueGradientColor();
    colours.badgeEnd = WFKColorAdditions::darkerBlueGradientColor();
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
        painter.fillRect(QRectF(row.x() + 3, y + 9, row.width() - 6, 1), platform::namedLightGray());
        painter.fillRect(QRectF(row.x() + 3, y + 10, row.width() - 6, 1), Qt::white);
        return;
    }
    // A row with a second line has its title at the top, 5 points down,
    // even when the line itself is not drawn for want of an image.
    const bool hasSecondLine = !m_subPartTitle.isEmpty();
    const bool second = drawsSubPart();
    const bool keyFocus = context.isFirstResponder && context.windowIsKey;
    const bool white = largeCellWhiteTexts(*this, keyFocus);
    setTopAligned(hasSecondLine);
    if (hasSecondLine)
        setDeltaTopAlignment(5);
    // The rounded background of large rows is their own: a row not
    // highlighted sits on a lightly shaded rounded rectangle, a highlighted
    // one on nothing, in white.
    const bool ownBezier = drawBezierBackground() && !drawAquaProgressBackground();
    if (ownBezier) {
        if (!isHighlighted()) {
            painter.save();
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(WTKLargeImageTextCell::roundedBackgroundColour(selectedBgColor()));
            painter.drawRoundedRect(roundedBackgroundRect(frame), 2, 2);
            painter.restore();
        }
        setDrawBezierBackground(false);
    }
    // A highlighted row on the Aqua or rounded background has a white title too.
    const QColor textColour = textColor();
    const bool forcedWhite = white && (drawAquaProgressBackground() || ownBezier);
    if (forcedWhite)
        setTextColor(Qt::white);
    WTKImageTextCell::draw(painter, frame, context);
    if (forcedWhite)
        setTextColor(textColour);
    if (ownBezier)
        setDrawBezierBackground(true);
    if (hasSecondLine)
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
    const QColor colour = white ? QColor(Qt::white) : greyRow ? platform::namedLightGray() : subPartColor();
    const QString shown = metrics.elidedText(m_subPartTitle, Qt::ElideMiddle, rect.width());
    painter.setPen(shadowColour(colour));
    painter.drawText(rect.translated(0, 1), Qt::AlignLeft | Qt::AlignTop, shown);
    painter.setPen(colour);
    painter.drawText(rect, Qt::AlignLeft | Qt::AlignTop, shown);
    painter.restore();
}
