#include "WCLKFadeWindow.h"

#include <QKeyEvent>
#include <QPropertyAnimation>
#include <QTimer>

WCLKFadeWindow::WCLKFadeWindow(const QRect &contentRect, QWidget *parent)
    : WTKStatusWindow(contentRect, parent)
    , m_fade(new QPropertyAnimation(this, "windowOpacity", this))
{
    m_fade->setDuration(200);
}

void WCLKFadeWindow::makeKeyAndOrderFront()
{
    m_fade->stop();
    disconnect(m_fade, &QPropertyAnimation::finished, this, nullptr);
    setWindowOpacity(0);
    show();
    raise();
    activateWindow();
    m_fade->setStartValue(0.0);
    m_fade->setEndValue(1.0);
    m_fade->start();
}

void WCLKFadeWindow::fadeClose()
{
    if (!m_useFade) {
        close();
        return;
    }
    m_fade->stop();
    m_fade->setStartValue(windowOpacity());
    m_fade->setEndValue(0.0);
    connect(m_fade, &QPropertyAnimation::finished, this, [this] {
        if (windowOpacity() <= 0.0)
            closeNow();
    }, Qt::SingleShotConnection);
    m_fade->start();
}

void WCLKFadeWindow::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        QTimer::singleShot(0, this, &WCLKFadeWindow::fadeClose);
    WTKStatusWindow::keyReleaseEvent(event);
}

void WCLKFadeWindow::closeEvent(QCloseEvent *event)
{
    Q_EMIT windowWillClose();
    WTKStatusWindow::closeEvent(event);
}

void WCLKFadeWindow::changeEvent(QEvent *event)
{
    // The popup goes away as soon as it is no longer the active window.
    if (event->type() == QEvent::ActivationChange && isVisible() && !isActiveWindow())
        QTimer::singleShot(0, this, &WCLKFadeWindow::fadeClose);
    WTKStatusWindow::changeEvent(event);
}
