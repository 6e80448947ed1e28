#include "WTKBGButtonCell.h"

#include "WFKColorAdditions.h"
#include "WTKFontAdditions.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Painting.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QTextDocument>
#include <QWidget>

#include <algorithm>
#include <cmath>

WTKBGButtonTitleMode wtkBGButtonTitleMode(qreal width, bool hasIcon, qreal iconWidth)
{
    if (hasIcon && width > iconWidth + 81)
        return WTKBGButtonTitleMode::FullWithIcon;
    if (hasIcon && width > iconWidth + 33)
        return WTKBGButtonTitleMode::ShortWithIcon;
    return width > 57 ? WTKBGButtonTitleMode::FullTitle : WTKBGButtonTitleMode::ShortTitle;
}

WTKBGButtonSkinState wtkBGButtonSkinState(bool pressed, bool clicked, bool highlighted)
{
    if (pressed)
        return clicked ? WTKBGButtonSkinState::PressedClicked : WTKBGButtonSkinState::Pressed;
    if (clicked || highlighted)
        return WTKBGButtonSkinState::Clicked;
    return WTKBGButtonSkinState::Normal;
}

WTKBGButtonPieceRects wtkBGButtonPieceRects(const QRectF &frame, qreal leftWidth, qreal rightWidth)
{
    const qreal x = frame.x(), y = frame.y(), w = frame.width(), h = frame.height();
    return {QRectF(x, y, leftWidth, h), QRectF(x + leftWidth, y, w - leftWidth - rightWidth, h),
            QRectF(x + w - rightWidth, y, rightWidth, h)};
}

qreal wtkBGButtonPulseAlpha(qreal time)
{
    const qreal c = std::cos(time * 3.14159);
    return c * c;
}

qint64 wtkBGButtonVerticalOffset(qreal height)
{
    return static_cast<qint64>(std::trunc((height - 9) * 0.5 + 1));
}

qreal wtkBGButtonTitleTop(qreal top, qreal height, qreal lineHeight, qint64 offset, bool centred)
{
    if (!centred)
        return top - ((height - lineHeight) * 0.5 - qreal(offset));
    const qreal raised = top + (height - lineHeight) * 0.5 - qreal(offset);
    return std::clamp(raised, top, std::max(top, top + height - lineHeight));
}

qreal wtkBGButtonShadowOffset(WTKImagePosition position, bool fullTitle, bool calendarRaised, bool enhanced)
{
    if (position == WTKImagePosition::ImageAbove)
        return -0.3;
    if (calendarRaised || (fullTitle && enhanced))
        return 1;
    return -0.55;
}

namespace {

// The chrome's rows are counted from the frame's lower edge (the raised
// look lights the top and shades the bottom), so row k sits k points above
// the bottom in Qt's y-down coordinates.
QRectF rowFromBottom(const QRectF &frame, int k)
{
    return QRectF(frame.x(), frame.y() + frame.height() - 1 - k, frame.width(), 1);
}

QColor rgb(qreal r, qreal g, qreal b)
{
    return QColor::fromRgbF(float(r), float(g), float(b));
}

QColor white(qreal level, qreal alpha = 1.0)
{
    return QColor::fromRgbF(float(level), float(level), float(level), float(alpha));
}

// The title's colour, the colour of its shadow copy (invalid when there is
// none) and its font.
struct TextAttributes {
    QColor color;
    QColor shadowColor = QColor();
    QFont font = QFont();
};

} // namespace

WTKBGButtonCell::WTKBGButtonCell()
{
    setFont(systemFont(11));
}

WTKBGButtonCell::~WTKBGButtonCell() = default;

void WTKBGButtonCell::setLocalImage(const QImage &image)
{
    if (!image.isNull())
        m_localImage = image;
}

void WTKBGButtonCell::setAttributedTitle(const QTextDocument &title)
{
    platform::log(QStringLiteral("*** WTKBGButtonCell, setAttributedTitle -> this method has been deprecated ***"));
    setTitle(title.toPlainText());
}

void WTKBGButtonCell::setClicked(bool clicked)
{
    m_clicked = clicked;
    m_pressed = false;
}

void WTKBGButtonCell::setEnabled(bool enabled)
{
    WTKButtonCellBase::setEnabled(enabled);
    if (!enabled)
        m_clicked = false;
}

void WTKBGButtonCell::setControlSize(WTKControlSize size, const QWidget *controlView)
{
    WTKButtonCellBase::setControlSize(size, controlView);
    if (size == WTKControlSize::Small) {
        m_verticalOffset = controlView ? qint64(std::floor((controlView->height() - 8) * 0.5)) : -4;
        setFont(systemFont(11));
    } else {
        m_verticalOffset = 4;
        setFont(systemFont(13));
    }
}

void WTKBGButtonCell::resetAlphaSelectedMode()
{
    m_alphaLayer = 1.0;
    setClicked(false);
}

void WTKBGButtonCell::decreaseAlphaSelectedMode()
{
    m_time += 0.1;
    m_alphaLayer = wtkBGButtonPulseAlpha(m_time);
}

void WTKBGButtonCell::drawChrome(QPainter &painter, const QRectF &frame, bool pressedLook) const
{
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    QLinearGradient gradient(frame.bottomLeft(), frame.topLeft());
    gradient.setColorAt(0, pressedLook ? rgb(0.622, 0.700, 0.778) : rgb(0.522, 0.600, 0.678));
    gradient.setColorAt(1, pressedLook ? rgb(0.739, 0.806, 0.861) : rgb(0.639, 0.706, 0.761));
    painter.fillRect(frame, gradient);
    painter.fillRect(rowFromBottom(frame, 0), Qt::white);
    painter.fillRect(rowFromBottom(frame, 1), rgb(0.435, 0.486, 0.545));
    painter.fillRect(rowFromBottom(frame, int(frame.height()) - 1), rgb(0.702, 0.761, 0.808));
    if (pressedLook) {
        const QColor line = rgb(0.585, 0.636, 0.595);
        const qreal top = frame.y(), h = frame.height() - 1;
        if (m_hasLeftLine)
            painter.fillRect(QRectF(frame.x(), top, 1, h), line);
        if (m_hasRightLine)
            painter.fillRect(QRectF(frame.right() - 1, top, 1, h), line);
    }
    painter.restore();
}

void WTKBGButtonCell::drawEmbossedShadow(QPainter &painter, const QRectF &frame) const
{
    painter.save();
    if (m_leopardCalendarInterface) {
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        const bool active = wtkWindowLooksActive(m_relatedView);
        painter.fillRect(frame, active ? WFKColorAdditions::mailLikeBackgroundColor()
                                       : WFKColorAdditions::mailInactiveLikeBackgroundColor());
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    const qreal columnAlpha[] = {0.6, 0.2, 0.05};
    for (int i = 0; i < 3; ++i) {
        if (m_hasLeftLine)
            painter.fillRect(QRectF(frame.x() + i, frame.y(), 1, frame.height()), white(0.69, columnAlpha[i]));
        if (m_hasRightLine)
            painter.fillRect(QRectF(frame.right() - 1 - i, frame.y(), 1, frame.height()),
                             white(0.69, columnAlpha[i]));
    }
    // The pushed-in look: a shadow under the top edge fading downward.
    const qreal rowAlpha[] = {1.0, 0.8, 0.5, 0.3, 0.1, 0.05};
    for (int i = 0; i < 6; ++i)
        painter.fillRect(QRectF(frame.x(), frame.y() + i, frame.width(), 1), white(0.69, rowAlpha[i]));
    painter.restore();
}

void WTKBGButtonCell::draw(QPainter &painter, const QRectF &frame, const WTKCellDrawContext &context) const
{
    painter.save();
    const WTKBGButtonSkinState skin = wtkBGButtonSkinState(m_pressed, m_clicked, isHighlighted());
    QImage left, right, middle;
    qreal fraction = 1.0;
    switch (skin) {
    case WTKBGButtonSkinState::PressedClicked:
        if (isLeopard())
            drawEmbossedShadow(painter, frame);
        left = m_leftPressedAlternateImage;
        right = m_rightPressedAlternateImage;
        middle = m_pressedAlternateImage;
        fraction = m_alphaLayer;
        break;
    case WTKBGButtonSkinState::Pressed:
        if (isLeopard())
            drawChrome(painter, frame, true);
        left = m_leftPressedAlternateGrayImage;
        right = m_rightPressedAlternateGrayImage;
        middle = m_pressedAlternateGrayImage;
        break;
    case WTKBGButtonSkinState::Clicked:
        if (isLeopard())
            drawEmbossedShadow(painter, frame);
        left = m_leftAlternateImage;
        right = m_rightAlternateImage;
        middle = alternateImage().isNull() ? m_middleAlternateImage : alternateImage();
        fraction = m_alphaLayer;
        break;
    case WTKBGButtonSkinState::Normal:
        if (isLeopard())
            drawChrome(painter, frame, false);
        left = m_leftImage;
        right = m_rightImage;
        middle = image().isNull() ? m_middleImage : image();
        break;
    }
    const WTKBGButtonPieceRects rects = wtkBGButtonPieceRects(frame, left.width(), right.width());
    // In the new-metal style an inactive window hides the clicked caps but
    // keeps their room.
    const bool drawCaps = !(m_newMetal && skin == WTKBGButtonSkinState::Clicked && !context.windowLooksActive);
    if (drawCaps) {
        wtkDrawImage(painter, left, rects.left, fraction);
        wtkDrawImage(painter, right, rects.right, fraction);
    }
    wtkDrawImage(painter, middle, rects.middle, fraction);
    drawTitle(painter, frame, context);
    painter.restore();
}

QFont WTKBGButtonCell::titleFont() const
{
    // The styles are tried in the order of the title colours (drawTitle):
    // new metal writes in the bold system face, the Leopard styles in the
    // bold Neue face of the details, the enhanced style in bold but for a
    // disabled unclicked button, the plain style in the cell's own font.
    QFont titleFont;
    if (m_newMetal)
        titleFont = systemFont(11, true);
    else if (isLeopard())
        titleFont = WTKFontAdditions::boldDetailsNeueFontWithSize(11).value_or(systemFont(11, true));
    else if (m_enhancedZuvirov && (m_clicked || isEnabled()))
        titleFont = systemFont(11, true);
    else
        titleFont = font();
    // The titles are drawn without font smoothing, as on the skins' artwork.
    titleFont.setStyleStrategy(QFont::NoAntialias);
    return titleFont;
}

qreal WTKBGButtonCell::widthForTitle() const
{
    // The title's inset of 3 each side, and as much again to stay clear of
    // the caps.
    const qreal text = std::ceil(QFontMetricsF(titleFont()).horizontalAdvance(title())) + 12;
    if (imagePosition() == WTKImagePosition::ImageAbove || imagePosition() == WTKImagePosition::ImageOnly)
        return text;
    // The icon left of the title takes its width and a gap, and the cell
    // must be past the width where it shows the full title rather than the
    // short one (see wtkBGButtonTitleMode).
    const qreal iconWidth = m_localImage.width();
    if (m_localImage.isNull())
        return std::max<qreal>(text, 58);
    return std::max(text + iconWidth + 3, iconWidth + 82);
}

void WTKBGButtonCell::drawTitle(QPainter &painter, const QRectF &frame, const WTKCellDrawContext &) const
{
    const bool down = m_pressed || m_clicked;
    TextAttributes a;
    if (m_newMetal) {
        a = down ? TextAttributes{Qt::black, white(0.9)} : TextAttributes{platform::namedDarkGray()};
    } else if (isLeopard()) {
        a = down ? TextAttributes{white(0.23), white(1.0)} : TextAttributes{white(1.0), platform::namedDarkGray()};
    } else if (m_enhancedZuvirov) {
        if (m_clicked)
            a = {Qt::white, white(0.2)};
        else
            a = isEnabled() ? TextAttributes{white(0.416)} : TextAttributes{platform::namedGray()};
    } else {
        a = {isEnabled() ? m_textColor : platform::namedGray()};
    }
    a.font = titleFont();
    const qreal iconFraction = isEnabled() ? 1.0 : 0.6;
    const bool hasIcon = !m_localImage.isNull();
    const qreal x = frame.x(), y = frame.y(), w = frame.width(), h = frame.height();
    const qreal iw = m_localImage.width(), ih = m_localImage.height();
    const QFontMetricsF metrics(a.font);
    const qreal th = metrics.height();
    const Qt::Alignment alignment =
        (hasIcon && imagePosition() == WTKImagePosition::ImageLeft) ? Qt::AlignLeft : Qt::AlignHCenter;

    auto drawText = [&](const QString &text, const QRectF &rect, qreal shadowOffset) {
        painter.setFont(a.font);
        const QString elided = metrics.elidedText(text, Qt::ElideRight, std::max<qreal>(rect.width(), 0));
        const int flags = int(alignment | Qt::AlignTop) | Qt::TextSingleLine;
        if (a.shadowColor.isValid()) {
            painter.setPen(a.shadowColor);
            painter.drawText(rect.translated(0, shadowOffset), flags, elided);
        }
        painter.setPen(a.color);
        painter.drawText(rect, flags, elided);
    };

    switch (imagePosition()) {
    case WTKImagePosition::ImageLeft: {
        const WTKBGButtonTitleMode mode = wtkBGButtonTitleMode(w, hasIcon, iw);
        const bool full = mode == WTKBGButtonTitleMode::FullWithIcon || mode == WTKBGButtonTitleMode::FullTitle;
        const bool withIcon = mode == WTKBGButtonTitleMode::FullWithIcon || mode == WTKBGButtonTitleMode::ShortWithIcon;
        if (full && title().isEmpty())
            return;
        const QString text = full ? title() : (m_shortTitle.isNull() ? title() : m_shortTitle);
        const qreal tw = metrics.horizontalAdvance(text);
        const qreal Y = wtkBGButtonTitleTop(y, h, th, m_verticalOffset, m_centresTitle);
        QRectF rect(x + 3, Y, w - 6, h);
        if (withIcon) {
            const qreal m = std::max<qreal>(std::floor((w - (tw + 6 + iw + 3)) * 0.5), 0);
            wtkDrawImageAt(painter, m_localImage, QPointF(x + 3 + m, y + std::floor((h - ih) * 0.5)), iconFraction);
            rect = QRectF(x + 3 + m + iw + 3, Y, w - 6 - m - iw - 3, h);
        }
        drawText(text, rect,
                 wtkBGButtonShadowOffset(WTKImagePosition::ImageLeft, full, m_leopardCalendarInterface && !down,
                                         m_enhancedZuvirov));
        break;
    }
    case WTKImagePosition::ImageAbove: {
        if (w <= 6)
            return;
        // Only the titles beside the icon turn font smoothing off.
        a.font.setStyleStrategy(QFont::PreferDefault);
        const qreal shadow = wtkBGButtonShadowOffset(WTKImagePosition::ImageAbove, true, false, false);
        if (hasIcon && w > iw + 6) {
            // The icon ends at the middle line; the title takes the bottom.
            wtkDrawImageAt(painter, m_localImage, QPointF(x + (w - iw) * 0.5, y + h * 0.5 - ih), iconFraction);
            drawText(title(), QRectF(x + 3, y + h - 3 - th, w - 6, th), shadow);
        } else {
            drawText(title(), QRectF(x + 3, wtkBGButtonTitleTop(y, h, th, m_verticalOffset, m_centresTitle), w - 6, h),
                     shadow);
        }
        break;
    }
    case WTKImagePosition::ImageOnly:
        if (hasIcon && w > iw + 6)
            wtkDrawImageAt(painter, m_localImage, QPointF(x + (w - iw) * 0.5, y + (h - ih) * 0.5), iconFraction);
        break;
    default:
        break;
    }
}
