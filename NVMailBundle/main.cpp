// The mail bridge: started by the main program (or by D-Bus activation of
// "com.norvale.Pelmora.MailBridge"), one per session.

#include "NVMailBridgeService.h"
#include "NVMailCore106.h"

#include "platform/ipc/SessionBusWatch.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("NVMailBundle"));
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        std::fprintf(stderr, "NVMailBundle: no session bus\n");
        return 1;
    }
    NVMailBridgeService service(bus);
    if (!service.claim()) {
        std::fprintf(stderr, "NVMailBundle: already running\n");
        return 0;
    }
    // One bridge per session: it ends with the session's bus.
    bus.connect(QString(), QStringLiteral("/org/freedesktop/DBus/Local"), QStringLiteral("org.freedesktop.DBus.Local"),
                QStringLiteral("Disconnected"), &app, SLOT(quit()));
    NVMailCore106 core;
    // Started for one session: it ends with that session's bus.
    platform::quitWhenBusIsGone(bus);
    return app.exec();
}
