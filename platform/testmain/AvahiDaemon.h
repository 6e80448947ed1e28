#pragma once

// An avahi-daemon of the test's own: its own system bus, and a network
// namespace with a multicast interface (pelmora0), nothing shared with the
// host's network. start() answers why it could not be had, or nothing; the
// daemon and its bus live as long as the object.
//
// Every daemon a test process starts, one after the other, listens on the
// same system bus address, processBusAddress(): libdbus reads the bus
// addresses of the environment once per process, at its first use of any
// bus, and a client made later looks only there.

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

class AvahiDaemon
{
public:
    ~AvahiDaemon()
    {
        for (QProcess *process : {&m_daemon, &m_bus}) {
            if (process->state() != QProcess::NotRunning) {
                process->terminate();
                if (!process->waitForFinished(5000))
                    process->kill();
                process->waitForFinished(5000);
            }
        }
        if (m_bus.state() == QProcess::NotRunning && m_listened) {
            QFile::remove(processBusSocket());
            QDir().rmdir(QFileInfo(processBusSocket()).path());
        }
        if (m_started) {
            if (m_savedAddress.isNull())
                qunsetenv("DBUS_SYSTEM_BUS_ADDRESS");
            else
                qputenv("DBUS_SYSTEM_BUS_ADDRESS", m_savedAddress);
        }
    }

    // The system bus address of this process's daemons, where nothing
    // listens while none runs.
    static QString processBusAddress() { return QStringLiteral("unix:path=") + processBusSocket(); }

    QString start(int waitMs = 15000)
    {
        for (const char *tool : {"dbus-daemon", "avahi-daemon", "unshare", "ip"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool), {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin"), QStringLiteral("/sbin"), QStringLiteral("/bin")}).isEmpty())
                return QString::fromLatin1(tool) + QStringLiteral(" is not installed");
        if (::geteuid() != 0)
            return QStringLiteral("a network namespace needs root here");
        const QString socket = processBusSocket();
        if (!QDir().mkpath(QFileInfo(socket).path()))
            return QStringLiteral("the folder of the bus socket could not be made");
        if (!writeFile(QStringLiteral("bus.conf"),
                QStringLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
                               "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                               "<busconfig><type>system</type><listen>unix:path=%1</listen><auth>EXTERNAL</auth>"
                               "<policy context=\"default\"><allow user=\"*\"/><allow own=\"*\"/>"
                               "<allow send_destination=\"*\"/><allow receive_sender=\"*\"/></policy></busconfig>\n")
                    .arg(socket))
            || !writeFile(QStringLiteral("avahi.conf"),
                QStringLiteral("[server]\nuse-ipv4=yes\nuse-ipv6=no\nallow-interfaces=pelmora0\nenable-dbus=yes\n"
                               "[publish]\npublish-hinfo=no\npublish-workstation=no\n[wide-area]\nenable-wide-area=no\n")))
            return QStringLiteral("the daemon's files could not be written");
        // A socket left by a daemon that did not end cleanly is no bus.
        QFile::remove(socket);
        m_bus.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--config-file=") + m_folder.filePath(QStringLiteral("bus.conf")), QStringLiteral("--nofork")});
        if (!m_bus.waitForStarted(5000) || !QTest::qWaitFor([&] { return QFile::exists(socket); }, 5000))
            return QStringLiteral("a private system bus could not be started");
        m_listened = true;
        const QString address = processBusAddress();
        m_savedAddress = qgetenv("DBUS_SYSTEM_BUS_ADDRESS");
        m_started = true;
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", address.toUtf8());
        // A veth pair with multicast, a private /run for the daemon's pid file.
        const QString script = QStringLiteral(
            "set -e; ip link set lo up; ip link add pelmora0 type veth peer name pelmora1; "
            "ip addr add 10.213.0.1/24 dev pelmora0; ip link set pelmora1 up; ip link set pelmora0 up; "
            "mount -t tmpfs tmpfs /run; exec avahi-daemon --no-drop-root --no-chroot --no-rlimits -f %1")
                                   .arg(m_folder.filePath(QStringLiteral("avahi.conf")));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), address);
        m_daemon.setProcessEnvironment(environment);
        m_daemon.setProcessChannelMode(QProcess::MergedChannels);
        m_daemon.start(QStringLiteral("unshare"), {QStringLiteral("--net"), QStringLiteral("--mount"), QStringLiteral("--propagation"),
                                                      QStringLiteral("private"), QStringLiteral("sh"), QStringLiteral("-c"), script});
        if (!m_daemon.waitForStarted(5000))
            return QStringLiteral("unshare could not be started");
        const bool up = QTest::qWaitFor([&] { return m_daemon.state() == QProcess::NotRunning || serverReady(address); },
                                        waitMs);
        if (!up || m_daemon.state() == QProcess::NotRunning)
            return QStringLiteral("avahi-daemon did not come up in a namespace of its own: ") + QString::fromLocal8Bit(m_daemon.readAll());
        return {};
    }

private:
    static QString processBusSocket()
    {
        return QDir::temp().filePath(
            QStringLiteral("pelmora-system-bus-%1/system_bus_socket").arg(QCoreApplication::applicationPid()));
    }

    // Whether the daemon on the bus at address has registered its host name
    // (or is doing so). Asked on a connection of its own: libdbus reads the
    // bus addresses of the environment once per process, at its first use
    // of any bus, so an Avahi client made here after the process talked
    // D-Bus (a test before this one did) would look on another system bus.
    bool serverReady(const QString &address) const
    {
        const QString name = QStringLiteral("avahi-probe-") + m_folder.path();
        bool ready = false;
        {
            QDBusConnection bus = QDBusConnection::connectToBus(address, name);
            const QDBusReply<int> state = bus.call(QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.Avahi"),
                QStringLiteral("/"), QStringLiteral("org.freedesktop.Avahi.Server"), QStringLiteral("GetState")),
                QDBus::Block, 2000);
            // AVAHI_SERVER_REGISTERING or AVAHI_SERVER_RUNNING.
            ready = state.isValid() && (state.value() == 1 || state.value() == 2);
        }
        QDBusConnection::disconnectFromBus(name);
        return ready;
    }

    bool writeFile(const QString &name, const QString &text)
    {
        QFile file(m_folder.filePath(name));
        return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0;
    }

    QTemporaryDir m_folder;
    QProcess m_bus;
    QProcess m_daemon;
    QByteArray m_savedAddress;
    bool m_started = false;
    bool m_listened = false;
};
