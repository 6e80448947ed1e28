#include "DnsSdBrowser.h"

#include "DnsSdClient_p.h"

#include <avahi-client/lookup.h>
#include <avahi-common/error.h>

#include <QTimer>
#include <QtEndian>

#include <map>

namespace platform::dnssd {

namespace {

DnsSdService serviceOf(AvahiIfIndex interface, const char *name, const char *type, const char *domain, AvahiLookupResultFlags flags)
{
    DnsSdService service;
    service.name = QString::fromUtf8(name);
    service.type = QString::fromUtf8(type);
    service.domain = QString::fromUtf8(domain);
    service.interfaceIndex = interface;
    service.isOwnService = flags & AVAHI_LOOKUP_RESULT_OUR_OWN;
    return service;
}

} // namespace

namespace {

struct Resolution
{
    DnsSdBrowser *browser = nullptr;
    DnsSdService service;
    std::unique_ptr<QTimer, void (*)(QTimer *)> timer{nullptr, [](QTimer *t) { t->deleteLater(); }};
};

} // namespace

struct DnsSdBrowser::Private
{
    DnsSdClient *client = nullptr;
    AvahiServiceBrowser *browser = nullptr;
    // Pending resolutions with their time-outs.
    std::map<AvahiServiceResolver *, std::unique_ptr<Resolution>> resolvers;
};

DnsSdBrowser::DnsSdBrowser(DnsSdClient &client, QObject *parent)
    : QObject(parent)
    , d(std::make_unique<Private>())
{
    d->client = &client;
}

DnsSdBrowser::~DnsSdBrowser()
{
    stop();
}

bool DnsSdBrowser::browse(const QString &type)
{
    stop();
    AvahiClient *client = DnsSdClientAccess::avahiClient(*d->client);
    if (!client || !d->client->isRunning())
        return false;
    d->browser = avahi_service_browser_new(client, AVAHI_IF_UNSPEC, AVAHI_PROTO_INET, type.toUtf8().constData(), nullptr,
        AvahiLookupFlags(0),
        [](AvahiServiceBrowser *browser, AvahiIfIndex interface, AvahiProtocol, AvahiBrowserEvent event, const char *name,
            const char *type, const char *domain, AvahiLookupResultFlags flags, void *userdata) {
            auto *self = static_cast<DnsSdBrowser *>(userdata);
            switch (event) {
            case AVAHI_BROWSER_NEW:
                Q_EMIT self->serviceFound(serviceOf(interface, name, type, domain, flags));
                break;
            case AVAHI_BROWSER_REMOVE:
                Q_EMIT self->serviceRemoved(serviceOf(interface, name, type, domain, flags));
                break;
            case AVAHI_BROWSER_FAILURE:
                Q_EMIT self->failed(avahiErrorText(avahi_client_errno(avahi_service_browser_get_client(browser))));
                break;
            default:
                break;
            }
        },
        this);
    return d->browser != nullptr;
}

void DnsSdBrowser::stop()
{
    for (auto &[resolver, resolution] : d->resolvers)
        avahi_service_resolver_free(resolver);
    d->resolvers.clear();
    if (d->browser)
        avahi_service_browser_free(d->browser);
    d->browser = nullptr;
}

void DnsSdBrowser::resolve(const DnsSdService &service, int timeoutMs)
{
    AvahiClient *client = DnsSdClientAccess::avahiClient(*d->client);
    auto resolution = std::make_unique<Resolution>();
    resolution->browser = this;
    resolution->service = service;
    AvahiServiceResolver *resolver = client
        ? avahi_service_resolver_new(client, service.interfaceIndex, AVAHI_PROTO_INET, service.name.toUtf8().constData(),
              service.type.toUtf8().constData(), service.domain.toUtf8().constData(), AVAHI_PROTO_INET, AvahiLookupFlags(0),
              [](AvahiServiceResolver *resolver, AvahiIfIndex, AvahiProtocol, AvahiResolverEvent event, const char *,
                  const char *, const char *, const char *hostName, const AvahiAddress *address, uint16_t port,
                  AvahiStringList *txt, AvahiLookupResultFlags, void *userdata) {
                  auto *resolution = static_cast<Resolution *>(userdata);
                  DnsSdBrowser *self = resolution->browser;
                  DnsSdService service = resolution->service;
                  const bool found = event == AVAHI_RESOLVER_FOUND && address && address->proto == AVAHI_PROTO_INET;
                  QString error;
                  if (found) {
                      service.hostName = QString::fromUtf8(hostName);
                      service.address = QHostAddress(qFromBigEndian<quint32>(address->data.ipv4.address));
                      service.port = port;
                      QList<QByteArray> strings;
                      for (AvahiStringList *entry = txt; entry; entry = avahi_string_list_get_next(entry))
                          strings.prepend(QByteArray(reinterpret_cast<const char *>(avahi_string_list_get_text(entry)),
                              qsizetype(avahi_string_list_get_size(entry))));
                      service.txt = decodeTxtRecord(strings);
                  } else {
                      error = avahiErrorText(avahi_client_errno(avahi_service_resolver_get_client(resolver)));
                  }
                  avahi_service_resolver_free(resolver);
                  self->d->resolvers.erase(resolver);
                  if (found)
                      Q_EMIT self->resolved(service);
                  else
                      Q_EMIT self->resolveFailed(service, error);
              },
              resolution.get())
        : nullptr;
    if (!resolver) {
        QMetaObject::invokeMethod(this, [this, service] { Q_EMIT resolveFailed(service, QStringLiteral("the DNS-SD daemon is not running")); },
            Qt::QueuedConnection);
        return;
    }
    resolution->timer.reset(new QTimer);
    resolution->timer->setSingleShot(true);
    connect(resolution->timer.get(), &QTimer::timeout, this, [this, resolver] {
        const auto it = d->resolvers.find(resolver);
        if (it == d->resolvers.end())
            return;
        const DnsSdService service = it->second->service;
        avahi_service_resolver_free(resolver);
        d->resolvers.erase(it);
        Q_EMIT resolveFailed(service, QStringLiteral("no answer within the time-out"));
    });
    resolution->timer->start(timeoutMs);
    d->resolvers.emplace(resolver, std::move(resolution));
}

} // namespace platform::dnssd
