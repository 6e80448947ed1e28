#pragma once

#include "WTKStatusWindow.h"

class QPropertyAnimation;

// A status window that fades in whenever it is shown with
// makeKeyAndOrderFront() and, with fading on, fades out on close() and only
// then really closes. Releasing Escape closes it (fading when fading is on).
class WTKAnimatedStatusWindow : public WTKStatusWindow
{
    Q_OBJECT

public:
    explicit WTKAnimatedStatusWindow(const QRect &contentRect, QWidget *parent = nullptr);
    ~WTKAnimatedStatusWindow() override;

    void setUseFade(bool fade) { m_useFade = fade; }
    bool useFade() const { return m_useFade; }
    // Seconds a frame change takes; the fades take the platform's usual
    // quarter second.
    void setAnimationResizeTime(double seconds) { m_animationResizeTime = seconds; }
    double animationResizeTime() const { return m_animationResizeTime; }

    // Shows the window, raised and active, fading in from transparent.
    void makeKeyAndOrderFront();
    void closeNow() override;

    // Whether a fade-out is under way.
    bool isFadingOut() const;
    static constexpr int kFadeMilliseconds = 250;

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    // Sees every key release meant for the window or a control inside it,
    // even one the control keeps for itself.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fadeTo(double opacity);
    void fadeEnded();
    void scheduleClose();

    QPropertyAnimation *m_fade = nullptr;
    double m_animationResizeTime = 0;
    bool m_useFade = false;
    bool m_closeScheduled = false;
};
