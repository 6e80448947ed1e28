#include "WCLKEventQuickController.h"

#include "WCLKEventQuickView.h"
#include "WCLKFadeWindow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QShortcut>
#include <QWidget>

WCLKEventQuickController::WCLKEventQuickController(QWidget *pane, QObject *parent)
    : QObject(parent)
    , m_pane(pane)
{
}

WCLKEventQuickController::~WCLKEventQuickController()
{
    delete m_window;
}

void WCLKEventQuickController::build()
{
    const QSize size(m_pane->width() + 10, m_pane->height());
    m_window = new WCLKFadeWindow(QRect(QPoint(0, 0), size));
    m_window->setAttribute(Qt::WA_TranslucentBackground);
    m_window->setHidesOnDeactivate(true);
    m_window->setCanBeMoved(false);
    m_window->setAnimationResizeTime(0.1);
    m_view = new WCLKEventQuickView;
    m_view->resize(size);
    m_view->setPane(m_pane);
    m_window->setContentView(m_view);
    // The space bar closes the popup.
    auto *space = new QShortcut(QKeySequence(Qt::Key_Space), m_window);
    connect(space, &QShortcut::activated, m_window, &WCLKFadeWindow::fadeClose);
    connect(m_window, &WCLKFadeWindow::windowWillClose, this, &WCLKEventQuickController::windowWillClose);
}

void WCLKEventQuickController::showStatusWindow(QWidget *view, QPoint point)
{
    if (!m_pane || !view)
        return;
    if (!m_window)
        build();
    // Screen coordinates grow downward in Qt: turn them upward for the
    // placement and back for the window.
    QWidget *top = view->window();
    const QRect screen = (top->screen() ? top->screen() : QGuiApplication::primaryScreen())->geometry();
    const QPoint inWindow = view->mapTo(top, point);
    const QRect frame = top->geometry();
    auto up = [&](qreal y) { return screen.y() + screen.height() - y; };
    const QSizeF popup(m_pane->width() + 10, m_pane->height());
    m_placement = WCLKPlaceQuickPopup(popup, QPointF(inWindow.x(), frame.height() - inWindow.y()),
                                      QPointF(frame.x() - screen.x(), up(frame.y() + frame.height()) - screen.y()),
                                      QRectF(0, 0, screen.width(), screen.height()));
    m_view->setPosition(m_placement.position);
    m_view->setTrianglePoint(m_placement.trianglePoint);
    const qreal topY = up(m_placement.origin.y() + screen.y() + popup.height());
    m_window->move(QPoint(int(m_placement.origin.x() + screen.x()), int(topY)));
    m_window->makeKeyAndOrderFront();
}
