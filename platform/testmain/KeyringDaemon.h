#pragma once

// A gnome-keyring-daemon of the test's own, started unlocked on the test's
// session bus (run the tests under dbus-run-session), living as long as the
// object. start() answers why the Secret Service is not there, or nothing.

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QTest>

class KeyringDaemon
{
public:
    ~KeyringDaemon()
    {
        if (m_daemon.state() != QProcess::NotRunning) {
            m_daemon.terminate();
            if (!m_daemon.waitForFinished(3000))
                m_daemon.kill();
            m_daemon.waitForFinished(3000);
        }
    }

    // One daemon for the whole test program, ended when the application
    // goes: the secret store's client library keeps its connection to the
    // first daemon it met, so a program whose tests start several daemons
    // one after the other would talk to one that is gone.
    static QString startShared()
    {
        static KeyringDaemon *shared = nullptr;
        static QString why;
        if (!shared) {
            shared = new KeyringDaemon;
            why = shared->start();
            qAddPostRoutine([] {
                delete shared;
                shared = nullptr;
            });
        }
        return why;
    }

    // Empty when the Secret Service is ready; otherwise the reason to skip.
    QString start()
    {
        if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
            return QStringLiteral("no session bus: run the tests under dbus-run-session");
        const QString program = QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon"));
        if (program.isEmpty())
            return QStringLiteral("gnome-keyring-daemon (gnome-keyring) is not installed");
        QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
        if (!bus)
            return QStringLiteral("the session bus cannot be reached");
        if (bus->isServiceRegistered(QStringLiteral("org.freedesktop.secrets")))
            return {};
        // A keyring under the test's own home, unlocked with a password on
        // standard input.
        m_daemon.setProgram(program);
        // It takes no system bus a test set up for itself: started on the
        // Avahi tests' private one, it kept the program's first request
        // waiting past the test's patience, and that bus ends with its test
        // while the daemon lives on.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"));
        m_daemon.setProcessEnvironment(environment);
        m_daemon.setArguments({ QStringLiteral("--foreground"), QStringLiteral("--unlock"),
                                QStringLiteral("--components=secrets") });
        m_daemon.start();
        if (!m_daemon.waitForStarted(5000))
            return QStringLiteral("gnome-keyring-daemon did not start");
        m_daemon.write("test-keyring-password");
        m_daemon.closeWriteChannel();
        const bool up = QTest::qWaitFor(
            [bus] { return bus->isServiceRegistered(QStringLiteral("org.freedesktop.secrets")).value(); }, 10000);
        return up ? QString() : QStringLiteral("gnome-keyring-daemon did not offer the Secret Service on this bus");
    }

private:
    QProcess m_daemon;
};
