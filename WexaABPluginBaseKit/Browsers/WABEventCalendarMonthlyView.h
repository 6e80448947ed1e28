#pragma once

#include "WABGlueCalendarViewOf.h"
#include "WCLKEventCalendarMonthlyView.h"

// The month view of the event browser: commands go on to the browser.
class WABEventCalendarMonthlyView : public WABGlueCalendarViewOf<WCLKEventCalendarMonthlyView, 16>
{
    Q_OBJECT

public:
    explicit WABEventCalendarMonthlyView(QWidget *parent = nullptr)
        : WABGlueCalendarViewOf(WABGlueActions::Titles::Events, parent)
    {
    }

    WAB_GLUE_CALENDAR_SLOTS(markEventWithLabelActivated)
};
