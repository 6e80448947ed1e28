#pragma once

#include "platform/mail/MailStore.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusPendingCall>
#include <QObject>
#include <QStringList>

#include <functional>

namespace platform {

// The mail store's requests from other parts of Pelmora, over the session
// bus: a method on our own well-known name, answered only for callers that
// run as the same user. (Trash requests are never broadcast.)
class MailStoreService : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.pelmora.MailStore")

public:
    static constexpr const char *serviceName = "org.pelmora.MailStore";
    static constexpr const char *objectPath = "/org/pelmora/MailStore";
    static constexpr const char *interfaceName = "org.pelmora.MailStore";
    // At most this many paths per request.
    static constexpr int MaximumPathsPerRequest = 10000;

    // storeProvider gives the store each request works on (the accounts may
    // change while the program runs); by default MailStore::fromConfiguration.
    explicit MailStoreService(std::function<MailStore()> storeProvider = {}, QObject *parent = nullptr);
    ~MailStoreService() override;

    // Registers the object and takes the well-known name on bus.
    bool registerOn(QDBusConnection bus, QString *error = nullptr);

    // Whether a caller of this uid may use the service: only our own user.
    static bool isCallerAllowed(uint callerUid, uint ownUid);

    // Asks the service on bus, after checking that the name's owner runs as
    // our user. The reply is the list of the files' new paths, with an empty
    // entry for each path that could not be moved.
    static QDBusPendingCall requestMoveToTrash(const QDBusConnection &bus, const QStringList &messagePaths);

public Q_SLOTS:
    // D-Bus: moves each message file into its account's trash.
    Q_SCRIPTABLE QStringList MoveToTrash(const QStringList &messagePaths);

private:
    bool callerIsTrusted();

    std::function<MailStore()> m_storeProvider;
};

} // namespace platform
