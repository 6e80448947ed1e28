#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

// The bridge's own face on the session bus (platform/ipc/MailBridgeProtocol.h):
// the well-known name and the object that says the bridge's version, which
// is how the main program learns that the bridge runs.
class NVMailBridgeService : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.norvale.Pelmora.MailBridge")

public:
    explicit NVMailBridgeService(const QDBusConnection &bus, QObject *parent = nullptr);
    ~NVMailBridgeService() override;

    // Exports the object, then takes the name; false when another bridge
    // has it (this copy leaves) or the bus refused.
    bool claim();

public Q_SLOTS:
    Q_SCRIPTABLE QString Version() const;

private:
    QDBusConnection m_bus;
    bool m_claimed = false;
};
