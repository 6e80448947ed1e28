#pragma once

#include "WABGlueViewOf.h"
#include "WCLKEventCalendarDailyView.h"

// The week and day view of the event browser (and the quick inspector's
// day view). Its hour grid and all-day strip sit inside it, so a command
// from either climbs the responder chain to here and goes on to the browser.
// Read-only (the quick inspector's), it deletes and cuts nothing.
class WABEventCalendarDailyView : public WABGlueViewOf<WCLKEventCalendarDailyView, 16>
{
    Q_OBJECT

public:
    explicit WABEventCalendarDailyView(QWidget *parent = nullptr, bool hud = false)
        : WABGlueViewOf(WABGlueActions::Titles::Events, parent, hud)
    {
        m_glue.setReadOnly([this] { return isReadOnly(); });
    }

    WAB_GLUE_CALENDAR_SLOTS(markEventWithLabelActivated)
};
