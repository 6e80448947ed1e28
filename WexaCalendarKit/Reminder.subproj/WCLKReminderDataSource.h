#pragma once

class WBRKAlarm;
class WBRKCalendarElement;
class WBRKTodo;

// The host of reminder windows: it opens the reminded task or event and
// sets the alarm again.
class WCLKReminderDataSource
{
public:
    virtual ~WCLKReminderDataSource() = default;

    virtual void openReminderElement(WBRKCalendarElement *element) = 0;
    // The alarm is to fire again that many minutes from now.
    virtual void snoozeAlarm(WBRKAlarm *alarm, int minutes) = 0;
    virtual void setReminderTaskCompleted(WBRKTodo *task, bool completed) = 0;
};
