#pragma once

#include "WTKBGButtonCell.h"

#include <QAbstractButton>
#include <QTimer>

// A push button drawn by a WTKBGButtonCell. The cell shows the clicked skin
// from mouse-down to mouse-up; clicked() is emitted on mouse-up when the
// mouse is released inside the enabled button.
class WTKBGButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit WTKBGButton(QWidget *parent = nullptr);
    ~WTKBGButton() override;

    WTKBGButtonCell &cell() { return m_cell; }
    const WTKBGButtonCell &cell() const { return m_cell; }

    // Sets the title of the cell and of the button.
    void setTitle(const QString &title);

    void setLocalImage(const QImage &image);
    QImage localImage() const { return m_cell.localImage(); }
    void setRightPartImage(const QImage &image);
    void setRightPartAlternateImage(const QImage &image);
    void setLeftPartImage(const QImage &image);
    void setLeftPartAlternateImage(const QImage &image);

    // The control size, given to the cell: its title font and offset. From
    // then on the offset no longer follows the button's height.
    virtual void setControlSize(WTKControlSize size);

    // Paint the window background behind the button first (on by default).
    void setWindowBackgroundRedrawn(bool redrawn) { m_windowBackgroundRedrawn = redrawn; }
    bool isWindowBackgroundRedrawn() const { return m_windowBackgroundRedrawn; }

    // Pulses the clicked skin: every 0.1 s one pulse step, until stopped;
    // stopping shows the skin fully and clears clicked, keeping the phase.
    void startPulsing();
    void stopPulsing();
    bool isPulsing() const { return m_pulseTimer.isActive(); }

    QSize sizeHint() const override;

protected:
    // Whether a resize gives the title the offset of the new height (the
    // default, until a control size is set). A button that keeps an offset
    // of its own turns it off.
    void setTitleOffsetFollowsHeight(bool follows) { m_titleOffsetFollowsHeight = follows; }
    bool titleOffsetFollowsHeight() const { return m_titleOffsetFollowsHeight; }

    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void pulseStep();

    WTKBGButtonCell m_cell;
    bool m_windowBackgroundRedrawn = true;
    bool m_titleOffsetFollowsHeight = true;
    QTimer m_pulseTimer;
};

// Shared by the skinned push buttons: mouse-down shows the cell clicked;
// mouse-up clears it and answers whether the release counts as a click
// (inside the enabled button). Dragging off the button is the way to cancel.
bool wtkSkinnedButtonPress(QAbstractButton &button, WTKBGButtonCell &cell, QMouseEvent *event);
bool wtkSkinnedButtonRelease(QAbstractButton &button, WTKBGButtonCell &cell, QMouseEvent *event);
