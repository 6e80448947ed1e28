#include "WBRKAlarmScheduling.h"

#include "WBRKAlarm.h"

#include "platform/foundation/ClassRegistry.h"

namespace {

QObject *scheduler()
{
    return platform::ClassRegistry::sharedInstance(QStringLiteral("WBRKAlarmManager"));
}

} // namespace

namespace WBRKAlarmScheduling {

void removeAlarms(const QList<WBRKAlarm *> &alarms)
{
    if (alarms.isEmpty())
        return;
    if (QObject *manager = scheduler())
        QMetaObject::invokeMethod(
            manager, "removeAlarms", Qt::DirectConnection, Q_ARG(QList<WBRKAlarm *>, alarms));
}

void addAlarm(WBRKAlarm *alarm)
{
    if (!alarm)
        return;
    if (QObject *manager = scheduler())
        QMetaObject::invokeMethod(manager, "addAlarm", Qt::DirectConnection, Q_ARG(WBRKAlarm *, alarm));
}

} // namespace WBRKAlarmScheduling
