#pragma once

#include "platform/ipc/SingleInstance.h"

#include <QDBusConnection>
#include <QString>
#include <QStringList>

#include <functional>

namespace platform {

// Hands a record's address ("addressbook://UID", "task://UID", ...) to the
// main program, which shows the record: through its Open method on the
// session bus while it runs, else by starting the program with the address
// as its argument (it opens the addresses it is started with).
class MainProgramOpener
{
public:
    enum class Outcome { Sent, Started, Failed };
    // Starts the program with these arguments; answers whether it started.
    using Launcher = std::function<bool(const QStringList &arguments)>;

    MainProgramOpener(const QDBusConnection &bus, Launcher launch,
                      const QString &serviceName = QString::fromLatin1(SingleInstance::defaultServiceName));

    // Starts the program at `program` detached (nothing when it is empty).
    static Launcher programLauncher(const QString &program);
    static QString contactAddress(const QString &uniqueId);

    Outcome open(const QString &address) const;

private:
    QDBusConnection m_bus;
    Launcher m_launch;
    QString m_service;
};

} // namespace platform
