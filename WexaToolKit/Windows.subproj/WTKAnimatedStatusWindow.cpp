#include "WTKAnimatedStatusWindow.h"

#include <QApplication>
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

void WTKAnimatedStatusWindow::showEvent(QShowEvent *event)
{
    WTKStatusWindow::showEvent(event);
    // Watched while up only: a key release goes to the focused control
    // first, which may keep it, so the window looks at it on the way in.
    qApp->installEventFilter(this);
}

void WTKAnimatedStatusWindow::hideEvent(QHideEvent *event)
{
    qApp->removeEventFilter(this);
    WTKStatusWindow::hideEvent(event);
}

bool WTKAnimatedStatusWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyRelease && watched->isWidgetType()
        && static_cast<QWidget *>(watched)->window() == this) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape && !key->isAutoRepeat())
            scheduleClose();
    }
    // The release is handled normally in every case.
    return WTKStatusWindow::eventFilter(watched, event);
}

void WTKAnimatedStatusWindow::scheduleClose()
{
    // One close for the release, however many receivers it passes through.
    if (m_closeScheduled)
        return;
    m_closeScheduled = true;
    QTimer::singleShot(0, this, [this] {
        m_closeScheduled = false;
        close();
    });
}
