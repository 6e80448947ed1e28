#include "WABKLiveResizeWatcher.h"

#include <QEvent>
#include <QWidget>

WABKLiveResizeWatcher::WABKLiveResizeWatcher(QWidget *watched, int quietMs, QObject *parent)
    : QObject(parent)
    , m_watched(watched)
{
    m_quiet.setSingleShot(true);
    m_quiet.setInterval(quietMs);
    connect(&m_quiet, &QTimer::timeout, this, &WABKLiveResizeWatcher::liveResizeEnded);
    if (watched)
        watched->installEventFilter(this);
}

WABKLiveResizeWatcher::~WABKLiveResizeWatcher()
{
    if (m_watched)
        m_watched->removeEventFilter(this);
}

bool WABKLiveResizeWatcher::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_watched && event->type() == QEvent::Resize)
        m_quiet.start();
    return QObject::eventFilter(watched, event);
}
