#pragma once

#include <QDBusConnection>

namespace platform {

// Quits the application (exit code 0) once its connection to the bus is
// gone, as when the session that started it ended: a helper the program
// starts for a session ends with that session instead of running on alone.
// Qt gives no signal for a lost connection, so it is looked at every
// intervalMs on the application's thread.
void quitWhenBusIsGone(const QDBusConnection &bus, int intervalMs = 2000);

} // namespace platform
