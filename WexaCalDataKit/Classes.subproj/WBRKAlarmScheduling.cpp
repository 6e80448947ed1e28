#include "WBRKAlarmScheduling.h"

#include "WBRKAlarm.h"
#include "WBRKAlarmManager.h"

#include "platform/foundation/ClassRegistry.h"

namespace {

struct Hooks
{
    WBRKAlarmScheduling::Hook add;
    WBRKAlarmScheduling::Hook remove;
};

Hooks &hooks()
{
    static Hooks installed;
    return installed;
}

WBRKAlarmManager *scheduler()
{
    return qobject_cast<WBRKAlarmManager *>(
        platform::ClassRegistry::sharedInstance(QStringLiteral("WBRKAlarmManager")));
}

} // namespace

namespace WBRKAlarmScheduling {

void setHooks(Hook add, Hook remove)
{
    hooks() = Hooks { std::move(add), std::move(remove) };
}

void addAlarm(WBRKAlarm *alarm)
{
    if (!alarm)
        return;
    if (hooks().add)
        hooks().add(alarm);
    else if (WBRKAlarmManager *manager = scheduler())
        manager->addAlarm(alarm);
}

void removeAlarm(WBRKAlarm *alarm)
{
    if (!alarm)
        return;
    if (hooks().remove)
        hooks().remove(alarm);
    else if (WBRKAlarmManager *manager = scheduler())
        manager->removeAlarm(alarm);
}

void removeAlarms(const QList<WBRKAlarm *> &alarms)
{
    for (WBRKAlarm *alarm : alarms)
        removeAlarm(alarm);
}

} // namespace WBRKAlarmScheduling
