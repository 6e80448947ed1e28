#pragma once

#include "WABGlueViewOf.h"
#include "WCLKEventCalendarMonthlyView.h"

// The month view of the event browser: commands go on to the browser.
class WABEventCalendarMonthlyView : public WABGlueViewOf<WCLKEventCalendarMonthlyView, 16>
{
    Q_OBJECT

public:
    explicit WABEventCalendarMonthlyView(QWidget *parent = nullptr)
        : WABGlueViewOf(WABGlueActions::Titles::Events, parent)
    {
    }

    WAB_GLUE_CALENDAR_SLOTS(markEventWithLabelActivated)
};
