#pragma once

#include <QDBusAbstractAdaptor>
#include <QDBusContext>
#include <QDBusReply>
#include <QStringList>

#include <functional>
#include <optional>

namespace platform {

class SingleInstance;

// Whether a request over the bus comes from user: sender is the bus's answer
// to who owns the calling connection; busUser, asked only when the caller
// has left the bus before it could be told, the user the bus runs as.
bool isSameUser(const QDBusReply<uint> &sender, const std::function<QDBusReply<uint>()> &busUser, uint user);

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
