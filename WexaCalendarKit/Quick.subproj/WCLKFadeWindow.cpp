#include "WCLKFadeWindow.h"

#include <QCloseEvent>

WCLKFadeWindow::WCLKFadeWindow(const QRect &contentRect, QWidget *parent)
    : WTKAnimatedStatusWindow(contentRect, parent)
{
}

void WCLKFadeWindow::closeEvent(QCloseEvent *event)
{
    // A close that starts a fade-out is ignored by the base and comes back
    // when the fade ends; only the close that goes through is told.
    WTKAnimatedStatusWindow::closeEvent(event);
    if (event->isAccepted())
        Q_EMIT windowWillClose();
}
