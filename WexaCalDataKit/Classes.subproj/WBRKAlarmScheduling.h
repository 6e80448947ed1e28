#pragma once

#include <QList>

#include <functional>

class WBRKAlarm;

// How tasks and events reach the process's alarm scheduler without creating
// one: hooks a test installs, else the scheduler registered under
// "WBRKAlarmManager" in the class registry (it registers itself when the
// application first asks for its shared instance). Without either the calls
// do nothing, so reading or importing data never starts timers on its own.
namespace WBRKAlarmScheduling {

using Hook = std::function<void(WBRKAlarm *)>;

void setHooks(Hook add, Hook remove);
void addAlarm(WBRKAlarm *alarm);
void removeAlarm(WBRKAlarm *alarm);
void removeAlarms(const QList<WBRKAlarm *> &alarms);

} // namespace WBRKAlarmScheduling
