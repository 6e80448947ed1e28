#pragma once

#include "WABGlueViewOf.h"
#include "WCLKTaskCalendarMonthlyView.h"

// The month view of the task browser: commands go on to the browser.
class WABTaskCalendarMonthlyView : public WABGlueViewOf<WCLKTaskCalendarMonthlyView, 4>
{
    Q_OBJECT

public:
    explicit WABTaskCalendarMonthlyView(QWidget *parent = nullptr)
        : WABGlueViewOf(WABGlueActions::Titles::Tasks, parent)
    {
    }

    WAB_GLUE_CALENDAR_SLOTS(markTaskWithLabelActivated)
};
