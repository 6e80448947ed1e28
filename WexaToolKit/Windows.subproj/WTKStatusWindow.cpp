#include "WTKStatusWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>

QPoint wtkStatusWindowDragOrigin(const QPoint &pointer, const QPoint &grabOffset, const QRect &screen)
{
    QPoint origin = pointer - grabOffset;
    if (screen.isValid() && origin.y() < screen.top())
        origin.setY(screen.top());
    return origin;
}

QRect wtkStatusWindowFrameForContent(const QRect &frame, const QSize &content)
{
    return QRect(frame.topLeft(), content);
}

WTKStatusWindow::WTKStatusWindow(const QRect &contentRect, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setAttribute(Qt::WA_TranslucentBackground); // not opaque: the content draws its own shape
    setGeometry(contentRect);
    setWindowOpacity(1.0);
    connect(qApp, &QGuiApplication::applicationStateChanged, this, &WTKStatusWindow::applicationStateChanged);
}

WTKStatusWindow::~WTKStatusWindow() = default;

void WTKStatusWindow::applicationStateChanged(Qt::ApplicationState state)
{
    if (state != Qt::ApplicationActive) {
        if (m_hidesOnDeactivate && isVisible()) {
            m_hidingForDeactivation = true;
            hide();
            m_hidingForDeactivation = false;
            m_hiddenByDeactivation = true;
        }
    } else if (m_hiddenByDeactivation) {
        // Out of sight only while the application was in the background:
        // its owner still counts on it being up.
        show();
    }
}

void WTKStatusWindow::setVisible(bool visible)
{
    // Shown or put away by its owner (even while already out of sight): the
    // window no longer comes back by itself when the application returns.
    if (!m_hidingForDeactivation)
        m_hiddenByDeactivation = false;
    QWidget::setVisible(visible);
}

void WTKStatusWindow::attachToWidget(QWidget *anchor)
{
    if (!anchor)
        return;
    const QRect frame = geometry();
    // A tool-tip-type window with a parent is a pop-up placed relative to the
    // parent's window and takes no keyboard focus from the field under it.
    setParent(anchor, Qt::ToolTip | Qt::FramelessWindowHint);
    setGeometry(frame);
}

void WTKStatusWindow::setContentView(QWidget *view)
{
    if (!view)
        return;
    if (m_contentView && m_contentView != view)
        m_contentView->hide();
    setGeometry(wtkStatusWindowFrameForContent(geometry(), view->size()));
    view->setParent(this);
    view->move(0, 0);
    view->show();
    m_contentView = view;
}

void WTKStatusWindow::closeNow()
{
    m_closingNow = true;
    QWidget::close();
    m_closingNow = false;
}

void WTKStatusWindow::mousePressEvent(QMouseEvent *event)
{
    if (m_closeWhenClicked) {
        close(); // through close() so a subclass's fading applies
        return;
    }
    if (m_move)
        m_initialLocation = event->globalPosition().toPoint() - frameGeometry().topLeft();
    QWidget::mousePressEvent(event);
}

void WTKStatusWindow::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_move || !(event->buttons() & Qt::LeftButton)) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    const QScreen *screen = QGuiApplication::primaryScreen();
    move(wtkStatusWindowDragOrigin(event->globalPosition().toPoint(), m_initialLocation,
                                   screen ? screen->geometry() : QRect()));
}

void WTKStatusWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        // Consumed whether or not the delegate wants it.
        if (m_delegate)
            m_delegate->_escapeKeyPressed();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void WTKStatusWindow::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    // Closed while out of sight with the application: it stays closed.
    if (event->isAccepted())
        m_hiddenByDeactivation = false;
}

void WTKStatusWindow::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    Q_EMIT closed();
}

void WTKStatusWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_contentView)
        m_contentView->resize(size());
}
