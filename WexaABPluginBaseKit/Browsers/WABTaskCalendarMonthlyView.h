#pragma once

#include "WCLKTaskCalendarMonthlyView.h"
#include "WABCategoryPanelRecord.h"
#include "WABGlueActions.h"

class QAction;

// The month view of the task browser: commands go on to the browser.
class WABTaskCalendarMonthlyView : public WCLKTaskCalendarMonthlyView, public WABCategoryPanelClient
{
    Q_OBJECT

public:
    explicit WABTaskCalendarMonthlyView(QWidget *parent = nullptr)
        : WCLKTaskCalendarMonthlyView(parent)
        , m_glue(this, WABGlueActions::Titles::Tasks)
    {
    }

    Q_INVOKABLE bool validateMenuItem(QAction *item) { return m_glue.validateMenuItem(item); }

public Q_SLOTS:
    WAB_GLUE_COMMAND_SLOTS
    WAB_GLUE_PASS(markTaskWithLabelActivated, "markTaskWithLabelActivated:")
    WAB_GLUE_PASS(changeStatus, "changeStatus:")

    // The browser that receives the commands (not owned): actionTarget().
    WAB_GLUE_TARGET
};
