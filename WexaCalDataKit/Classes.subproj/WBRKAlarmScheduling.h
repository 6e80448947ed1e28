#pragma once

#include <QList>

#include <functional>

class WBRKAlarm;

// How the task side reaches the process's alarm scheduler without linking
// it: hooks the scheduler (or a test) installs, else the instance registered
// under "WBRKAlarmManager" in the class registry, asked by method name
// (`addAlarm(WBRKAlarm*)`, `removeAlarm(WBRKAlarm*)`). Without either the
// calls do nothing.
namespace WBRKAlarmScheduling {

using Hook = std::function<void(WBRKAlarm *)>;

void setHooks(Hook add, Hook remove);
void addAlarm(WBRKAlarm *alarm);
void removeAlarm(WBRKAlarm *alarm);
void removeAlarms(const QList<WBRKAlarm *> &alarms);

} // namespace WBRKAlarmScheduling
