#pragma once

#include "WTKAnimatedStatusWindow.h"

// The calendar views' fading status window: it fades in whenever it is
// shown, fades out on close() while useFade is on, closes on a release of
// Escape, and tells of each real close. The day popup and the projects'
// step panel use it; closing when it stops being active is the day popup's
// own rule (WCLKEventQuickController), not the window's.
class WCLKFadeWindow : public WTKAnimatedStatusWindow
{
    Q_OBJECT

public:
    explicit WCLKFadeWindow(const QRect &contentRect, QWidget *parent = nullptr);

Q_SIGNALS:
    // The window is about to close for real (after any fade-out).
    void windowWillClose();

protected:
    void closeEvent(QCloseEvent *event) override;
};
