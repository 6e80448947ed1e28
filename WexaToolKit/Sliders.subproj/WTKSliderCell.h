#pragma once

#include <QRectF>

class QPainter;

// The two rounded strips of a gradient-bar slider in its bar rectangle R:
// the track, 12 points high, centred on R; and the lighter part from the
// left end to 6 points past the knob image's right edge.
struct WTKSliderBarRects
{
    QRectF track;
    QRectF filled;
};
WTKSliderBarRects wtkSliderBarRects(const QRectF &bar, const QRectF &knob);

// A slider drawn as a rounded gradient bar whose left part up to the knob is
// lighter; no knob is drawn. The knob's place is that of a knob as wide as
// the toolkit's "bitogno" picture.
class WTKSliderCell
{
public:
    WTKSliderCell();

    void setMinValue(double value) { m_min = value; }
    void setMaxValue(double value) { m_max = value; }
    void setDoubleValue(double value) { m_value = value; }
    double minValue() const { return m_min; }
    double maxValue() const { return m_max; }
    double doubleValue() const { return m_value; }

    // The width of the knob picture (only its width is used).
    static qreal knobWidth();
    // The knob rectangle for the value, the knob picture wide.
    QRectF knobRect(const QRectF &bar) const;

    void drawBarInside(QPainter &painter, const QRectF &bar) const;
    // The knob is part of the bar: nothing is drawn for it.
    void drawKnob(QPainter &, const QRectF &) const {}
    void draw(QPainter &painter, const QRectF &bar) const { drawBarInside(painter, bar); }

private:
    double m_min = 0;
    double m_max = 1;
    double m_value = 0;
};
