#include "MainProgramOpener.h"

#include "platform/foundation/Log.h"
#include "platform/ipc/HelperProtocol.h"

#include <QDBusMessage>
#include <QProcess>

namespace platform {

MainProgramOpener::MainProgramOpener(const QDBusConnection &bus, Launcher launch, const QString &serviceName)
    : m_bus(bus)
    , m_launch(std::move(launch))
    , m_service(serviceName)
{
}

MainProgramOpener::Launcher MainProgramOpener::programLauncher(const QString &program)
{
    return [program](const QStringList &arguments) {
        return !program.isEmpty() && QProcess::startDetached(program, arguments);
    };
}

QString MainProgramOpener::contactAddress(const QString &uniqueId)
{
    return QStringLiteral("addressbook://") + uniqueId;
}

MainProgramOpener::Outcome MainProgramOpener::open(const QString &address) const
{
    // The program would read a leading "-" as an option of its own.
    if (address.isEmpty() || address.startsWith(QLatin1Char('-')))
        return Outcome::Failed;
    if (helper::hasOwner(m_bus, m_service)) {
        QDBusMessage call = QDBusMessage::createMethodCall(m_service, QString::fromLatin1(SingleInstance::objectPath),
                                                           QString::fromLatin1(SingleInstance::interfaceName),
                                                           QStringLiteral("Open"));
        call << QStringList() << QStringList{address};
        // Not waited for: the program answers at once and shows the record
        // from its event loop.
        if (m_bus.send(call))
            return Outcome::Sent;
        log(QStringLiteral("Pelmora did not take %1: %2").arg(address, m_bus.lastError().message()));
        return Outcome::Failed;
    }
    if (m_launch && m_launch({address}))
        return Outcome::Started;
    log(QStringLiteral("Pelmora could not be started to open %1").arg(address));
    return Outcome::Failed;
}

} // namespace platform
