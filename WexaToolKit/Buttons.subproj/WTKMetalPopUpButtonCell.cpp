#include "WTKMetalPopUpButtonCell.h"

#include "WTKButtonArtwork.h"

#include "WFKImageAdditions.h"

#include <QFontMetricsF>
#include <QPainter>

int wtkMetalPopUpContentWidth(qreal frameWidth, qreal titleWidth, qreal textInset)
{
    return int(std::min<qreal>(frameWidth, int(titleWidth + textInset + 16)));
}

qreal wtkMetalPopUpTextInset(bool hasIcon, qreal iconWidth)
{
    return hasIcon ? iconWidth + 6 + 2 : 6;
}

namespace {

QImage metalImage(const char *name)
{
    WTKButtonArtwork::registerImages();
    return WFKImageAdditions::imageNamedInBundleForClass(QLatin1String(name), QStringLiteral("WTKMetalPopUpButton"));
}

struct MetalImages {
    QImage leftRollover = metalImage("leftMetalRollover"), leftPressed = metalImage("leftMetalPressed");
    QImage middleRollover = metalImage("middleMetalRollover"), middlePressed = metalImage("middleMetalPressed");
    QImage rightRollover = metalImage("rightMetalRollover"), rightPressed = metalImage("rightMetalPressed");
    QImage triangleNormal = metalImage("triangle"), triangleRollover = metalImage("trianglePressed");
};

const MetalImages &images()
{
    static const MetalImages shared;
    return shared;
}

constexpr qreal ViewHeight = 18;

} // namespace

WTKMetalPopUpButtonCell::WTKMetalPopUpButtonCell()
{
    setFont(systemFont(11));
}

WTKMetalPopUpButtonCell::~WTKMetalPopUpButtonCell() = default;

void WTKMetalPopUpButtonCell::setSelectedItem(const QString &title, const QImage &image)
{
    m_itemTitle = title;
    m_itemImage = image;
}

QString WTKMetalPopUpButtonCell::displayedTitle() const
{
    const QString text = m_lockTitle ? title() : m_itemTitle;
    return text.isEmpty() ? QStringLiteral("Title") : text;
}

QImage WTKMetalPopUpButtonCell::displayedIcon() const
{
    return (m_lockTitle && !localImage().isNull()) ? localImage() : m_itemImage;
}

void WTKMetalPopUpButtonCell::draw(QPainter &painter, const QRectF &frame, const WTKCellDrawContext &context) const
{
    // The skin is 18 points high and placed up from the view's lower edge.
    const MetalImages &art = images();
    const QString text = displayedTitle();
    const QImage icon = displayedIcon();
    const QFont titleFont = systemFont(11);
    const QFontMetricsF metrics(titleFont);
    const qreal C = wtkMetalPopUpTextInset(!icon.isNull(), icon.width());
    const qreal w = frame.width();
    const int W = wtkMetalPopUpContentWidth(w, metrics.horizontalAdvance(text), C);
    const bool enabled = context.controlEnabled;
    const bool pressed = enabled && isHighlighted();
    const qreal t = art.triangleNormal.height();
    const QPointF trianglePoint(W - 13, wtkTopFromBottom(ViewHeight, std::floor((18 - t) * 0.5) + 1, t));
    painter.save();
    if (pressed || (m_rollOver && enabled)) {
        const qreal lift = pressed ? 0 : 1;
        const qreal top = wtkTopFromBottom(ViewHeight, lift, 18 - lift);
        wtkDrawImage(painter, pressed ? art.leftPressed : art.leftRollover, QRectF(0, top, 8, 18 - lift));
        wtkDrawImage(painter, pressed ? art.middlePressed : art.middleRollover, QRectF(8, top, w - 16, 18 - lift));
        wtkDrawImage(painter, pressed ? art.rightPressed : art.rightRollover, QRectF(w - 8, top, 8, 18 - lift));
        wtkDrawImageAt(painter, art.triangleRollover, trianglePoint);
    } else {
        wtkDrawImageAt(painter, art.triangleNormal, trianglePoint);
    }
    const WTKButtonArtwork::MetalTitleColors colors =
        WTKButtonArtwork::metalTitleColors(pressed || (m_rollOver && enabled), enabled);
    m_frontColor = colors.front;
    m_backColor = colors.back;
    if (!icon.isNull())
        wtkDrawImageAt(painter, icon,
                       QPointF(frame.x() + 4, wtkTopFromBottom(ViewHeight, std::floor((18 - icon.height()) * 0.5) + 1,
                                                               icon.height())));
    const qreal th = metrics.height();
    const qreal textWidth = std::max<qreal>(W - 16 - C, 0);
    // The width is cut to whole points, so a title that fits within a point
    // is drawn whole rather than losing its last letters.
    const QString elided = metrics.elidedText(text, Qt::ElideRight, textWidth + 1);
    const qreal backUp = std::floor((18 - th) * 0.5);
    painter.setFont(titleFont);
    painter.setPen(m_backColor);
    painter.drawText(QRectF(frame.x() + C, wtkTopFromBottom(ViewHeight, backUp, th), textWidth + 1, th),
                     Qt::AlignLeft | Qt::TextSingleLine, elided);
    painter.setPen(m_frontColor);
    painter.drawText(QRectF(frame.x() + C, wtkTopFromBottom(ViewHeight, backUp + 1, th), textWidth + 1, th),
                     Qt::AlignLeft | Qt::TextSingleLine, elided);
    painter.restore();
}
