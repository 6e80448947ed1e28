#pragma once

#include <QColor>
#include <QWidget>

class QPainter;

// The numbered looks of WTKBorderView.
enum WTKBorderMode : int {
    WTKBorderInsetFrameMode = 0,
    WTKBorderLightBoxMode = 1,
    WTKBorderTopLinesMode = 2,
    WTKBorderBottomLinesMode = 3,
    WTKBorderRaisedBottomLinesMode = 4,
    WTKBorderPantherMode = 5, // retired: draws nothing
    WTKBorderBlackRoundedMode = 6,
    WTKBorderWhiteBackMode = 7, // retired: draws nothing
    WTKBorderTitleBarMode = 8,
    WTKBorderRoundedFillMode = 9,
    WTKBorderWhiteBottomLineMode = 10,
    WTKBorderLeftLineMode = 11,
    WTKBorderRightLineMode = 12,
    WTKBorderFillMode = 13,
    WTKBorderFieldMode = 14,
    WTKBorderSplitBarMode = 15,
    WTKBorderMetalBarMode = 16,
    WTKBorderLightGrayMode = 17,
    WTKBorderLightGradientMode = 18,
    WTKBorderDarkGradientMode = 19,
    WTKBorderTopLineMode = 20,
    WTKBorderTextFieldMode = 21,
    WTKBorderTitleBarTopLineMode = 22,
    WTKBorderOpaqueBoxMode = 23,
    WTKBorderColorGradientMode = 24,
};

// What the border drawing needs: the mode and the two colours (invalid
// when unset).
struct WTKBorderStyle {
    int mode = WTKBorderInsetFrameMode;
    QColor backgroundColor;
    QColor otherBackgroundColor;
};

// Paints bounds in the style's mode; dirty is the rectangle being redrawn
// (modes 6 and 10 follow it). A mode outside 0 to 24 draws as mode 0.
void wtkDrawBorder(QPainter &painter, const WTKBorderStyle &style, const QRectF &bounds, const QRectF &dirty);

// The background of many panes: one of 25 drawing modes, and in modes 0 and
// 21 the last child widget can be kept inset by 2 points.
// None of the setters repaints; callers ask for it.
class WTKBorderView : public QWidget
{
    Q_OBJECT
public:
    explicit WTKBorderView(QWidget *parent = nullptr);
    ~WTKBorderView() override;

    void setBorderMode(int mode) { m_style.mode = mode; }
    int borderMode() const { return m_style.mode; }

    // An invalid colour is ignored: the previous one stays.
    void setBackgroundColor(const QColor &color);
    QColor backgroundColor() const { return m_style.backgroundColor; }
    void setOtherBackgroundColor(const QColor &color);
    QColor otherBackgroundColor() const { return m_style.otherBackgroundColor; }

    void setAutoresizeSubview(bool autoresize) { m_autoresizeSubview = autoresize; }
    bool autoresizeSubview() const { return m_autoresizeSubview; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void insetLastSubview();

    WTKBorderStyle m_style;
    bool m_autoresizeSubview = false;
};
