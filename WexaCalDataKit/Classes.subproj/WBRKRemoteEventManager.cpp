#include "WBRKRemoteEventManager.h"

#include "WBRKRemoteCalendarStore.h"

WBRKRemoteEventManager::WBRKRemoteEventManager(
    const QByteArray &data, const WBRKDayWindows &windows, QObject *parent)
    : WBRKRemoteManagerOf(QStringLiteral("WBRKRemoteEventManager"), QStringLiteral("EventGroup"), QString(), data,
                          windows, windows, parent)
{
}
