#pragma once

#include "WTKStatusWindow.h"

class QPropertyAnimation;

// A status window that fades in whenever it is shown and, with useFade,
// fades out before it closes; Escape closes it.
class WCLKFadeWindow : public WTKStatusWindow
{
    Q_OBJECT

public:
    explicit WCLKFadeWindow(const QRect &contentRect, QWidget *parent = nullptr);

    void setUseFade(bool fade) { m_useFade = fade; }
    bool useFade() const { return m_useFade; }
    void setAnimationResizeTime(double seconds) { m_resizeTime = seconds; }
    double animationResizeTime() const { return m_resizeTime; }

    // Shows the window at opacity 0 and fades it in.
    void makeKeyAndOrderFront();
    // Fades out first with useFade, else closes at once.
    void fadeClose();

Q_SIGNALS:
    void windowWillClose();

protected:
    void keyReleaseEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    bool m_useFade = false;
    double m_resizeTime = 0;
    QPropertyAnimation *m_fade = nullptr;
};
