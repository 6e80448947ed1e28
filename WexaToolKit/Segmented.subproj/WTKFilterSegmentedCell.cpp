#include "WTKFilterSegmentedCell.h"

#include "WTKBarsArtwork.h"
#include "WTKFontAdditions.h"
#include "WFKBezierPathAdditions.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

constexpr qreal kSegmentHeight = 17;
constexpr qreal kCap = 7;

QColor white(qreal level, qreal alpha = 1.0)
{
    return QColor::fromRgbF(float(level), float(level), float(level), float(alpha));
}

} // namespace

WTKFilterSegmentLook wtkFilterSegmentLook(bool selected, bool rollover, bool highlighted, bool dark)
{
    WTKFilterSegmentLook look;
    if (selected) {
        look.background = dark ? WTKFilterSegmentLook::DarkPressed : WTKFilterSegmentLook::LightPressed;
        look.fraction = (highlighted ? 0.8 : 0.6) + (dark ? 0.1 : 0.0);
        look.textColor = white(0.95);
        look.reliefColor = white(0.2);
    } else if (rollover) {
        if (highlighted) {
            look.background = WTKFilterSegmentLook::LightPressed;
            look.fraction = dark ? 1.0 : 0.8;
        } else {
            look.background = WTKFilterSegmentLook::Hover;
        }
        look.textColor = white(0.97);
        look.reliefColor = white(0.2);
    } else {
        look.textColor = dark ? white(200 / 255.0) : white(50 / 255.0);
        look.reliefColor = dark ? white(0.2) : white(0.9);
    }
    return look;
}

qreal wtkFilterSegmentWidth(qreal givenWidth, qreal labelWidth)
{
    if (givenWidth <= 0)
        return 0;
    return std::max(givenWidth, std::ceil(labelWidth) + 2 * kCap);
}

WTKFilterSegmentedCell::WTKFilterSegmentedCell()
{
    // The labels are in the bold details face.
    setFont(WTKFontAdditions::boldDetailsFontWithSize(11).value_or(WTKButtonCellBase::systemFont(11, true)));
    WTKBarsArtwork::registerImages();
}

WTKFilterSegmentedCell::~WTKFilterSegmentedCell() = default;

void WTKFilterSegmentedCell::setSegmentCount(qint64 count)
{
    m_trackingArray.fill(-1, std::max<qint64>(count, 0));
    WTKSegmentedCellBase::setSegmentCount(count);
}

void WTKFilterSegmentedCell::setTracking(qint64 tag, qint64 segment)
{
    if (segment >= 0 && segment < m_trackingArray.size())
        m_trackingArray[segment] = tag;
}

qint64 WTKFilterSegmentedCell::trackingForSegment(qint64 segment) const
{
    return segment >= 0 && segment < m_trackingArray.size() ? m_trackingArray[segment] : 0;
}

qreal WTKFilterSegmentedCell::layoutWidthForSegment(qint64 segment) const
{
    return wtkFilterSegmentWidth(widthForSegment(segment),
                                 QFontMetricsF(font()).horizontalAdvance(labelForSegment(segment)));
}

void WTKFilterSegmentedCell::_drawBackgroundWithFrame(QPainter &, const QRectF &, const WTKCellDrawContext &) const
{
    // The filter bar has no background of its own.
}

void WTKFilterSegmentedCell::drawSegment(QPainter &painter, qint64 segment, const QRectF &frame,
                                         const WTKCellDrawContext &) const
{
    const WTKFilterSegmentLook look =
        wtkFilterSegmentLook(segment == selectedSegment(), segment == m_rolloverIndex, isHighlighted(), m_dark);
    const qreal x = frame.x(), w = frame.width();
    using WTKBarsArtwork::toolkitImage;
    switch (look.background) {
    case WTKFilterSegmentLook::LightPressed:
    case WTKFilterSegmentLook::DarkPressed: {
        const QString kind = look.background == WTKFilterSegmentLook::DarkPressed ? QStringLiteral("DarkMetalPressed")
                                                                                 : QStringLiteral("MetalPressed");
        wtkDrawImage(painter, toolkitImage(QLatin1String("right") + kind), QRectF(x + w - kCap, 0, kCap, kSegmentHeight),
                     look.fraction);
        wtkDrawImage(painter, toolkitImage(QLatin1String("middle") + kind), QRectF(x + kCap, 0, w - 2 * kCap, kSegmentHeight),
                     look.fraction);
        wtkDrawImage(painter, toolkitImage(QLatin1String("left") + kind), QRectF(x, 0, kCap, kSegmentHeight), look.fraction);
        break;
    }
    case WTKFilterSegmentLook::Hover:
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(WFKBezierPathAdditions::bezierPathWithRoundCorneredRect(QRectF(x, 0, w, 16), 8),
                         white(0.2, 0.5));
        painter.restore();
        break;
    case WTKFilterSegmentLook::None:
        break;
    }
    // The label, centred and cut in the middle, over a relief copy one
    // point lower.
    const QFontMetricsF metrics(font());
    const qreal th = metrics.height();
    const QRectF relief(x, kSegmentHeight - std::floor((kSegmentHeight - th) / 2) - th, w, th);
    const QString label = metrics.elidedText(labelForSegment(segment), Qt::ElideMiddle, std::max<qreal>(w, 0));
    const int flags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine;
    painter.save();
    painter.setFont(font());
    painter.setPen(look.reliefColor);
    painter.drawText(relief, flags, label);
    painter.setPen(look.textColor);
    painter.drawText(relief.translated(0, -1), flags, label);
    painter.restore();
}
