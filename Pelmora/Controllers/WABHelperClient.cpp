#include "WABHelperClient.h"

#include "WABVersion.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/InstallLayout.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDeadlineTimer>
#include <QThread>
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
    return platform::InstallLayout::ofRunningProgram().program(QStringLiteral("PelmoraHelper"));
}

static QString defaultAutostartFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/autostart");
}

QString autostartEntryPath(const QString &folder)
{
    return folder + QStringLiteral("/pelmora-helper.desktop");
}

static void writeAutostartEntry(const QString &program, const QString &folder = defaultAutostartFolder())
{
    QDir().mkpath(folder);
    QSaveFile file(autostartEntryPath(folder));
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
    Launch launch;
    launch.program = installedHelperPath();
    launch.requiredVersion = QStringLiteral(PELMORA_BUNDLE_VERSION);
    launch.autostartFolder = defaultAutostartFolder();
    ensureRunning(launch);
}

static QDBusMessage helperCall(const char *method)
{
    return QDBusMessage::createMethodCall(QString::fromLatin1(serviceName), QString::fromLatin1(objectPath),
                                          QString::fromLatin1(interfaceName), QString::fromLatin1(method));
}

QString runningVersion(int timeoutMs)
{
    if (!isRunning())
        return {};
    const QDBusMessage answer = QDBusConnection::sessionBus().call(helperCall("Version"), QDBus::Block, timeoutMs);
    if (answer.type() != QDBusMessage::ReplyMessage || answer.arguments().isEmpty())
        return {};
    return answer.arguments().constFirst().toString();
}

Outcome ensureRunning(const Launch &launch)
{
    if (launch.program.isEmpty())
        return Outcome::NotInstalled;
    writeAutostartEntry(launch.program, launch.autostartFolder);
    bool replacing = false;
    if (isRunning()) {
        // A helper that does not say its version is taken as older.
        const QString version = runningVersion();
        if (!version.isEmpty() && WABVersion::compare(version, launch.requiredVersion) >= 0)
            return Outcome::AlreadyRunning;
        platform::log(QStringLiteral("Pelmora Helper %1 is older than %2: it is restarted")
                          .arg(version.isEmpty() ? QStringLiteral("(unknown)") : version, launch.requiredVersion));
        QDBusConnection::sessionBus().call(helperCall("Quit"), QDBus::Block, launch.quitTimeoutMs);
        const QDeadlineTimer deadline(launch.quitTimeoutMs);
        while (isRunning() && !deadline.hasExpired())
            QThread::msleep(50);
        if (isRunning()) {
            platform::log(QStringLiteral("Pelmora Helper did not quit; the running one is kept"));
            return Outcome::Failed;
        }
        replacing = true;
    }
    if (!QProcess::startDetached(launch.program, {})) {
        const QString prefix = QStringLiteral("WABController,ensureRunning ");
        platform::log(prefix + QStringLiteral("Can't launch Pelmora Helper at path:%1").arg(launch.program));
        platform::log(prefix
                      + (QFileInfo::exists(launch.program)
                             ? QStringLiteral("Pelmora Helper app does exist though, at path:%1")
                             : QStringLiteral("Can't Pelmora Helper app does NOT exist at path:%1"))
                            .arg(launch.program));
        const QString byName = launch.programName.isEmpty()
            ? QString()
            : QStandardPaths::findExecutable(launch.programName, launch.searchFolders);
        if (byName.isEmpty() || !QProcess::startDetached(byName, {})) {
            platform::log(prefix + QStringLiteral("Can't launch Pelmora Helper by its name"));
            return Outcome::Failed;
        }
    }
    return replacing ? Outcome::Replaced : Outcome::Started;
}

} // namespace WABHelperClient
