#include "WABFirstPaintWatcher.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

WABFirstPaintWatcher::WABFirstPaintWatcher(QWidget *window, std::function<void()> painted)
    : QObject(window)
    , m_painted(std::move(painted))
{
    window->installEventFilter(this);
}

void WABFirstPaintWatcher::watch(QWidget *window, std::function<void()> painted)
{
    Q_ASSERT(window && painted);
    new WABFirstPaintWatcher(window, std::move(painted));
}

bool WABFirstPaintWatcher::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint && m_painted) {
        watched->removeEventFilter(this);
        // The paint goes on after this filter: the call runs once it is done.
        QTimer::singleShot(0, this, [this] {
            const std::function<void()> painted = std::move(m_painted);
            deleteLater();
            painted();
        });
    }
    return false;
}
