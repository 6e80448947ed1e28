#include "WTKAnimatedStatusWindow.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPropertyAnimation>
#include <QTimer>

WTKAnimatedStatusWindow::WTKAnimatedStatusWindow(const QRect &contentRect, QWidget *parent)
    : WTKStatusWindow(contentRect, parent)
{
    m_fade = new QPropertyAnimation(this, "windowOpacity", this);
    m_fade->setDuration(kFadeMilliseconds);
    connect(m_fade, &QPropertyAnimation::finished, this, &WTKAnimatedStatusWindow::fadeEnded);
}

WTKAnimatedStatusWindow::~WTKAnimatedStatusWindow() = default;

void WTKAnimatedStatusWindow::makeKeyAndOrderFront()
{
    m_fade->stop();
    setWindowOpacity(0.0);
    show();
    raise();
    activateWindow();
    fadeTo(1.0);
}

bool WTKAnimatedStatusWindow::isFadingOut() const
{
    return m_fade->state() == QAbstractAnimation::Running && m_fade->endValue().toDouble() == 0.0;
}

void WTKAnimatedStatusWindow::fadeTo(double opacity)
{
    m_fade->stop();
    m_fade->setStartValue(windowOpacity());
    m_fade->setEndValue(opacity);
    m_fade->start();
}

void WTKAnimatedStatusWindow::fadeEnded()
{
    // The end of the fade-in closes nothing.
    if (windowOpacity() == 0.0)
        closeNow();
}

void WTKAnimatedStatusWindow::closeNow()
{
    m_fade->stop();
    WTKStatusWindow::closeNow();
}

void WTKAnimatedStatusWindow::closeEvent(QCloseEvent *event)
{
    if (m_useFade && !isClosingNow() && isVisible()) {
        event->ignore();
        if (!isFadingOut())
            fadeTo(0.0);
        return;
    }
    WTKStatusWindow::closeEvent(event);
}

void WTKAnimatedStatusWindow::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && !event->isAutoRepeat())
        QTimer::singleShot(0, this, [this] { close(); });
    WTKStatusWindow::keyReleaseEvent(event);
}
