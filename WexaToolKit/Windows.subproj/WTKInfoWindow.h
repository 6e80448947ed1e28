#pragma once

#include "WTKStatusWindow.h"

#include <QColor>
#include <QPointer>
#include <QRect>
#include <QSizeF>
#include <QWidget>

class QTimer;
class WTKBorderView;
class WTKRollOverButton;

// Where an information window shows (screen coordinates, y down). Positions:
// 0 top left, 1 top right, 2 bottom left (also any other value), 3 bottom
// right, 4 centre. The grown window keeps 36 points from the left or bottom
// edge and 60 from the top or right edge; the delta pushes it further in
// (for the centre: right and up).
namespace WTKInfoWindowGeometry {
QRectF squareFrame(int position, const QRectF &screen);
QRectF finalFrame(int position, const QRectF &square, const QSizeF &delta, const QSizeF &realSize,
                  const QRectF &screen);
// The alpha after one fade tick, and whether the fade is over.
double fadedAlpha(double alpha);
bool fadeIsOver(double alpha);
} // namespace WTKInfoWindowGeometry

// The small floating window in which reminders show: a translucent dark
// rounded panel with a close button at its top left. It opens as a 24-point
// square near a screen corner, grows to its real size and fades out when
// closed, after which it deletes itself. Like every status window it can be
// dragged by its background and hands Escape to its delegate; it hides
// while the application is not active and comes back with it.
class WTKInfoWindow : public WTKStatusWindow
{
    Q_OBJECT
public:
    // The window grows to the rectangle's size; it starts 24 points high.
    explicit WTKInfoWindow(const QRect &contentRect);
    ~WTKInfoWindow() override;

    // Shows the window as a square at the position and grows it; the flag is
    // not consulted (the growth is always animated).
    void displayWindowWithAnimation(bool animate, int position);

    // Adds the view to the panel under its own geometry, below the close button.
    void setInsideView(QWidget *view);
    WTKBorderView *insideView() const { return m_insideView; }
    WTKRollOverButton *closeButton() const { return m_closeButton; }

    // The panel's colour; an invalid colour keeps black at 85 %.
    void setWindowColor(const QColor &color);
    QColor windowColor() const;
    void setWindowDelta(const QSizeF &delta) { m_windowDelta = delta; }
    QSizeF windowDelta() const { return m_windowDelta; }
    QSizeF realSize() const { return m_realSize; }

    bool isFading() const { return m_timer != nullptr; }
    QTimer *fadeTimer() const { return m_timer; }
    double alpha() const { return m_alpha; }
    int fadeTicks() const { return m_fadeTicks; }

    // The screen the window places itself on; tests set one.
    void setScreenGeometry(const QRectF &screen) { m_screenOverride = screen; }

public Q_SLOTS:
    // One tick of the fade (the timer's action).
    void fade();

protected:
    // A close starts the fade instead; a close while fading is ignored.
    void closeEvent(QCloseEvent *event) override;

private:
    QRectF screenGeometry() const;

    QSizeF m_realSize;
    WTKBorderView *m_insideView = nullptr;
    WTKRollOverButton *m_closeButton = nullptr;
    QSizeF m_windowDelta;
    QTimer *m_timer = nullptr;
    QRectF m_screenOverride;
    double m_alpha = 1.0;
    int m_fadeTicks = 0;
};
