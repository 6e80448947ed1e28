#include "WABKWebView.h"

#include <QDropEvent>
#include <QMetaMethod>

namespace {

bool answersDrops(const QObject *delegate)
{
    return delegate
           && delegate->metaObject()->indexOfMethod(
                  QMetaObject::normalizedSignature("webViewPerformDragOperation(QTextBrowser*,const QMimeData*)"))
                  >= 0;
}

} // namespace

WABKWebView::WABKWebView(QWidget *parent) : QTextBrowser(parent)
{
    setAcceptDrops(true);
    setOpenLinks(false);
}

WABKWebView::~WABKWebView() = default;

void WABKWebView::setDragDelegate(QObject *delegate)
{
    Q_ASSERT_X(delegate, "Classes.subproj/WABKWebView", "Incoming delegate is nil");
    m_dragDelegate = delegate;
}

bool WABKWebView::performDragOperation(const QMimeData *data)
{
    if (!answersDrops(m_dragDelegate))
        return false;
    bool taken = false;
    QMetaObject::invokeMethod(m_dragDelegate, "webViewPerformDragOperation", Qt::DirectConnection,
                              Q_RETURN_ARG(bool, taken), Q_ARG(QTextBrowser *, this), Q_ARG(const QMimeData *, data));
    return true;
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
    if (answersDrops(m_dragDelegate))
        event->acceptProposedAction();
    else
        event->ignore();
}

void WABKWebView::dragMoveEvent(QDragMoveEvent *event)
{
    if (answersDrops(m_dragDelegate))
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
