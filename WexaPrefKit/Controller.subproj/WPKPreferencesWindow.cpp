#include "WPKPreferencesWindow.h"

#include <QCloseEvent>

WPKPreferencesWindow::WPKPreferencesWindow(QWidget *parent)
    : QMainWindow(parent)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    setContextMenuPolicy(Qt::NoContextMenu); // no toolbar customisation
}

QRect WPKPreferencesWindow::frameKeepingTopEdge(const QRect &frame, int newHeight)
{
    return QRect(frame.x(), frame.y(), frame.width(), std::max(0, newHeight));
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
