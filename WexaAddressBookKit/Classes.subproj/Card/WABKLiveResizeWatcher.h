#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

class QWidget;

// Qt reports no end of a live resize: this watches a widget's resize events
// and tells that its live resize ended once the widget has kept its size
// for the quiet interval (every resize restarts the wait, so a drag of the
// window's edge ends once, when it stops).
class WABKLiveResizeWatcher : public QObject
{
    Q_OBJECT
public:
    WABKLiveResizeWatcher(QWidget *watched, int quietMs, QObject *parent = nullptr);
    ~WABKLiveResizeWatcher() override;

    // Whether a resize is waiting for its end.
    bool isResizing() const { return m_quiet.isActive(); }

Q_SIGNALS:
    void liveResizeEnded();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_watched;
    QTimer m_quiet;
};
