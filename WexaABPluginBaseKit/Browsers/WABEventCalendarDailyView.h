#pragma once

#include "WCLKEventCalendarDailyView.h"
#include "WABCategoryPanelRecord.h"
#include "WABGlueActions.h"

class QAction;

// The week and day view of the event browser (and the quick inspector's
// day view). Its hour grid and all-day strip sit inside it, so a command
// from either climbs the responder chain to here and goes on to the browser.
class WABEventCalendarDailyView : public WCLKEventCalendarDailyView, public WABCategoryPanelClient
{
    Q_OBJECT

public:
    explicit WABEventCalendarDailyView(QWidget *parent = nullptr, bool hud = false)
        : WCLKEventCalendarDailyView(parent, hud)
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
