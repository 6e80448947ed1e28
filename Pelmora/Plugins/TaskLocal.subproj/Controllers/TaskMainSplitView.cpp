#include "TaskMainSplitView.h"

#include "WABServices.h"

#include <QMouseEvent>
#include <QSplitterHandle>

TaskMainSplitView::TaskMainSplitView(QWidget *parent)
    : WTKSplitView(parent)
{
}

TaskMainSplitView::~TaskMainSplitView() = default;

QSplitterHandle *TaskMainSplitView::createHandle()
{
    QSplitterHandle *handle = WTKSplitView::createHandle();
    handle->installEventFilter(this);
    return handle;
}

bool TaskMainSplitView::eventFilter(QObject *watched, QEvent *event)
{
    auto *handle = qobject_cast<QSplitterHandle *>(watched);
    if (!handle || handle->splitter() != this)
        return WTKSplitView::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonDblClick: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint inWindow = handle->mapTo(window(), mouse->position().toPoint());
        if (mouse->button() == Qt::LeftButton && mouseInsideSplitter(inWindow)) {
            QObject *target = m_moduleController ? m_moduleController.data()
                                                 : WABServices::find(QStringLiteral("WABTaskController"));
            WABServices::send(target, "switchCalendarControlSize");
        }
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
        return true;
    case QEvent::MouseMove:
        // Moves with a button held would drag; plain moves set the cursor.
        return static_cast<QMouseEvent *>(event)->buttons() != Qt::NoButton;
    default:
        return WTKSplitView::eventFilter(watched, event);
    }
}
