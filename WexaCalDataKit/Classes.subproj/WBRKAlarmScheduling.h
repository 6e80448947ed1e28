#pragma once

#include <QList>

class WBRKAlarm;

// How the calendar records reach the alarm scheduler without linking it: the
// scheduler registers its shared instance under "WBRKAlarmManager" with
// platform::ClassRegistry and answers the invokable methods `removeAlarms`
// (QList<WBRKAlarm *>) and `addAlarm` (WBRKAlarm *). Without a registered
// scheduler every call does nothing.
namespace WBRKAlarmScheduling {

void removeAlarms(const QList<WBRKAlarm *> &alarms);
void addAlarm(WBRKAlarm *alarm);

} // namespace WBRKAlarmScheduling
