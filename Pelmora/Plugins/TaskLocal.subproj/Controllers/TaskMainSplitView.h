#pragma once

#include "WTKSplitView.h"

#include <QPointer>

// A split view for the tasks module's main split whose divider only toggles
// the calendar size: a left double click on the divider sends
// "switchCalendarControlSize" to the module controller; every other press
// on the divider is swallowed, so the divider is never dragged.
class TaskMainSplitView : public WTKSplitView
{
    Q_OBJECT

public:
    explicit TaskMainSplitView(QWidget *parent = nullptr);
    ~TaskMainSplitView() override;

    // The receiver of the toggle; none means the module controller found by
    // its class name "WABTaskController".
    void setModuleController(QObject *controller) { m_moduleController = controller; }

protected:
    QSplitterHandle *createHandle() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QObject> m_moduleController;
};
