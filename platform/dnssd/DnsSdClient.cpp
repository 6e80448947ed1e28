#include "DnsSdClient_p.h"

#include "AvahiQtPoll.h"

#include <avahi-common/error.h>

namespace platform::dnssd {

struct DnsSdClient::Private
{
    AvahiQtPoll poll;
    AvahiClient *client = nullptr;
    AvahiClientState state = AVAHI_CLIENT_FAILURE;
    QString error;
};

QString avahiErrorText(int error)
{
    return QString::fromUtf8(avahi_strerror(error));
}

DnsSdClient::DnsSdClient(QObject *parent)
    : QObject(parent)
    , d(std::make_unique<Private>())
{
    int error = 0;
    d->client = avahi_client_new(d->poll.poll(), AvahiClientFlags(0),
        [](AvahiClient *client, AvahiClientState state, void *userdata) {
            auto *self = static_cast<DnsSdClient *>(userdata);
            const bool wasRunning = self->isRunning();
            self->d->state = state;
            if (state == AVAHI_CLIENT_FAILURE)
                self->d->error = avahiErrorText(avahi_client_errno(client));
            if (self->isRunning() != wasRunning)
                Q_EMIT self->runningChanged(self->isRunning());
        },
        this, &error);
    if (!d->client)
        d->error = avahiErrorText(error);
}

DnsSdClient::~DnsSdClient()
{
    if (d->client)
        avahi_client_free(d->client);
}

bool DnsSdClient::isRunning() const
{
    return d->client && (d->state == AVAHI_CLIENT_S_RUNNING || d->state == AVAHI_CLIENT_S_REGISTERING);
}

QString DnsSdClient::error() const
{
    return d->error;
}

AvahiClient *DnsSdClientAccess::avahiClient(const DnsSdClient &client)
{
    return client.d->client;
}

} // namespace platform::dnssd
