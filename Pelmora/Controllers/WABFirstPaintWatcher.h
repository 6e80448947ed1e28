#pragma once

#include <QObject>

#include <functional>

class QWidget;

// Runs a call once a window has painted for the first time: from the event
// loop, after the paint event that drew it, so that what the call does is
// not waited for by the window's first picture. The watcher belongs to the
// window and goes once it has run.
class WABFirstPaintWatcher : public QObject
{
    Q_OBJECT

public:
    static void watch(QWidget *window, std::function<void()> painted);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    WABFirstPaintWatcher(QWidget *window, std::function<void()> painted);

    std::function<void()> m_painted;
};
