#pragma once

#include "WTKButtonCellBase.h"

#include <QList>
#include <QRectF>

// How clicks select segments: one at a time, any number (each click
// toggles), or only while the mouse is down.
enum class WTKSegmentSwitchTracking { SelectOne = 0, SelectAny = 1, Momentary = 2 };

// The rectangles of segments laid out from x = 0 in a frame: a segment with
// a width of its own keeps it, the others share what is left equally.
QList<QRectF> wtkSegmentRects(const QRectF &frame, const QList<qreal> &widths);
// The segment whose rectangle holds the point, or −1.
qint64 wtkSegmentAt(const QList<QRectF> &rects, const QPointF &point);

// The state and drawing of a segmented control: its segments (label, image,
// width, enabled, selected, tag), the tracking mode and whether the mouse is
// down on it. Subclasses change the look by overriding the two drawing hooks.
class WTKSegmentedCellBase
{
public:
    WTKSegmentedCellBase();
    virtual ~WTKSegmentedCellBase();

    virtual void setSegmentCount(qint64 count);
    qint64 segmentCount() const { return qint64(m_segments.size()); }

    void setLabel(const QString &label, qint64 segment);
    QString labelForSegment(qint64 segment) const;
    void setToolTip(const QString &toolTip, qint64 segment);
    QString toolTipForSegment(qint64 segment) const;
    void setImage(const QImage &image, qint64 segment);
    QImage imageForSegment(qint64 segment) const;
    // A width of 0 lets the segment share the room left by the others.
    void setWidth(qreal width, qint64 segment);
    qreal widthForSegment(qint64 segment) const;
    void setEnabledForSegment(bool enabled, qint64 segment);
    bool isEnabledForSegment(qint64 segment) const;
    void setSelected(bool selected, qint64 segment);
    bool isSelectedForSegment(qint64 segment) const;
    void setTag(qint64 tag, qint64 segment);
    qint64 tagForSegment(qint64 segment) const;

    void setTrackingMode(WTKSegmentSwitchTracking mode) { m_trackingMode = mode; }
    WTKSegmentSwitchTracking trackingMode() const { return m_trackingMode; }
    // The selected segment (with several, the last one selected); −1 for none.
    qint64 selectedSegment() const { return m_selectedSegment; }
    // Selects that segment alone (−1 clears the selection).
    void setSelectedSegment(qint64 segment);
    // Applies a click on the segment as the tracking mode says.
    void clickSegment(qint64 segment);

    // The mouse is down on the control.
    void setHighlighted(bool highlighted) { m_highlighted = highlighted; }
    bool isHighlighted() const { return m_highlighted; }

    QFont font() const { return m_font; }
    void setFont(const QFont &font) { m_font = font; }

    // The width a segment is laid out with (0: it shares the room left).
    virtual qreal layoutWidthForSegment(qint64 segment) const;
    QList<QRectF> segmentRects(const QRectF &frame) const;

    // Draws the background, then each segment in its rectangle.
    void draw(QPainter &painter, const QRectF &frame, const WTKCellDrawContext &context) const;

protected:
    virtual void _drawBackgroundWithFrame(QPainter &painter, const QRectF &frame,
                                          const WTKCellDrawContext &context) const;
    virtual void drawSegment(QPainter &painter, qint64 segment, const QRectF &frame,
                             const WTKCellDrawContext &context) const;
    bool isValidSegment(qint64 segment) const { return segment >= 0 && segment < segmentCount(); }

private:
    struct Segment {
        QString label;
        QString toolTip;
        QImage image;
        qreal width = 0;
        bool enabled = true;
        bool selected = false;
        qint64 tag = 0;
    };
    QList<Segment> m_segments;
    WTKSegmentSwitchTracking m_trackingMode = WTKSegmentSwitchTracking::SelectOne;
    qint64 m_selectedSegment = -1;
    bool m_highlighted = false;
    QFont m_font;
};
