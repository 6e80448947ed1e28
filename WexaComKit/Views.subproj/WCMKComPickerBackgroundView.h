#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWidget>

// The HUD panel of the communication picker: a dark rounded background with
// a title strip and a resize mark, moved by its top and bottom strips and
// resized by its bottom-right corner.
class WCMKComPickerBackgroundView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kTitleHeight = 19;
    static constexpr QSize kMinimumSize{200, 250};

    explicit WCMKComPickerBackgroundView(QWidget *parent = nullptr);

    // What a press at a point of a window of a size starts (y grows downwards).
    enum class Drag { None, Move, Resize };
    static Drag dragForPress(const QPoint &point, const QSize &size);
    // One step of a resize by the bottom-right corner: the frame grows by
    // how far the mouse went from the anchor (the last mouse position that
    // was applied), its top-left corner staying. A side that would go below
    // the minimum stops there and keeps its anchor, so it follows the mouse
    // again only once the mouse is back past that anchor.
    struct ResizeStep
    {
        QRect frame;
        QPoint anchor;
    };
    static ResizeStep resizeStep(const QRect &frame, const QPoint &anchor, const QPoint &mouse, const QSize &minimum);
    // Where the resize mark is drawn in a window of a size.
    static QRect resizeMarkRect(const QSize &size);
    // The origin while moving: the window's top never goes above the top of
    // the screen it is on (its whole area, panels included).
    static QPoint movedOrigin(const QPoint &mouse, const QPoint &grabOffset, const QRect &screen);

signals:
    void closeRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    Drag m_drag = Drag::None;
    // Moving: the mouse's offset from the window's origin at the press.
    QPoint m_grab;
    // Resizing: the frame as last set, and the last mouse position applied.
    QRect m_frame;
    QPoint m_anchor;
};
