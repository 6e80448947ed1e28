#include "WBRKAlarmCarrying.h"

#include "WBRKAlarm.h"
#include "WBRKCalendarElement.h"
#include "WBRKTodo.h"

namespace WBRKAlarmCarrying {

QDateTime anchor(const WBRKCalendarElement *element)
{
    if (!element)
        return {};
    if (const auto *task = qobject_cast<const WBRKTodo *>(element)) {
        const QDateTime due = task->due();
        return due.isValid() ? due : task->dtstart();
    }
    return element->dtstart();
}

void changeDates(WBRKCalendarElement *element, const std::function<void()> &change)
{
    if (!element) {
        change();
        return;
    }
    const QDateTime before = anchor(element);
    change();
    const QDateTime after = anchor(element);
    if (!before.isValid() || !after.isValid())
        return;
    const qint64 shift = before.msecsTo(after);
    if (shift == 0)
        return;
    for (WBRKAlarm *alarm : element->alarms()) {
        if (alarm->isDeleted() || !alarm->triggerDuration().isEmpty())
            continue;
        if (const QDateTime trigger = alarm->triggerDateTime(); trigger.isValid())
            alarm->setTriggerDateTime(trigger.addMSecs(shift));
    }
}

} // namespace WBRKAlarmCarrying
