#pragma once

#include "WTKButtonCellBase.h"

// The metal skin's measures: skin height H and cap width C, 15 and 7 for
// the small control size, 18 and 8 otherwise.
struct WTKMetalSkinMetrics {
    qreal height;
    qreal cap;
};
WTKMetalSkinMetrics wtkMetalRollOverMetrics(WTKControlSize size);

// The cell of WTKMetalRollOverButton: an icon and a title on a metal skin
// that shows while pressed (or on) and while the mouse is over the button.
class WTKMetalRollOverButtonCell : public WTKButtonCellBase
{
public:
    WTKMetalRollOverButtonCell();
    ~WTKMetalRollOverButtonCell() override;

    void draw(QPainter &painter, const QRectF &frame, const WTKCellDrawContext &context) const override;

    void setWithBold(bool bold) { m_withBold = bold; }
    bool withBold() const { return m_withBold; }
    void setRollOver(bool rollOver) { m_rollOver = rollOver; }
    bool rollOver() const { return m_rollOver; }
    void setNeedsDrawBackground(bool needs) { m_needsDrawBackground = needs; }
    // The button's width limit; the title is truncated within it.
    void setMaxLength(qreal maxLength) { m_maxLength = maxLength; }
    qreal maxLength() const { return m_maxLength; }

    // The font the title is drawn and measured in.
    QFont titleFont() const;
    // The title colours of the last drawing: the title and its shadow copy.
    QColor frontColor() const { return m_frontColor; }
    QColor backColor() const { return m_backColor; }

private:
    bool m_rollOver = false;
    bool m_needsDrawBackground = false;
    bool m_withBold = false;
    qreal m_maxLength = 200;
    // Rewritten by every drawing.
    mutable QColor m_frontColor;
    mutable QColor m_backColor;
};
