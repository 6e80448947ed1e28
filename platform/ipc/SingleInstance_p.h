#pragma once

#include <QDBusAbstractAdaptor>
#include <QDBusContext>
#include <QDBusReply>
#include <QStringList>

#include <optional>

namespace platform {

class SingleInstance;

// The exported D-Bus interface: Open(as files, as urls) and Quit().
class SingleInstanceAdaptor : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.norvale.Pelmora.Application")

public:
    explicit SingleInstanceAdaptor(SingleInstance *owner);

public Q_SLOTS:
    void Open(const QStringList &files, const QStringList &urls);
    void Quit();

private:
    bool allowed();
    SingleInstance *m_owner;
    // The user the bus itself runs as, once asked.
    std::optional<QDBusReply<uint>> m_busUser;
};

} // namespace platform
