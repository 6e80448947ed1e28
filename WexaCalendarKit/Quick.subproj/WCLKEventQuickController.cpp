#include "WCLKEventQuickController.h"

#include "WCLKEventQuickView.h"
#include "WCLKFadeWindow.h"

#include <QGuiApplication>
#include <QPropertyAnimation>
#include <QSequentialAnimationGroup>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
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
    connect(space, &QShortcut::activated, m_window, &WCLKFadeWindow::close);
    connect(m_window, &WCLKFadeWindow::windowWillClose, this, &WCLKEventQuickController::windowWillClose);
    m_window->installEventFilter(this);
}

bool WCLKEventQuickController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::WindowDeactivate && m_window->isVisible()) {
        // Closed after the activation change is through, not inside it.
        QTimer::singleShot(0, m_window, [window = m_window] {
            if (!window->isActiveWindow())
                window->close();
        });
    }
    return QObject::eventFilter(watched, event);
}

void WCLKEventQuickController::showStatusWindow(QWidget *view, QPoint point)
{
    if (!m_pane || !view)
        return;
    if (!m_window)
        build();
    QWidget *top = view->window();
    const QRect screen = (top->screen() ? top->screen() : QGuiApplication::primaryScreen())->geometry();
    const QSizeF popup(m_pane->width() + 10, m_pane->height());
    const WCLKQuickPopupFrames frames = WCLKQuickPopupOnScreen(popup, view->mapTo(top, point), top->geometry(), screen);
    m_placement = frames.placement;
    m_view->setPosition(m_placement.position);
    m_view->setTrianglePoint(m_placement.trianglePoint);
    if (!m_usePlop) {
        m_window->move(frames.frame.topLeft());
        m_window->makeKeyAndOrderFront();
        return;
    }
    plop(frames.plop.start.toRect(), frames.plop.enlarged.toRect(), frames.plop.final.toRect());
}

bool WCLKEventQuickController::isPlopping() const
{
    return m_plop && m_plop->state() == QAbstractAnimation::Running;
}

void WCLKEventQuickController::plop(const QRect &start, const QRect &enlarged, const QRect &final)
{
    if (m_plop)
        m_plop->stop();
    // While it grows the popup shows a picture of itself, the pane hidden.
    m_view->resize(final.size());
    m_view->setCachedImage(QImage());
    m_pane->show();
    m_view->setCachedImage(m_view->grab().toImage());
    m_pane->hide();
    m_window->setGeometry(start);
    m_view->setGeometry(QRect(QPoint(0, 0), start.size()));
    m_window->makeKeyAndOrderFront();
    auto *group = new QSequentialAnimationGroup(m_window);
    QRect from = start;
    for (const QRect &to : {enlarged, final}) {
        auto *step = new QPropertyAnimation(m_window, "geometry", group);
        step->setDuration(int(m_window->animationResizeTime() * 1000));
        step->setStartValue(from);
        step->setEndValue(to);
        connect(step, &QPropertyAnimation::valueChanged, m_view, [this](const QVariant &value) {
            m_view->setGeometry(QRect(QPoint(0, 0), value.toRect().size()));
        });
        group->addAnimation(step);
        from = to;
    }
    connect(group, &QAbstractAnimation::finished, this, [this, final] {
        m_window->setGeometry(final);
        m_view->setGeometry(QRect(QPoint(0, 0), final.size()));
        m_view->setCachedImage(QImage());
        if (m_pane)
            m_pane->show();
        m_view->update();
    });
    m_plop = group;
    group->start(QAbstractAnimation::DeleteWhenStopped);
}
