#pragma once

#include "WCLKEventCalendarMonthlyView.h"
#include "WABCategoryPanelRecord.h"
#include "WABGlueActions.h"

class QAction;

// The month view of the event browser: commands go on to the browser.
class WABEventCalendarMonthlyView : public WCLKEventCalendarMonthlyView, public WABCategoryPanelClient
{
    Q_OBJECT

public:
    explicit WABEventCalendarMonthlyView(QWidget *parent = nullptr)
        : WCLKEventCalendarMonthlyView(parent)
        , m_glue(this, WABGlueActions::Titles::Events)
    {
    }

    Q_INVOKABLE bool validateMenuItem(QAction *item) { return m_glue.validateMenuItem(item); }

public Q_SLOTS:
    WAB_GLUE_COMMAND_SLOTS
    WAB_GLUE_PASS(markEventWithLabelActivated, "markEventWithLabelActivated:")
    WAB_GLUE_PASS(changeStatus, "changeStatus:")

    // The browser that receives the commands (not owned): actionTarget().
    WAB_GLUE_TARGET
};
