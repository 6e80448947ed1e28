#include "WTKMetalRollOverButtonCell.h"

#include "WTKButtonArtwork.h"

#include "WFKImageAdditions.h"

#include <QFontMetricsF>
#include <QPainter>

WTKMetalSkinMetrics wtkMetalRollOverMetrics(WTKControlSize size)
{
    return size == WTKControlSize::Small ? WTKMetalSkinMetrics{15, 7} : WTKMetalSkinMetrics{18, 8};
}

namespace {

struct MetalSkin {
    QImage left, middle, right;
};

const MetalSkin &metalSkin(bool pressed)
{
    static const auto load = [](const char *state) {
        WTKButtonArtwork::registerImages();
        auto named = [](const QString &name) {
            return WFKImageAdditions::imageNamedInBundleForClass(name, QStringLiteral("WTKMetalRollOverButtonCell"));
        };
        const QString s = QLatin1String(state);
        return MetalSkin{named(QLatin1String("leftMetal") + s), named(QLatin1String("middleMetal") + s),
                         named(QLatin1String("rightMetal") + s)};
    };
    static const MetalSkin rollover = load("Rollover");
    static const MetalSkin pressedSkin = load("Pressed");
    return pressed ? pressedSkin : rollover;
}

} // namespace

WTKMetalRollOverButtonCell::WTKMetalRollOverButtonCell()
{
    setFont(systemFont(11));
}

WTKMetalRollOverButtonCell::~WTKMetalRollOverButtonCell() = default;

QFont WTKMetalRollOverButtonCell::titleFont() const
{
    return m_withBold ? systemFont(11, true) : font();
}

void WTKMetalRollOverButtonCell::draw(QPainter &painter, const QRectF &frame, const WTKCellDrawContext &context) const
{
    const auto [H, C] = wtkMetalRollOverMetrics(controlSize());
    const qreal w = frame.width();
    // The skin and the title are placed up from the view's lower edge.
    const qreal viewHeight = context.controlView ? context.controlView->height() : frame.bottom();
    const bool enabled = context.controlEnabled;
    const bool pressed = enabled && (isHighlighted() || state() == WTKOnState);
    const bool onSkin = pressed || (enabled && m_rollOver);
    const WTKButtonArtwork::MetalTitleColors colors = WTKButtonArtwork::metalTitleColors(onSkin, enabled);
    m_frontColor = colors.front;
    m_backColor = colors.back;
    const qreal fraction = enabled ? 1.0 : 0.6;
    painter.save();
    if (onSkin) {
        const MetalSkin &skin = metalSkin(pressed);
        const qreal lift = pressed ? 0 : 1;
        const qreal top = wtkTopFromBottom(viewHeight, lift, H - lift);
        wtkDrawImage(painter, skin.left, QRectF(0, top, C, H - lift));
        wtkDrawImage(painter, skin.middle, QRectF(C, top, w - 2 * C, H - lift));
        wtkDrawImage(painter, skin.right, QRectF(w - C, top, C, H - lift));
    }
    const QImage icon = (state() == WTKOnState && !alternateImage().isNull()) ? alternateImage() : image();
    const qreal iw = icon.width();
    qreal textWidth = m_maxLength - 2 * C - iw;
    if (textWidth < 0)
        textWidth = w;
    const QFont font = titleFont();
    const QFontMetricsF metrics(font);
    const qreal th = metrics.height();
    qreal textX = frame.x() + C;
    if (!icon.isNull()) {
        const qreal iconUp = std::floor((H - icon.height()) * 0.5) + 1;
        wtkDrawImageAt(painter, icon, QPointF(frame.x() + 4, wtkTopFromBottom(viewHeight, iconUp, icon.height())), fraction);
        textX = frame.x() + iw + C;
    }
    const qreal T = std::floor((H - th) * 0.5);
    const QString text = metrics.elidedText(title(), Qt::ElideRight, textWidth);
    painter.setFont(font);
    painter.setPen(colors.back);
    painter.drawText(QRectF(textX, wtkTopFromBottom(viewHeight, T, th), textWidth, th), Qt::AlignLeft | Qt::TextSingleLine, text);
    painter.setPen(colors.front);
    painter.drawText(QRectF(textX, wtkTopFromBottom(viewHeight, T + 1, th), textWidth, th), Qt::AlignLeft | Qt::TextSingleLine, text);
    painter.restore();
}
