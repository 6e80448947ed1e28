#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

namespace platform {

// One running copy per user session: the first process to own the well-known
// name on the session bus is the instance; a later launch hands its files and
// URLs to it with Open and exits. Quit asks the instance to enter its quit path.
// Both are answered at once: their signals are emitted afterwards, from the
// instance's event loop, so whatever they start never delays the caller.
//
// Calls are accepted only from a peer of the same user (the bus daemon tells
// who owns the calling connection; a caller that left the bus before it could
// be asked is taken as the bus's own user, the only one a session bus admits).
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    static constexpr const char *defaultServiceName = "com.norvale.Pelmora";
    static constexpr const char *objectPath = "/com/norvale/Pelmora";
    static constexpr const char *interfaceName = "com.norvale.Pelmora.Application";

    enum class Claim {
        Primary,        // this process owns the name and answers Open and Quit
        AlreadyRunning, // another process owns it: forward and leave
        NoBus,          // no session bus: the single instance cannot be ensured
    };

    explicit SingleInstance(const QDBusConnection &connection = QDBusConnection::sessionBus(),
                            const QString &serviceName = QString::fromLatin1(defaultServiceName),
                            QObject *parent = nullptr);
    ~SingleInstance() override;

    // Tries to become the instance; *error says why when the answer is NoBus.
    Claim claim(QString *error = nullptr);
    bool isPrimary() const;

    // Hands files and URLs to the running instance (from a later launch).
    bool forwardOpen(const QStringList &files, const QStringList &urls, QString *error = nullptr);
    // Asks the running instance to quit.
    bool forwardQuit(QString *error = nullptr);

Q_SIGNALS:
    void openRequested(const QStringList &files, const QStringList &urls);
    void quitRequested();

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace platform
