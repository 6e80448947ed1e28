#include "WTKSegmentedCellBase.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

QList<QRectF> wtkSegmentRects(const QRectF &frame, const QList<qreal> &widths)
{
    qreal fixed = 0;
    int shared = 0;
    for (qreal w : widths) {
        if (w > 0)
            fixed += w;
        else
            ++shared;
    }
    const qreal share = shared > 0 ? std::max<qreal>(std::floor((frame.width() - fixed) / shared), 0) : 0;
    QList<QRectF> rects;
    qreal x = frame.x();
    for (qreal w : widths) {
        const qreal width = w > 0 ? w : share;
        rects.append(QRectF(x, frame.y(), width, frame.height()));
        x += width;
    }
    return rects;
}

qint64 wtkSegmentAt(const QList<QRectF> &rects, const QPointF &point)
{
    for (qsizetype i = 0; i < rects.size(); ++i) {
        if (rects[i].contains(point))
            return i;
    }
    return -1;
}

WTKSegmentedCellBase::WTKSegmentedCellBase()
    : m_font(WTKButtonCellBase::systemFont(11))
{
}

WTKSegmentedCellBase::~WTKSegmentedCellBase() = default;

void WTKSegmentedCellBase::setSegmentCount(qint64 count)
{
    m_segments.resize(std::max<qint64>(count, 0));
    if (!isValidSegment(m_selectedSegment))
        m_selectedSegment = -1;
}

void WTKSegmentedCellBase::setLabel(const QString &label, qint64 segment)
{
    if (isValidSegment(segment))
        m_segments[segment].label = label;
}

QString WTKSegmentedCellBase::labelForSegment(qint64 segment) const
{
    return isValidSegment(segment) ? m_segments[segment].label : QString();
}

void WTKSegmentedCellBase::setToolTip(const QString &toolTip, qint64 segment)
{
    if (isValidSegment(segment))
        m_segments[segment].toolTip = toolTip;
}

QString WTKSegmentedCellBase::toolTipForSegment(qint64 segment) const
{
    return isValidSegment(segment) ? m_segments[segment].toolTip : QString();
}

void WTKSegmentedCellBase::setImage(const QImage &image, qint64 segment)
{
    if (isValidSegment(segment))
        m_segments[segment].image = image;
}

QImage WTKSegmentedCellBase::imageForSegment(qint64 segment) const
{
    return isValidSegment(segment) ? m_segments[segment].image : QImage();
}

void WTKSegmentedCellBase::setWidth(qreal width, qint64 segment)
{
    if (isValidSegment(segment))
        m_segments[segment].width = std::max<qreal>(width, 0);
}

qreal WTKSegmentedCellBase::widthForSegment(qint64 segment) const
{
    return isValidSegment(segment) ? m_segments[segment].width : 0;
}

void WTKSegmentedCellBase::setEnabledForSegment(bool enabled, qint64 segment)
{
    if (isValidSegment(segment))
        m_segments[segment].enabled = enabled;
}

bool WTKSegmentedCellBase::isEnabledForSegment(qint64 segment) const
{
    return isValidSegment(segment) && m_segments[segment].enabled;
}

void WTKSegmentedCellBase::setSelected(bool selected, qint64 segment)
{
    if (!isValidSegment(segment))
        return;
    if (selected && m_trackingMode == WTKSegmentSwitchTracking::SelectOne) {
        setSelectedSegment(segment);
        return;
    }
    m_segments[segment].selected = selected;
    if (selected) {
        m_selectedSegment = segment;
    } else if (m_selectedSegment == segment) {
        m_selectedSegment = -1;
        for (qint64 i = 0; i < segmentCount() && m_selectedSegment < 0; ++i) {
            if (m_segments[i].selected)
                m_selectedSegment = i;
        }
    }
}

bool WTKSegmentedCellBase::isSelectedForSegment(qint64 segment) const
{
    return isValidSegment(segment) && m_segments[segment].selected;
}

void WTKSegmentedCellBase::setTag(qint64 tag, qint64 segment)
{
    if (isValidSegment(segment))
        m_segments[segment].tag = tag;
}

qint64 WTKSegmentedCellBase::tagForSegment(qint64 segment) const
{
    return isValidSegment(segment) ? m_segments[segment].tag : 0;
}

void WTKSegmentedCellBase::setSelectedSegment(qint64 segment)
{
    if (segment != -1 && !isValidSegment(segment))
        return;
    for (qint64 i = 0; i < segmentCount(); ++i)
        m_segments[i].selected = i == segment;
    m_selectedSegment = segment;
}

void WTKSegmentedCellBase::clickSegment(qint64 segment)
{
    if (!isEnabledForSegment(segment))
        return;
    switch (m_trackingMode) {
    case WTKSegmentSwitchTracking::SelectOne:
        setSelectedSegment(segment);
        break;
    case WTKSegmentSwitchTracking::SelectAny:
        setSelected(!m_segments[segment].selected, segment);
        break;
    case WTKSegmentSwitchTracking::Momentary:
        // The segment is shown selected only while the mouse is down; the
        // control still answers which one was clicked.
        for (Segment &s : m_segments)
            s.selected = false;
        m_selectedSegment = segment;
        break;
    }
}

qreal WTKSegmentedCellBase::layoutWidthForSegment(qint64 segment) const
{
    return widthForSegment(segment);
}

QList<QRectF> WTKSegmentedCellBase::segmentRects(const QRectF &frame) const
{
    QList<qreal> widths;
    for (qint64 i = 0; i < segmentCount(); ++i)
        widths.append(layoutWidthForSegment(i));
    return wtkSegmentRects(frame, widths);
}

void WTKSegmentedCellBase::draw(QPainter &painter, const QRectF &frame, const WTKCellDrawContext &context) const
{
    painter.save();
    _drawBackgroundWithFrame(painter, frame, context);
    const QList<QRectF> rects = segmentRects(frame);
    for (qint64 i = 0; i < segmentCount(); ++i)
        drawSegment(painter, i, rects[i], context);
    painter.restore();
}

void WTKSegmentedCellBase::_drawBackgroundWithFrame(QPainter &painter, const QRectF &frame,
                                                    const WTKCellDrawContext &context) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(context.controlEnabled ? 1.0 : 0.6);
    QLinearGradient gradient(frame.topLeft(), frame.bottomLeft());
    gradient.setColorAt(0, QColor(253, 253, 253));
    gradient.setColorAt(1, QColor(222, 224, 228));
    painter.setPen(QPen(QColor(140, 144, 152), 1));
    painter.setBrush(gradient);
    painter.drawRoundedRect(frame.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    painter.restore();
}

void WTKSegmentedCellBase::drawSegment(QPainter &painter, qint64 segment, const QRectF &frame,
                                       const WTKCellDrawContext &context) const
{
    const Segment &s = m_segments[segment];
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (s.selected) {
        QPainterPath clip;
        clip.addRoundedRect(frame.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        QLinearGradient gradient(frame.topLeft(), frame.bottomLeft());
        gradient.setColorAt(0, QColor(118, 160, 222));
        gradient.setColorAt(1, QColor(52, 110, 200));
        painter.fillPath(clip, gradient);
    }
    if (segment > 0)
        painter.fillRect(QRectF(frame.x(), frame.y() + 1, 1, frame.height() - 2), QColor(140, 144, 152));
    const bool enabled = context.controlEnabled && s.enabled;
    painter.setOpacity(enabled ? 1.0 : 0.5);
    qreal x = frame.x() + 4;
    if (!s.image.isNull()) {
        wtkDrawImageAt(painter, s.image, QPointF(x, frame.y() + std::floor((frame.height() - s.image.height()) / 2)));
        x += s.image.width() + 2;
    }
    painter.setFont(m_font);
    painter.setPen(s.selected ? QColor(Qt::white) : QColor(30, 30, 30));
    const QRectF text(x, frame.y(), frame.right() - 4 - x, frame.height());
    painter.drawText(text, Qt::AlignCenter | Qt::TextSingleLine,
                     QFontMetricsF(m_font).elidedText(s.label, Qt::ElideMiddle, std::max<qreal>(text.width(), 0)));
    painter.restore();
}
