#include "WABHalvernPeerMetadata.h"

#include "WABHalvernModel.h"

#include <QMutex>
#include <QTimeZone>

namespace {

const QString kServiceName = QStringLiteral("WDOPKPeerMetadata_remotePeerServiceName");
const QString kAutomaticallyUpdated = QStringLiteral("WDOPKPeerMetadata_shouldBeAutomaticallyUpdated");
const QString kLastUpdateDate = QStringLiteral("WDOPKPeerMetadata_remoteEventManagerLastUpdateDate");
const QString kSharingStatus = QStringLiteral("WDOPKPeerMetadata_sharingStatus");
const QString kIsEditable = QStringLiteral("WDOPKPeerMetadata_remoteEventManagerIsEditable");

} // namespace

struct WABHalvernPeerMetadata::Private
{
    mutable QMutex mutex;
    QString serviceName;
    bool automaticallyUpdated = false;
    QDateTime lastUpdateDate;
    qint64 sharingStatus = 0;
    bool editable = false;
    mutable std::shared_ptr<WABHalvernModel> model;
};

WABHalvernPeerMetadata::WABHalvernPeerMetadata()
    : d(std::make_unique<Private>())
{
}

WABHalvernPeerMetadata::~WABHalvernPeerMetadata() = default;

#define HALVERN_FIELD(Type, Parameter, getter, setter, member)                                                         \
    Type WABHalvernPeerMetadata::getter() const                                                                        \
    {                                                                                                                  \
        QMutexLocker lock(&d->mutex);                                                                                  \
        return d->member;                                                                                              \
    }                                                                                                                  \
    void WABHalvernPeerMetadata::setter(Parameter value)                                                               \
    {                                                                                                                  \
        QMutexLocker lock(&d->mutex);                                                                                  \
        d->member = value;                                                                                             \
    }

HALVERN_FIELD(QString, const QString &, remotePeerServiceName, setRemotePeerServiceName, serviceName)
HALVERN_FIELD(bool, bool, shouldBeAutomaticallyUpdated, setShouldBeAutomaticallyUpdated, automaticallyUpdated)
HALVERN_FIELD(QDateTime, const QDateTime &, remoteEventManagerLastUpdateDate, setRemoteEventManagerLastUpdateDate, lastUpdateDate)
HALVERN_FIELD(qint64, qint64, sharingStatus, setSharingStatus, sharingStatus)
HALVERN_FIELD(bool, bool, remoteEventManagerIsEditable, setRemoteEventManagerIsEditable, editable)
#undef HALVERN_FIELD

std::shared_ptr<WABHalvernModel> WABHalvernPeerMetadata::eventModel() const
{
    QMutexLocker lock(&d->mutex);
    if (!d->model)
        d->model = std::make_shared<WABHalvernModel>();
    return d->model;
}

void WABHalvernPeerMetadata::setEventModel(const std::shared_ptr<WABHalvernModel> &model)
{
    QMutexLocker lock(&d->mutex);
    d->model = model;
}

std::shared_ptr<WFKNode> WABHalvernPeerMetadata::pluginEventNode() const
{
    return eventModel()->pluginEventNode();
}

void WABHalvernPeerMetadata::setPluginEventNode(const std::shared_ptr<WFKNode> &node)
{
    eventModel()->setPluginEventNode(node);
}

void WABHalvernPeerMetadata::setMetadata(const WDOPKPeerMetadata &other)
{
    if (&other == this)
        return;
    WDOPKPeerMetadata::setMetadata(other);
    const auto *halvern = dynamic_cast<const WABHalvernPeerMetadata *>(&other);
    if (!halvern)
        return;
    setRemotePeerServiceName(halvern->remotePeerServiceName());
    setShouldBeAutomaticallyUpdated(halvern->shouldBeAutomaticallyUpdated());
    setRemoteEventManagerLastUpdateDate(halvern->remoteEventManagerLastUpdateDate());
    setSharingStatus(halvern->sharingStatus());
    setRemoteEventManagerIsEditable(halvern->remoteEventManagerIsEditable());
}

QVariantMap WABHalvernPeerMetadata::archive() const
{
    QVariantMap map = WDOPKPeerMetadata::archive();
    QMutexLocker lock(&d->mutex);
    map.insert(kServiceName, d->serviceName);
    map.insert(kAutomaticallyUpdated, d->automaticallyUpdated);
    if (d->lastUpdateDate.isValid())
        map.insert(kLastUpdateDate, d->lastUpdateDate.toMSecsSinceEpoch());
    map.insert(kSharingStatus, d->sharingStatus);
    map.insert(kIsEditable, d->editable);
    return map;
}

void WABHalvernPeerMetadata::unarchive(const QVariantMap &archive)
{
    WDOPKPeerMetadata::unarchive(archive);
    QMutexLocker lock(&d->mutex);
    d->serviceName = archive.value(kServiceName).toString();
    d->automaticallyUpdated = archive.value(kAutomaticallyUpdated).toBool();
    d->lastUpdateDate = archive.contains(kLastUpdateDate)
        ? QDateTime::fromMSecsSinceEpoch(archive.value(kLastUpdateDate).toLongLong(), QTimeZone::utc())
        : QDateTime();
    // Read back as a 32-bit value, as it always was.
    d->sharingStatus = qint32(archive.value(kSharingStatus).toLongLong());
    d->editable = archive.value(kIsEditable).toBool();
}

QList<WDOPKFieldRule> WABHalvernPeerMetadata::archiveRules() const
{
    using K = WDOPKFieldKind;
    return WDOPKPeerMetadata::archiveRules()
        + QList<WDOPKFieldRule>{{kServiceName, K::String, 256, false}, {kAutomaticallyUpdated, K::Boolean, 0, false},
            {kLastUpdateDate, K::Integer, 0, false}, {kSharingStatus, K::Integer, 0, false}, {kIsEditable, K::Boolean, 0, false}};
}

platform::dnssd::TxtRecord WABHalvernPeerMetadata::serviceTXTRecordData() const
{
    const auto flag = [](bool value) { return value ? QByteArray("1") : QByteArray("0"); };
    const QList<std::pair<QString, QByteArray>> entries{
        {QStringLiteral("remotePeerServiceName"), remotePeerServiceName().toUtf8()},
        {QStringLiteral("protocolVersion"), QByteArray("1")},
        {QStringLiteral("uniqueId"), uniqueId().toUtf8()},
        {QStringLiteral("shouldBeAutomaticallyUpdated"), flag(shouldBeAutomaticallyUpdated())},
        {QStringLiteral("sharingStatus"), QByteArray::number(sharingStatus())},
        {QStringLiteral("remoteEventManagerIsEditable"), flag(remoteEventManagerIsEditable())},
        {QStringLiteral("password"), flag(!password().isEmpty())},
    };
    platform::dnssd::TxtRecord record;
    for (const auto &[key, value] : entries) {
        if (value.isEmpty())
            break;
        record.insert(key, value);
    }
    return record;
}

QString WABHalvernPeerMetadata::description() const
{
    const qint64 status = sharingStatus();
    return WDOPKPeerMetadata::description()
        + QStringLiteral("\nservice: %1, status:Browsing(%2), Sharing(%3) allowsEditing(%4)\nrequires password:%5")
              .arg(remotePeerServiceName())
              .arg(status & WABHalvernSharingStatus::browsing ? 1 : 0)
              .arg(status & WABHalvernSharingStatus::sharing ? 1 : 0)
              .arg(remoteEventManagerIsEditable() ? 1 : 0)
              .arg(password().isEmpty() ? 0 : 1);
}
