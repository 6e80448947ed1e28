#include "WABSHPeer.h"

#include "WABSHPeerConnectionDelegate.h"
#include "WABSHPeerDelegate.h"

#include "WDOPKConnection.h"
#include "WDOPKPeerIdentity.h"

#include "platform/foundation/Log.h"

#include <QCoreApplication>
#include <QThread>

namespace {

const QString kMetadataField = QStringLiteral("metadata");
const QString kIcsDataField = QStringLiteral("icsData");
const QString kModificationField = QStringLiteral("modification");

} // namespace

WABSHMessageTypes::WABSHMessageTypes(const WABSHRecordKind &kind)
    : asksForRemoteCount(QStringLiteral("peer:withPeerMetadatas:asksForRemote%1Count:").arg(kind.recordNoun))
    , respondsRemoteCount(QStringLiteral("peer:withPeerMetadatas:respondsRemote%1Count:").arg(kind.recordNoun))
{
}

WABSHPeer::WABSHPeer(const WABSHRecordKind &kind, const QString &uniqueId, QObject *parent)
    : WDOPKPeer(uniqueId.isEmpty() ? WDOPKPeerIdentity::localPeerUniqueId() : uniqueId, parent)
    , m_kind(kind)
    , m_types(kind)
{
    setMaximumMessageSize(maximumCalendarSize + (1 << 20));
}

WABSHPeer::~WABSHPeer()
{
    WABSHPeer::stopPeer();
}

std::unique_ptr<WDOPKPeerConnectionDelegate> WABSHPeer::makeConnectionDelegate(const WDOPKPeerMetadataPtr &local,
    WDOPKConnection *connection) const
{
    return std::make_unique<WABSHPeerConnectionDelegate>(local, connection, m_kind);
}

WDOPKMessageSchema WABSHPeer::peerProtocol() const
{
    using K = WDOPKFieldKind;
    using T = WABSHMessageTypes;
    const WDOPKFieldRule metadata{kMetadataField, K::Metadata, 0, true};
    const WDOPKFieldRule anything{QStringLiteral("argument"), K::String, 256, false};
    WDOPKMessageSchema schema = recordSharingProtocol();
    schema.addMessage({T::asksForPeerRemoteIcsData, {metadata, anything}});
    schema.addMessage({T::respondsRemoteIcsData, {metadata, {kIcsDataField, K::Bytes, maximumCalendarSize, true}}});
    schema.addMessage({m_types.asksForRemoteCount, {metadata, anything}});
    schema.addMessage({m_types.respondsRemoteCount, {metadata, {QStringLiteral("count"), K::Integer, 0, true}}});
    return schema;
}

WDOPKMessageSchema WABSHPeer::recordSharingProtocol() const
{
    using K = WDOPKFieldKind;
    using T = WABSHMessageTypes;
    const WDOPKFieldRule metadata{kMetadataField, K::Metadata, 0, true};
    WDOPKMessageSchema schema = WDOPKPeer::peerProtocol();
    schema.addMessage({T::asksForRecordModificationsSinceDate, {metadata, {QStringLiteral("date"), K::Integer, 0, true}}});
    schema.addMessage({T::respondsRecordModifications,
        {metadata, {QStringLiteral("modifications"), K::StringList, 1024, false}, {QStringLiteral("date"), K::Integer, 0, false}}});
    schema.addMessage({T::willModifyRecordUids, {metadata, {QStringLiteral("uids"), K::StringList, 20000, true}}});
    schema.addMessage({T::didModify, {metadata, {kModificationField, K::Bytes, WABSHRecordModification::maximumArchiveSize, true}}});
    return schema;
}

QString WABSHPeer::sharingServerServiceName() const
{
    QMutexLocker lock(&m_mutex);
    return m_serviceName;
}

void WABSHPeer::setSharingServerServiceName(const QString &name)
{
    QMutexLocker lock(&m_mutex);
    m_serviceName = name;
}

qint64 WABSHPeer::sharingStatus() const
{
    QMutexLocker lock(&m_mutex);
    return m_sharingStatus;
}

void WABSHPeer::setSharingStatus(qint64 status)
{
    {
        QMutexLocker lock(&m_mutex);
        m_sharingStatus = status;
    }
    if (const WABSHPeerMetadataPtr local = sharingMetadata(peerMetadata()))
        local->setSharingStatus(status);
}

void WABSHPeer::stopPeer()
{
    if (QThread::currentThread() == thread()) {
        QMutexLocker lock(&m_mutex);
        delete m_confirmationTimer;
        m_confirmationTimer = nullptr;
    }
    WDOPKPeer::stopPeer();
}

WABSHPeerDelegate *WABSHPeer::sharingDelegate() const
{
    return dynamic_cast<WABSHPeerDelegate *>(delegate());
}

bool WABSHPeer::modifyPeerWithPeerMetadatas(const WDOPKPeerMetadataPtr &owner, WABSHRecordModification modification)
{
    if (!owner)
        return false;
    modification.setModificationDestinatorId(owner->uniqueId());
    const WDOPKPeerMetadataPtr record = peerMetadatasForUniqueId(owner->uniqueId());
    const WDOPKPeerMetadataPtr local = peerMetadata();
    if (!record || !local)
        return false;
    {
        QMutexLocker lock(&m_mutex);
        m_pending.removeAll(modification);
        m_pending.append(modification);
    }
    startConfirmationTimer();
    sendRemoteCall(record, WABSHMessageTypes::didModify,
        {{kMetadataField, local->archive()}, {kModificationField, modification.archivedData()}});
    return true;
}

bool WABSHPeer::publishLocalModification(const WABSHRecordModification &modification)
{
    const WDOPKPeerMetadataPtr local = peerMetadata();
    if (!local)
        return false;
    const QVariantMap fields{{kMetadataField, local->archive()}, {kModificationField, modification.archivedData()}};
    for (const WDOPKPeerMetadataPtr &record : connectedPeersMetadatas()) {
        const WABSHPeerMetadataPtr sharing = sharingMetadata(record);
        if (sharing && sharing->isBrowsing())
            sendRemoteCall(record, WABSHMessageTypes::didModify, fields);
    }
    return true;
}

void WABSHPeer::askPeerWithPeerMetadataForRemoteIcsData(const WDOPKPeerMetadataPtr &owner)
{
    const WDOPKPeerMetadataPtr local = peerMetadata();
    const WDOPKPeerMetadataPtr record = owner ? peerMetadatasForUniqueId(owner->uniqueId()) : nullptr;
    if (!local || !record) {
        platform::log(QStringLiteral("%1, askPeerWithPeerMetadataForRemoteIcsData: the peer is not started or not connected to %2")
                          .arg(QString::fromLatin1(metaObject()->className()), owner ? owner->uniqueId() : QStringLiteral("(null)")));
        return;
    }
    sendRemoteCall(record, WABSHMessageTypes::asksForPeerRemoteIcsData, {{kMetadataField, local->archive()}});
}

QList<WABSHRecordModification> WABSHPeer::pendingModifications() const
{
    QMutexLocker lock(&m_mutex);
    return m_pending;
}

void WABSHPeer::setDropsReportedModifications(bool drops)
{
    QMutexLocker lock(&m_mutex);
    m_dropsReported = drops;
}

bool WABSHPeer::hasConfirmationTimer() const
{
    QMutexLocker lock(&m_mutex);
    return m_confirmationTimer != nullptr;
}

void WABSHPeer::startConfirmationTimer()
{
    // The timer belongs to the thread that started the peer, where the
    // delegate hears of the failures.
    QMetaObject::invokeMethod(this, [this] {
        QMutexLocker lock(&m_mutex);
        if (m_confirmationTimer)
            return;
        m_confirmationTimer = new QTimer(this);
        m_confirmationTimer->setInterval(confirmationIntervalMs);
        connect(m_confirmationTimer, &QTimer::timeout, this, [this] { confirmModificationTimer(); });
        m_confirmationTimer->start();
    }, QThread::currentThread() == thread() ? Qt::DirectConnection : Qt::QueuedConnection);
}

void WABSHPeer::confirmModificationTimer(const QDateTime &now)
{
    QList<WABSHRecordModification> failed;
    const qint64 limitMs = qint64(confirmationAgeSeconds) * 1000;
    {
        QMutexLocker lock(&m_mutex);
        for (const WABSHRecordModification &modification : std::as_const(m_pending)) {
            const qint64 ageMs = modification.modificationDate().msecsTo(now);
            if (m_kind.unconfirmedAtConfirmationAge ? ageMs >= limitMs : ageMs > limitMs)
                failed.append(modification);
        }
        if (m_dropsReported) {
            for (const WABSHRecordModification &modification : std::as_const(failed))
                m_pending.removeAll(modification);
        }
    }
    if (failed.isEmpty())
        return;
    const WABSHPeerMetadataPtr local = sharingMetadata(peerMetadata());
    performOnDelegateThread([this, local, failed] {
        if (WABSHPeerDelegate *delegate = sharingDelegate())
            delegate->peerWithPeerMetadatasFailedToModify(local, failed);
    });
}

void WABSHPeer::peerDidNotAuthenticateIncomingCall(const WDOPKPeerMetadataPtr &sender, const WDOPKMessage &invocation,
    WDOPKConnection *)
{
    platform::log(QStringLiteral("%1: %2 needs the sharing password; %3 stays connected and is told")
                      .arg(QString::fromLatin1(metaObject()->className()), invocation.type,
                          sender ? sender->uniqueId() : QStringLiteral("(unknown)")));
}

void WABSHPeer::handleRemoteCall(const WDOPKMessage &call, WDOPKConnection *connection)
{
    using T = WABSHMessageTypes;
    const QString &type = call.type;
    if (type == T::asksForPeerRemoteIcsData)
        receivedRecordsRequest(connection);
    else if (type == T::respondsRemoteIcsData)
        receivedRecordsCall(call, connection);
    else if (type == T::didModify)
        receivedModificationCall(call, connection);
    else if (type == m_types.asksForRemoteCount || type == m_types.respondsRemoteCount
        || type == T::asksForRecordModificationsSinceDate || type == T::respondsRecordModifications
        || type == T::willModifyRecordUids)
        return; // declared and accepted; nothing uses them
    else
        WDOPKPeer::handleRemoteCall(call, connection);
}

// The sender is always the record that holds this connection, never the id
// a message claims.
void WABSHPeer::receivedRecordsRequest(WDOPKConnection *connection)
{
    const WDOPKPeerMetadataPtr record = WDOPKPeerMetadata::peerMetadatasForConnection(connection);
    // The answer is made on the delegate's thread and sent from there. The
    // server thread does not wait meanwhile, so a stop on the delegate's
    // thread never waits for a waiting server.
    performOnDelegateThread([this, record] {
        QByteArray data;
        if (WABSHPeerDelegate *delegate = sharingDelegate())
            delegate->peerWithPeerMetadatasAsksForPeerRemoteIcsData(sharingMetadata(record), &data);
        const WDOPKPeerMetadataPtr local = peerMetadata();
        if (!record || data.isEmpty() || !local) {
            platform::log(QStringLiteral("%1 : peer:withPeerMetadatas:asksForPeerRemoteIcsData:, peer metatadas(%2) is nil or icsData(length:%3) is empty!")
                              .arg(QString::fromLatin1(metaObject()->className()), record ? record->description() : QStringLiteral("(null)"))
                              .arg(data.size()));
            return;
        }
        if (data.size() > maximumCalendarSize) {
            platform::log(QStringLiteral("%1 : the shared records (%2 bytes) are too large to be sent")
                              .arg(QString::fromLatin1(metaObject()->className()))
                              .arg(data.size()));
            return;
        }
        sendRemoteCall(record, WABSHMessageTypes::respondsRemoteIcsData, {{kMetadataField, local->archive()}, {kIcsDataField, data}});
    });
}

void WABSHPeer::receivedRecordsCall(const WDOPKMessage &call, WDOPKConnection *connection)
{
    const WDOPKPeerMetadataPtr record = WDOPKPeerMetadata::peerMetadatasForConnection(connection);
    platform::log(QStringLiteral("%1 : peer:withPeerMetadatas:respondsRemoteIcsData:, peerMetatadas(%2)")
                      .arg(QString::fromLatin1(metaObject()->className()), record ? record->uniqueId() : QStringLiteral("(null)")));
    if (!record)
        return;
    const QByteArray data = call.fields.value(kIcsDataField).toByteArray();
    performOnDelegateThread([this, record, data] {
        if (WABSHPeerDelegate *delegate = sharingDelegate())
            delegate->peerWithPeerMetadatasDidSendRemoteIcsData(sharingMetadata(record), data);
    });
}

void WABSHPeer::receivedModificationCall(const WDOPKMessage &call, WDOPKConnection *connection)
{
    QString error;
    const std::optional<WABSHRecordModification> modification =
        WABSHRecordModification::fromArchivedData(m_kind, call.fields.value(kModificationField).toByteArray(), &error);
    if (!modification) {
        // Logged and dropped: nothing is applied and the pending set stays.
        platform::log(QStringLiteral("%1, peer:withPeerMetadatas:didModify: recordModificationDatas can not be unarchived (%2); dropped")
                          .arg(QString::fromLatin1(metaObject()->className()), error));
        return;
    }
    {
        QMutexLocker lock(&m_mutex);
        const QStringList confirmed = modification->confirmedModificationIds();
        m_pending.removeIf([&](const WABSHRecordModification &pending) {
            return pending == *modification || confirmed.contains(pending.uniqueId());
        });
    }
    const WDOPKPeerMetadataPtr record = WDOPKPeerMetadata::peerMetadatasForConnection(connection);
    if (!record) {
        platform::log(QStringLiteral("%1, peer:withPeerMetadatas:didModify: the sender is not a connected peer; ignored")
                          .arg(QString::fromLatin1(metaObject()->className())));
        return;
    }
    deliverModification(record, *modification);
}

void WABSHPeer::deliverModification(const WDOPKPeerMetadataPtr &sender, const WABSHRecordModification &modification)
{
    performOnDelegateThread([this, sender, modification] {
        if (WABSHPeerDelegate *delegate = sharingDelegate())
            delegate->peerWithPeerMetadatasDidModify(sharingMetadata(sender), modification);
    });
}
