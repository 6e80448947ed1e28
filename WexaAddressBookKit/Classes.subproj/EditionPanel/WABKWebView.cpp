#include "WABKWebView.h"

#include <QDropEvent>
#include <QEnterEvent>

WABKWebView::WABKWebView(QWidget *parent) : QTextBrowser(parent)
{
    setAcceptDrops(true);
    setOpenLinks(false);
}

WABKWebView::~WABKWebView() = default;

void WABKWebView::setDragDelegate(WABKWebViewDragDelegate *delegate)
{
    Q_ASSERT_X(delegate, "Classes.subproj/WABKWebView", "Incoming delegate is nil");
    m_dragDelegate = delegate;
}

bool WABKWebView::performDragOperation(const QMimeData *data)
{
    // A refused drop is not reported as taken.
    return m_dragDelegate && m_dragDelegate->webViewPerformDragOperation(this, data);
}

void WABKWebView::reload()
{
    antiCrashMethod();
    QTextBrowser::reload();
}

void WABKWebView::antiCrashMethod()
{
    QWidget *focused = window() ? window()->focusWidget() : nullptr;
    if (focused && (focused == this || focused == viewport()) && window() != this)
        window()->setFocus();
}

void WABKWebView::dragEnterEvent(QDragEnterEvent *event)
{
    if (m_dragDelegate)
        event->acceptProposedAction();
    else
        event->ignore();
}

void WABKWebView::dragMoveEvent(QDragMoveEvent *event)
{
    if (m_dragDelegate)
        event->acceptProposedAction();
    else
        event->ignore();
}

void WABKWebView::dropEvent(QDropEvent *event)
{
    if (performDragOperation(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void WABKWebView::enterEvent(QEnterEvent *event)
{
    event->accept();
}
