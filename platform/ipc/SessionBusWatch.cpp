#include "platform/ipc/SessionBusWatch.h"

#include "platform/foundation/Log.h"

#include <QCoreApplication>
#include <QTimer>

namespace platform {

void quitWhenBusIsGone(const QDBusConnection &bus, int intervalMs)
{
    QCoreApplication *application = QCoreApplication::instance();
    Q_ASSERT_X(application, "platform::quitWhenBusIsGone", "no application");
    if (!application)
        return;
    auto *timer = new QTimer(application);
    QObject::connect(timer, &QTimer::timeout, application, [bus, timer] {
        if (bus.isConnected())
            return;
        timer->stop();
        platform::log(QStringLiteral("%1: the bus is gone, quitting").arg(QCoreApplication::applicationName()));
        QCoreApplication::exit(0);
    });
    timer->start(intervalMs);
}

} // namespace platform
