#include "WABHelperClient.h"

#include "platform/foundation/Log.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

#include <unistd.h>

namespace WABHelperClient {

bool isRunning()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    QDBusConnectionInterface *interface = bus.isConnected() ? bus.interface() : nullptr;
    if (!interface)
        return false;
    const QString name = QString::fromLatin1(serviceName);
    if (!interface->isServiceRegistered(name).value())
        return false;
    const QDBusReply<uint> uid = interface->serviceUid(name);
    return uid.isValid() && uid.value() == ::getuid();
}

bool releaseStores(int timeoutMs)
{
    if (!isRunning())
        return false;
    const QDBusMessage call
        = QDBusMessage::createMethodCall(QString::fromLatin1(serviceName), QString::fromLatin1(objectPath),
                                         QString::fromLatin1(interfaceName), QStringLiteral("ReleaseStores"));
    const QDBusMessage answer = QDBusConnection::sessionBus().call(call, QDBus::Block, timeoutMs);
    if (answer.type() == QDBusMessage::ErrorMessage) {
        platform::log(QStringLiteral("Pelmora Helper did not release the stores: %1").arg(answer.errorMessage()));
        return false;
    }
    return true;
}

QString installedHelperPath()
{
    const QFileInfo helper(QCoreApplication::applicationDirPath() + QStringLiteral("/PelmoraHelper"));
    return helper.isFile() && helper.isExecutable() ? helper.absoluteFilePath() : QString();
}

static void writeAutostartEntry(const QString &program)
{
    const QString folder
        = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/autostart");
    QDir().mkpath(folder);
    QSaveFile file(folder + QStringLiteral("/pelmora-helper.desktop"));
    if (!file.open(QIODevice::WriteOnly))
        return;
    QString quoted = program;
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
    file.write(QStringLiteral("[Desktop Entry]\nType=Application\nName=Pelmora Helper\nExec=\"%1\"\n"
                              "NoDisplay=true\nX-GNOME-Autostart-enabled=true\n")
                   .arg(quoted)
                   .toUtf8());
    file.commit();
}

void ensureRunning()
{
    const QString program = installedHelperPath();
    if (program.isEmpty())
        return;
    writeAutostartEntry(program);
    if (isRunning())
        return;
    if (!QProcess::startDetached(program, {}))
        platform::log(QStringLiteral("WABController,ensureRunning Can't launch Pelmora Helper at path:%1").arg(program));
}

} // namespace WABHelperClient
