#include "WABSHPeerMetadata.h"

#include <QMutex>
#include <QTimeZone>

struct WABSHPeerMetadata::Private
{
    explicit Private(const WABSHRecordKind &kind)
        : serviceNameKey(QStringLiteral("WDOPKPeerMetadata_remotePeerServiceName"))
        , automaticallyUpdatedKey(QStringLiteral("WDOPKPeerMetadata_shouldBeAutomaticallyUpdated"))
        , lastUpdateDateKey(QStringLiteral("WDOPKPeerMetadata_remote%1LastUpdateDate").arg(kind.managerNoun))
        , sharingStatusKey(QStringLiteral("WDOPKPeerMetadata_sharingStatus"))
        , isEditableKey(QStringLiteral("WDOPKPeerMetadata_remote%1IsEditable").arg(kind.managerNoun))
        , isEditableTxtKey(QStringLiteral("remote%1IsEditable").arg(kind.managerNoun))
    {
    }

    const QString serviceNameKey;
    const QString automaticallyUpdatedKey;
    const QString lastUpdateDateKey;
    const QString sharingStatusKey;
    const QString isEditableKey;
    const QString isEditableTxtKey;

    mutable QMutex mutex;
    QString serviceName;
    bool automaticallyUpdated = false;
    QDateTime lastUpdateDate;
    qint64 sharingStatus = 0;
    bool editable = false;
};

WABSHPeerMetadata::WABSHPeerMetadata(const WABSHRecordKind &kind)
    : d(std::make_unique<Private>(kind))
{
}

WABSHPeerMetadata::~WABSHPeerMetadata() = default;

#define SHARING_FIELD(Type, Parameter, getter, setter, member)                                                         \
    Type WABSHPeerMetadata::getter() const                                                                             \
    {                                                                                                                  \
        QMutexLocker lock(&d->mutex);                                                                                  \
        return d->member;                                                                                              \
    }                                                                                                                  \
    void WABSHPeerMetadata::setter(Parameter value)                                                                    \
    {                                                                                                                  \
        QMutexLocker lock(&d->mutex);                                                                                  \
        d->member = value;                                                                                             \
    }

SHARING_FIELD(QString, const QString &, remotePeerServiceName, setRemotePeerServiceName, serviceName)
SHARING_FIELD(bool, bool, shouldBeAutomaticallyUpdated, setShouldBeAutomaticallyUpdated, automaticallyUpdated)
SHARING_FIELD(QDateTime, const QDateTime &, remoteManagerLastUpdateDate, setRemoteManagerLastUpdateDate, lastUpdateDate)
SHARING_FIELD(qint64, qint64, sharingStatus, setSharingStatus, sharingStatus)
SHARING_FIELD(bool, bool, remoteManagerIsEditable, setRemoteManagerIsEditable, editable)
#undef SHARING_FIELD

void WABSHPeerMetadata::setMetadata(const WDOPKPeerMetadata &other)
{
    if (&other == this)
        return;
    WDOPKPeerMetadata::setMetadata(other);
    const auto *sharing = dynamic_cast<const WABSHPeerMetadata *>(&other);
    if (!sharing)
        return;
    setRemotePeerServiceName(sharing->remotePeerServiceName());
    setShouldBeAutomaticallyUpdated(sharing->shouldBeAutomaticallyUpdated());
    setRemoteManagerLastUpdateDate(sharing->remoteManagerLastUpdateDate());
    setSharingStatus(sharing->sharingStatus());
    setRemoteManagerIsEditable(sharing->remoteManagerIsEditable());
}

QVariantMap WABSHPeerMetadata::archive() const
{
    QVariantMap map = WDOPKPeerMetadata::archive();
    QMutexLocker lock(&d->mutex);
    map.insert(d->serviceNameKey, d->serviceName);
    map.insert(d->automaticallyUpdatedKey, d->automaticallyUpdated);
    if (d->lastUpdateDate.isValid())
        map.insert(d->lastUpdateDateKey, d->lastUpdateDate.toMSecsSinceEpoch());
    map.insert(d->sharingStatusKey, d->sharingStatus);
    map.insert(d->isEditableKey, d->editable);
    return map;
}

void WABSHPeerMetadata::unarchive(const QVariantMap &archive)
{
    WDOPKPeerMetadata::unarchive(archive);
    QMutexLocker lock(&d->mutex);
    d->serviceName = archive.value(d->serviceNameKey).toString();
    d->automaticallyUpdated = archive.value(d->automaticallyUpdatedKey).toBool();
    d->lastUpdateDate = archive.contains(d->lastUpdateDateKey)
        ? QDateTime::fromMSecsSinceEpoch(archive.value(d->lastUpdateDateKey).toLongLong(), QTimeZone::utc())
        : QDateTime();
    // Read back as a 32-bit value, as it always was.
    d->sharingStatus = qint32(archive.value(d->sharingStatusKey).toLongLong());
    d->editable = archive.value(d->isEditableKey).toBool();
}

QList<WDOPKFieldRule> WABSHPeerMetadata::archiveRules() const
{
    using K = WDOPKFieldKind;
    return WDOPKPeerMetadata::archiveRules()
        + QList<WDOPKFieldRule>{{d->serviceNameKey, K::String, 256, false}, {d->automaticallyUpdatedKey, K::Boolean, 0, false},
            {d->lastUpdateDateKey, K::Integer, 0, false}, {d->sharingStatusKey, K::Integer, 0, false},
            {d->isEditableKey, K::Boolean, 0, false}};
}

platform::dnssd::TxtRecord WABSHPeerMetadata::serviceTXTRecordData() const
{
    const auto flag = [](bool value) { return value ? QByteArray("1") : QByteArray("0"); };
    const QList<std::pair<QString, QByteArray>> entries{
        {QStringLiteral("remotePeerServiceName"), remotePeerServiceName().toUtf8()},
        {QStringLiteral("protocolVersion"), QByteArray("1")},
        {QStringLiteral("uniqueId"), uniqueId().toUtf8()},
        {QStringLiteral("shouldBeAutomaticallyUpdated"), flag(shouldBeAutomaticallyUpdated())},
        {QStringLiteral("sharingStatus"), QByteArray::number(sharingStatus())},
        {d->isEditableTxtKey, flag(remoteManagerIsEditable())},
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

QString WABSHPeerMetadata::description() const
{
    const qint64 status = sharingStatus();
    return WDOPKPeerMetadata::description()
        + QStringLiteral("\nservice: %1, status:Browsing(%2), Sharing(%3) allowsEditing(%4)\nrequires password:%5")
              .arg(remotePeerServiceName())
              .arg(status & WABSHSharingStatus::browsing ? 1 : 0)
              .arg(status & WABSHSharingStatus::sharing ? 1 : 0)
              .arg(remoteManagerIsEditable() ? 1 : 0)
              .arg(password().isEmpty() ? 0 : 1);
}
