#pragma once

#include "DnsSdTxtRecord.h"

#include <QHostAddress>
#include <QObject>

#include <memory>

namespace platform::dnssd {

class DnsSdClient;

struct DnsSdService
{
    QString name;
    QString type;
    QString domain;
    int interfaceIndex = -1;
    // Published by the client this browser runs on.
    bool isOwnService = false;
    // Known once resolved.
    QString hostName;
    QHostAddress address;
    quint16 port = 0;
    TxtRecord txt;
};

// Browses one service type (IPv4) and resolves what it finds.
class DnsSdBrowser : public QObject
{
    Q_OBJECT

public:
    explicit DnsSdBrowser(DnsSdClient &client, QObject *parent = nullptr);
    ~DnsSdBrowser() override;

    bool browse(const QString &type);
    void stop();
    // Looks up the address, port and TXT record of a found service; resolved()
    // or resolveFailed() follows, the latter at the latest after timeoutMs.
    void resolve(const DnsSdService &service, int timeoutMs = 20000);

Q_SIGNALS:
    void serviceFound(const platform::dnssd::DnsSdService &service);
    void serviceRemoved(const platform::dnssd::DnsSdService &service);
    void resolved(const platform::dnssd::DnsSdService &service);
    void resolveFailed(const platform::dnssd::DnsSdService &service, const QString &error);
    void failed(const QString &error);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace platform::dnssd

Q_DECLARE_METATYPE(platform::dnssd::DnsSdService)
