#pragma once

#include <QObject>
#include <QString>

#include <memory>

namespace platform::dnssd {

// One connection to the system's DNS-SD daemon (Avahi), driven by the event
// loop of the thread that makes it. Publishers and browsers made on it see
// their own services marked as such.
class DnsSdClient : public QObject
{
    Q_OBJECT

public:
    explicit DnsSdClient(QObject *parent = nullptr);
    ~DnsSdClient() override;

    // The daemon answers; when not, error() says why.
    bool isRunning() const;
    QString error() const;

Q_SIGNALS:
    // The daemon went away or came back.
    void runningChanged(bool running);

private:
    friend struct DnsSdClientAccess;
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace platform::dnssd
