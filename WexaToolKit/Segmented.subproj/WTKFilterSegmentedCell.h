#pragma once

#include "WTKSegmentedCellBase.h"

// How a filter bar segment is drawn: which skin (none, the light or the dark
// pressed pieces, or the hover capsule), at what opacity, and the colours of
// the label and of its relief copy.
struct WTKFilterSegmentLook {
    enum Background { None, LightPressed, DarkPressed, Hover };
    Background background = None;
    qreal fraction = 1.0;
    QColor textColor;
    QColor reliefColor;
};
WTKFilterSegmentLook wtkFilterSegmentLook(bool selected, bool rollover, bool highlighted, bool dark);

// The width a filter bar segment is laid out with: the width it was given,
// or more where its label needs more to stand clear of the pressed skin's
// caps and of its neighbours' labels. A segment given no width (0) still
// shares the room the others leave.
qreal wtkFilterSegmentWidth(qreal givenWidth, qreal labelWidth);

// The cell of the flat filter bar: no background of its own, the selected
// segment on a pressed skin, the segment under the mouse lit up.
class WTKFilterSegmentedCell : public WTKSegmentedCellBase
{
public:
    WTKFilterSegmentedCell();
    ~WTKFilterSegmentedCell() override;

    // Also resets every segment's tracking tag to −1.
    void setSegmentCount(qint64 count) override;

    void setTracking(qint64 tag, qint64 segment);
    qint64 trackingForSegment(qint64 segment) const;

    void setRolloverIndex(qint64 index) { m_rolloverIndex = index; }
    qint64 rolloverIndex() const { return m_rolloverIndex; }
    void setDark(bool dark) { m_dark = dark; }
    bool isDark() const { return m_dark; }

    qreal layoutWidthForSegment(qint64 segment) const override;

protected:
    void _drawBackgroundWithFrame(QPainter &painter, const QRectF &frame,
                                  const WTKCellDrawContext &context) const override;
    void drawSegment(QPainter &painter, qint64 segment, const QRectF &frame,
                     const WTKCellDrawContext &context) const override;

private:
    qint64 m_rolloverIndex = -1;
    QList<qint64> m_trackingArray;
    bool m_dark = false;
};
