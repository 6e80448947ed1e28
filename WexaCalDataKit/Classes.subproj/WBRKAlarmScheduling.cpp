#include "WBRKAlarmScheduling.h"

#include "WBRKAlarm.h"

#include "platform/foundation/ClassRegistry.h"

#include <QMetaObject>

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

void callScheduler(const char *method, WBRKAlarm *alarm)
{
    QObject *scheduler = platform::ClassRegistry::sharedInstance(QStringLiteral("WBRKAlarmManager"));
    if (!scheduler)
        return;
    QMetaObject::invokeMethod(scheduler, method, Qt::DirectConnection, Q_ARG(WBRKAlarm *, alarm));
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
    else
        callScheduler("addAlarm", alarm);
}

void removeAlarm(WBRKAlarm *alarm)
{
    if (!alarm)
        return;
    if (hooks().remove)
        hooks().remove(alarm);
    else
        callScheduler("removeAlarm", alarm);
}

void removeAlarms(const QList<WBRKAlarm *> &alarms)
{
    for (WBRKAlarm *alarm : alarms)
        removeAlarm(alarm);
}

} // namespace WBRKAlarmScheduling
