#include "DnsSdPublisher.h"

#include "DnsSdClient_p.h"

#include <avahi-client/publish.h>
#include <avahi-common/error.h>
#include <avahi-common/strlst.h>

#include <QMetaObject>
#include <QtEndian>

namespace platform::dnssd {

namespace {

AvahiStringList *stringList(const QList<QByteArray> &strings)
{
    AvahiStringList *list = nullptr;
    for (auto it = strings.crbegin(); it != strings.crend(); ++it)
        list = avahi_string_list_add_arbitrary(list, reinterpret_cast<const uint8_t *>(it->constData()), size_t(it->size()));
    return list;
}

} // namespace

struct DnsSdPublisher::Private
{
    DnsSdClient *client = nullptr;
    AvahiEntryGroup *group = nullptr;
    QString name;
    QString type;
    QHostAddress hostAddress;
    bool published = false;
};

DnsSdPublisher::DnsSdPublisher(DnsSdClient &client, QObject *parent)
    : QObject(parent)
    , d(std::make_unique<Private>())
{
    d->client = &client;
}

DnsSdPublisher::~DnsSdPublisher()
{
    unpublish();
}

void DnsSdPublisher::setHostAddress(const QHostAddress &address)
{
    d->hostAddress = address.protocol() == QAbstractSocket::IPv4Protocol && address != QHostAddress(QHostAddress::AnyIPv4)
        ? address
        : QHostAddress();
}

bool DnsSdPublisher::publish(const QString &name, const QString &type, quint16 port, const TxtRecord &txt)
{
    unpublish();
    const auto fail = [this](const QString &error) {
        QMetaObject::invokeMethod(this, [this, error] { Q_EMIT failed(error); }, Qt::QueuedConnection);
        return false;
    };
    QString error;
    const auto strings = encodeTxtRecord(txt, &error);
    if (!strings)
        return fail(error);
    AvahiClient *client = DnsSdClientAccess::avahiClient(*d->client);
    if (!client || !d->client->isRunning())
        return fail(d->client->error().isEmpty() ? QStringLiteral("the DNS-SD daemon is not running") : d->client->error());
    d->group = avahi_entry_group_new(client,
        [](AvahiEntryGroup *, AvahiEntryGroupState state, void *userdata) {
            auto *self = static_cast<DnsSdPublisher *>(userdata);
            if (state == AVAHI_ENTRY_GROUP_ESTABLISHED) {
                self->d->published = true;
                Q_EMIT self->published(self->d->name);
            } else if (state == AVAHI_ENTRY_GROUP_COLLISION) {
                self->d->published = false;
                Q_EMIT self->failed(QStringLiteral("the name %1 is taken").arg(self->d->name));
            } else if (state == AVAHI_ENTRY_GROUP_FAILURE) {
                self->d->published = false;
                Q_EMIT self->failed(QStringLiteral("the service could not be published"));
            }
        },
        this);
    if (!d->group)
        return fail(avahiErrorText(avahi_client_errno(client)));
    d->name = name;
    d->type = type;
    int result = 0;
    QByteArray host;
    if (!d->hostAddress.isNull()) {
        // A name of the address's own, "pelmora-10-0-0-2.local", with its A record.
        host = "pelmora-" + d->hostAddress.toString().replace(QLatin1Char('.'), QLatin1Char('-')).toLatin1() + ".local";
        AvahiAddress address;
        address.proto = AVAHI_PROTO_INET;
        address.data.ipv4.address = qToBigEndian(d->hostAddress.toIPv4Address());
        result = avahi_entry_group_add_address(d->group, AVAHI_IF_UNSPEC, AVAHI_PROTO_INET, AVAHI_PUBLISH_NO_REVERSE,
            host.constData(), &address);
    }
    AvahiStringList *list = stringList(*strings);
    if (result >= 0)
        result = avahi_entry_group_add_service_strlst(d->group, AVAHI_IF_UNSPEC, AVAHI_PROTO_INET, AvahiPublishFlags(0),
            name.toUtf8().constData(), type.toUtf8().constData(), nullptr, host.isEmpty() ? nullptr : host.constData(), port, list);
    avahi_string_list_free(list);
    if (result >= 0)
        result = avahi_entry_group_commit(d->group);
    if (result < 0) {
        unpublish();
        return fail(avahiErrorText(result));
    }
    return true;
}

bool DnsSdPublisher::updateTxtRecord(const TxtRecord &txt)
{
    const auto strings = encodeTxtRecord(txt);
    if (!d->group || !strings)
        return false;
    AvahiStringList *list = stringList(*strings);
    const int result = avahi_entry_group_update_service_txt_strlst(d->group, AVAHI_IF_UNSPEC, AVAHI_PROTO_INET,
        AvahiPublishFlags(0), d->name.toUtf8().constData(), d->type.toUtf8().constData(), nullptr, list);
    avahi_string_list_free(list);
    return result >= 0;
}

void DnsSdPublisher::unpublish()
{
    if (d->group)
        avahi_entry_group_free(d->group);
    d->group = nullptr;
    d->published = false;
}

bool DnsSdPublisher::isPublished() const
{
    return d->published;
}

} // namespace platform::dnssd
