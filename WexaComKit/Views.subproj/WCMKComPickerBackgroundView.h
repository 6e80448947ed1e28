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
    // The frame while resizing from the start frame by the mouse offset; the
    // top edge stays, the size never goes below the minimum.
    static QRect resizedFrame(const QRect &start, const QPoint &offset, const QSize &minimum);
    // Where the resize mark is drawn in a window of a size.
    static QRect resizeMarkRect(const QSize &size);
    // The origin while moving, kept below the top of the screen.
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
    QPoint m_grab;
    QRect m_startFrame;
    QPoint m_startMouse;
};
