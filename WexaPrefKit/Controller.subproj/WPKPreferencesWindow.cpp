#include "WPKPreferencesWindow.h"

#include "platform/ui/EscapeKey.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPropertyAnimation>
#include <QScreen>

#include <algorithm>

WPKPreferencesWindow::WPKPreferencesWindow(QWidget *parent)
    : QMainWindow(parent), m_resizeAnimation(new QPropertyAnimation(this, "size", this))
{
    m_resizeAnimation->setDuration(animationResizeTimeMs);
    setAttribute(Qt::WA_DeleteOnClose, false);
    setContextMenuPolicy(Qt::NoContextMenu); // no toolbar customisation
    // Escape closes the window as its close button does.
    platform::closeOnEscape(this);
}

QPoint WPKPreferencesWindow::framePositionOnScreen(const QRect &frame, const QRect &available)
{
    // Centred across, a third down the free space; never above the top of
    // the work area nor past its left edge, the title bar coming first.
    const int x = available.left() + std::max(0, (available.width() - frame.width()) / 2);
    const int y = available.top() + std::max(0, (available.height() - frame.height()) / 3);
    return QPoint(x, y);
}

QPoint WPKPreferencesWindow::framePositionKeptOnScreen(const QRect &frame, const QRect &available)
{
    // A taller window grows downwards; when it no longer fits it moves up,
    // but its top (the title bar) stays in the work area.
    int y = std::min(frame.top(), available.bottom() + 1 - frame.height());
    y = std::max(y, available.top());
    int x = std::min(frame.left(), available.right() + 1 - frame.width());
    x = std::max(x, available.left());
    return QPoint(x, y);
}

void WPKPreferencesWindow::placeOnScreen()
{
    QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    if (!m_placed) {
        m_placed = true;
        move(framePositionOnScreen(frameGeometry(), available));
        return;
    }
    const QPoint kept = framePositionKeptOnScreen(frameGeometry(), available);
    if (kept != frameGeometry().topLeft())
        move(kept);
}

void WPKPreferencesWindow::resizeKeepingTopEdge(const QSize &size)
{
    m_resizeAnimation->stop();
    if (!isVisible()) {
        resize(size);
        return;
    }
    QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        // Where the frame ends up must fit: a window that grows past the
        // bottom of the screen moves up first.
        const QSize frameMargins = frameGeometry().size() - this->size();
        const QRect endFrame(frameGeometry().topLeft(), size + frameMargins);
        const QPoint kept = framePositionKeptOnScreen(endFrame, screen->availableGeometry());
        if (kept != frameGeometry().topLeft())
            move(kept);
    }
    m_resizeAnimation->setStartValue(this->size());
    m_resizeAnimation->setEndValue(size);
    m_resizeAnimation->start();
}

QSize WPKPreferencesWindow::targetSize() const
{
    return isAnimatingResize() ? m_resizeAnimation->endValue().toSize() : size();
}

bool WPKPreferencesWindow::isAnimatingResize() const
{
    return m_resizeAnimation->state() == QAbstractAnimation::Running;
}

QRect WPKPreferencesWindow::frameKeepingTopEdge(const QRect &frame, int newHeight)
{
    return QRect(frame.x(), frame.y(), frame.width(), std::max(0, newHeight));
}

QRect WPKPreferencesWindow::paneFrame(const QSize &size, bool sized, const QSize &hint, const QSize &minimum,
                                     int contentWidth)
{
    // A pane never sized still has the default size of a new widget, which
    // says nothing of what it holds: its layout's wish counts instead.
    const QSize asked = sized || !hint.isValid() ? size : hint;
    return QRect(0, 0, std::max({contentWidth, asked.width(), minimum.width()}),
                 std::max({asked.height(), minimum.height(), 0}));
}

void WPKPreferencesWindow::closeEvent(QCloseEvent *event)
{
    if (m_shouldClose && !m_shouldClose()) {
        event->ignore();
        return;
    }
    // The edit in progress ends before the window goes.
    if (QWidget *focus = focusWidget())
        focus->clearFocus();
    event->accept();
}
