#pragma once

#include "DnsSdTxtRecord.h"

#include <QHostAddress>
#include <QObject>

#include <memory>

namespace platform::dnssd {

class DnsSdClient;

// Publishes one service (IPv4, every interface) with its TXT record, on this
// host's name, or on a name of its own for one IPv4 address of the host (a
// server listening on that address alone).
class DnsSdPublisher : public QObject
{
    Q_OBJECT

public:
    explicit DnsSdPublisher(DnsSdClient &client, QObject *parent = nullptr);
    ~DnsSdPublisher() override;

    // The address the next publication names (none: the host's own name and
    // addresses).
    void setHostAddress(const QHostAddress &address);
    // Answers false (and failed() follows) when the request cannot be made;
    // published() or failed() tells the outcome later.
    bool publish(const QString &name, const QString &type, quint16 port, const TxtRecord &txt);
    // Replaces the TXT record of the published service.
    bool updateTxtRecord(const TxtRecord &txt);
    void unpublish();
    bool isPublished() const;

Q_SIGNALS:
    void published(const QString &name);
    // Also on a name collision: the caller picks another name.
    void failed(const QString &error);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace platform::dnssd
