#pragma once

#include "WTKSegmentedCellBase.h"

#include <QList>

class QPainterPath;

// The cell of the step segments control: glossy chevrons painted from the
// right to the left over their reflections, then each segment's number
// badge, label and status icon. The look of a segment follows its step's
// state as the control reports it.
class WABProjectStepsSegmentedCell : public WTKSegmentedCellBase
{
public:
    WABProjectStepsSegmentedCell();

    void setRolloverIndex(qint64 index) { m_rolloverIndex = index; }
    qint64 rolloverIndex() const { return m_rolloverIndex; }
    // The number of a segment's hover area: 0 for none, −1 right after a
    // change of the segment count.
    void setTracking(int number, qint64 segment);
    int trackingForSegment(qint64 segment) const;

    void setSegmentCount(qint64 count) override;

    static bool drawingDebugEnabled();

    // The chevron outlines, in upward-growing coordinates.
    static QPainterPath topArrow(const QRectF &rect);
    static QPainterPath bottomArrow(const QRectF &rect);
    static QPainterPath topArrowLeftRounded(const QRectF &rect, qreal radius);
    static QPainterPath topArrowRightRounded(const QRectF &rect, qreal radius);
    static QPainterPath bottomArrowLeftRounded(const QRectF &rect, qreal radius);
    static QPainterPath bottomArrowRightRounded(const QRectF &rect, qreal radius);
    // A flag pointing right, 6 points deep; the strip's own chevrons do not use it.
    static QPainterPath reflectArrow(const QRectF &rect);

protected:
    void _drawBackgroundWithFrame(QPainter &painter, const QRectF &frame,
                                  const WTKCellDrawContext &context) const override;
    void drawSegment(QPainter &painter, qint64 segment, const QRectF &frame,
                     const WTKCellDrawContext &context) const override;

private:
    qint64 m_rolloverIndex = -1;
    QList<int> m_trackingArray;
};
