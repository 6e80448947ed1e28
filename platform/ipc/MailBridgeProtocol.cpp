#include "MailBridgeProtocol.h"

#include "platform/foundation/InstallLayout.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

namespace platform::mailbridge {

bool runs(QDBusConnection &bus)
{
    QDBusConnectionInterface *names = bus.interface();
    return names && names->isServiceRegistered(QString::fromLatin1(serviceName)).value();
}

bool ensureRunning(QDBusConnection &bus, int timeoutMs)
{
    if (runs(bus))
        return true;
    QDBusConnectionInterface *names = bus.interface();
    if (!names)
        return false;
    const QString name = QString::fromLatin1(serviceName);
    if (names->activatableServiceNames().value().contains(name))
        return names->startService(name).isValid() && runs(bus);
    const QString program = InstallLayout::ofRunningProgram().internalProgram(QLatin1String(programName));
    if (program.isEmpty() || !QProcess::startDetached(program, {}))
        return false;
    QDeadlineTimer deadline(timeoutMs);
    while (!runs(bus) && !deadline.hasExpired())
        QThread::msleep(50);
    return runs(bus);
}

} // namespace platform::mailbridge
