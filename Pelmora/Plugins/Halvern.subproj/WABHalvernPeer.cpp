#include "WABHalvernPeer.h"

#include "WABHalvernPeerConnectionDelegate.h"
#include "WABHalvernPeerDelegate.h"

#include "WDOPKConnection.h"

#include "platform/foundation/Log.h"

#include <QCoreApplication>
#include <QThread>

namespace {

namespace H = WABHalvernMessageType;
const QString kMetadataField = QStringLiteral("metadata");
const QString kIcsDataField = QStringLiteral("icsData");
const QString kModificationField = QStringLiteral("modification");

} // namespace

WABHalvernPeer::WABHalvernPeer(QObject *parent)
    : WDOPKPeer(parent)
{
    setMaximumMessageSize(maximumCalendarSize + (1 << 20));
}

WABHalvernPeer::WABHalvernPeer(const QString &uniqueId, QObject *parent)
    : WDOPKPeer(uniqueId, parent)
{
    setMaximumMessageSize(maximumCalendarSize + (1 << 20));
}

WABHalvernPeer::~WABHalvernPeer()
{
    WABHalvernPeer::stopPeer();
}

WDOPKPeerMetadataPtr WABHalvernPeer::makeMetadata() const
{
    return std::make_shared<WABHalvernPeerMetadata>();
}

std::unique_ptr<WDOPKPeerConnectionDelegate> WABHalvernPeer::makeConnectionDelegate(const WDOPKPeerMetadataPtr &local,
    WDOPKConnection *connection) const
{
    return std::make_unique<WABHalvernPeerConnectionDelegate>(local, connection);
}

WDOPKMessageSchema WABHalvernPeer::peerProtocol() const
{
    using K = WDOPKFieldKind;
    const WDOPKFieldRule metadata{kMetadataField, K::Metadata, 0, true};
    const WDOPKFieldRule anything{QStringLiteral("argument"), K::String, 256, false};
    WDOPKMessageSchema schema = WDOPKPeer::peerProtocol();
    schema.addMessage({H::asksForPeerRemoteIcsData, {metadata, anything}});
    schema.addMessage({H::respondsRemoteIcsData, {metadata, {kIcsDataField, K::Bytes, maximumCalendarSize, true}}});
    schema.addMessage({H::asksForRemoteEventsCount, {metadata, anything}});
    schema.addMessage({H::respondsRemoteEventsCount, {metadata, {QStringLiteral("count"), K::Integer, 0, true}}});
    schema.addMessage({H::asksForRecordModificationsSinceDate, {metadata, {QStringLiteral("date"), K::Integer, 0, true}}});
    schema.addMessage({H::respondsRecordModifications,
        {metadata, {QStringLiteral("modifications"), K::StringList, 1024, false}, {QStringLiteral("date"), K::Integer, 0, false}}});
    schema.addMessage({H::willModifyRecordUids, {metadata, {QStringLiteral("uids"), K::StringList, 20000, true}}});
    schema.addMessage({H::didModify, {metadata, {kModificationField, K::Bytes, WABHalvernModification::maximumArchiveSize, true}}});
    return schema;
}

QString WABHalvernPeer::sharingServerServiceName() const
{
    QMutexLocker lock(&m_mutex);
    return m_serviceName;
}

void WABHalvernPeer::setSharingServerServiceName(const QString &name)
{
    QMutexLocker lock(&m_mutex);
    m_serviceName = name;
}

qint64 WABHalvernPeer::sharingStatus() const
{
    QMutexLocker lock(&m_mutex);
    return m_sharingStatus;
}

void WABHalvernPeer::setSharingStatus(qint64 status)
{
    {
        QMutexLocker lock(&m_mutex);
        m_sharingStatus = status;
    }
    if (const WABHalvernPeerMetadataPtr local = halvernMetadata(peerMetadata()))
        local->setSharingStatus(status);
}

void WABHalvernPeer::stopPeer()
{
    if (QThread::currentThread() == thread()) {
        QMutexLocker lock(&m_mutex);
        delete m_confirmationTimer;
        m_confirmationTimer = nullptr;
    }
    WDOPKPeer::stopPeer();
}

WABHalvernPeerDelegate *WABHalvernPeer::halvernDelegate() const
{
    return dynamic_cast<WABHalvernPeerDelegate *>(delegate());
}

bool WABHalvernPeer::modifyPeerWithPeerMetadatas(const WDOPKPeerMetadataPtr &owner, WABHalvernModification modification)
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
    sendRemoteCall(record, H::didModify,
        {{kMetadataField, local->archive()}, {kModificationField, modification.archivedData()}});
    return true;
}

bool WABHalvernPeer::publishLocalModification(const WABHalvernModification &modification)
{
    const WDOPKPeerMetadataPtr local = peerMetadata();
    if (!local)
        return false;
    const QVariantMap fields{{kMetadataField, local->archive()}, {kModificationField, modification.archivedData()}};
    for (const WDOPKPeerMetadataPtr &record : connectedPeersMetadatas()) {
        const WABHalvernPeerMetadataPtr halvern = halvernMetadata(record);
        if (halvern && halvern->isBrowsing())
            sendRemoteCall(record, H::didModify, fields);
    }
    return true;
}

void WABHalvernPeer::askPeerWithPeerMetadataForRemoteIcsData(const WDOPKPeerMetadataPtr &owner)
{
    const WDOPKPeerMetadataPtr local = peerMetadata();
    const WDOPKPeerMetadataPtr record = owner ? peerMetadatasForUniqueId(owner->uniqueId()) : nullptr;
    if (!local || !record) {
        platform::log(QStringLiteral("WABHalvernPeer, askPeerWithPeerMetadataForRemoteIcsData: the peer is not started or not connected to %1")
                          .arg(owner ? owner->uniqueId() : QStringLiteral("(null)")));
        return;
    }
    sendRemoteCall(record, H::asksForPeerRemoteIcsData, {{kMetadataField, local->archive()}});
}

QList<WABHalvernModification> WABHalvernPeer::pendingModifications() const
{
    QMutexLocker lock(&m_mutex);
    return m_pending;
}

bool WABHalvernPeer::hasConfirmationTimer() const
{
    QMutexLocker lock(&m_mutex);
    return m_confirmationTimer != nullptr;
}

void WABHalvernPeer::startConfirmationTimer()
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

void WABHalvernPeer::confirmModificationTimer(const QDateTime &now)
{
    QList<WABHalvernModification> failed;
    {
        QMutexLocker lock(&m_mutex);
        for (const WABHalvernModification &modification : std::as_const(m_pending)) {
            if (modification.modificationDate().secsTo(now) > confirmationAgeSeconds)
                failed.append(modification);
        }
    }
    if (failed.isEmpty())
        return;
    const WABHalvernPeerMetadataPtr local = halvernMetadata(peerMetadata());
    performOnDelegateThread([this, local, failed] {
        if (WABHalvernPeerDelegate *delegate = halvernDelegate())
            delegate->peerWithPeerMetadatasFailedToModify(local, failed);
    });
}

void WABHalvernPeer::peerDidNotAuthenticateIncomingCall(const WDOPKPeerMetadataPtr &sender, const WDOPKMessage &invocation,
    WDOPKConnection *)
{
    platform::log(QStringLiteral("WABHalvernPeer: %1 needs the sharing password; %2 stays connected and is told")
                      .arg(invocation.type, sender ? sender->uniqueId() : QStringLiteral("(unknown)")));
}

void WABHalvernPeer::handleRemoteCall(const WDOPKMessage &call, WDOPKConnection *connection)
{
    const QString &type = call.type;
    if (type == H::asksForPeerRemoteIcsData)
        receivedCalendarRequest(connection);
    else if (type == H::respondsRemoteIcsData)
        receivedCalendar(call, connection);
    else if (type == H::didModify)
        receivedModification(call, connection);
    else if (type == H::asksForRemoteEventsCount || type == H::respondsRemoteEventsCount
        || type == H::asksForRecordModificationsSinceDate || type == H::respondsRecordModifications
        || type == H::willModifyRecordUids)
        return; // declared and accepted; nothing uses them
    else
        WDOPKPeer::handleRemoteCall(call, connection);
}

// The sender is always the record that holds this connection, never the id
// a message claims.
void WABHalvernPeer::receivedCalendarRequest(WDOPKConnection *connection)
{
    const WABHalvernPeerMetadataPtr record = halvernMetadata(WDOPKPeerMetadata::peerMetadatasForConnection(connection));
    // The delegate fills the data on its thread; the answer goes back from
    // the server thread. The server thread does not wait meanwhile, so a stop
    // on the delegate's thread never waits for a waiting server.
    performOnDelegateThread([this, record] {
        QByteArray data;
        if (WABHalvernPeerDelegate *delegate = halvernDelegate())
            delegate->peerWithPeerMetadatasAsksForPeerRemoteIcsData(record, &data);
        const WDOPKPeerMetadataPtr local = peerMetadata();
        if (!record || data.isEmpty() || !local) {
            platform::log(QStringLiteral("WABHalvernPeer : peer:withPeerMetadatas:asksForPeerRemoteIcsData:, peer metatadas(%1) is nil or icsData(length:%2) is empty!")
                              .arg(record ? record->description() : QStringLiteral("(null)"))
                              .arg(data.size()));
            return;
        }
        if (data.size() > maximumCalendarSize) {
            platform::log(QStringLiteral("WABHalvernPeer : the shared calendar (%1 bytes) is too large to be sent").arg(data.size()));
            return;
        }
        sendRemoteCall(record, H::respondsRemoteIcsData, {{kMetadataField, local->archive()}, {kIcsDataField, data}});
    });
}

void WABHalvernPeer::receivedCalendar(const WDOPKMessage &call, WDOPKConnection *connection)
{
    const WABHalvernPeerMetadataPtr record = halvernMetadata(WDOPKPeerMetadata::peerMetadatasForConnection(connection));
    platform::log(QStringLiteral("WABHalvernPeer : peer:withPeerMetadatas:respondsRemoteIcsData:, peerMetatadas(%1)")
                      .arg(record ? record->uniqueId() : QStringLiteral("(null)")));
    if (!record)
        return;
    const QByteArray data = call.fields.value(kIcsDataField).toByteArray();
    performOnDelegateThread([this, record, data] {
        if (WABHalvernPeerDelegate *delegate = halvernDelegate())
            delegate->peerWithPeerMetadatasDidSendRemoteIcsData(record, data);
    });
}

void WABHalvernPeer::receivedModification(const WDOPKMessage &call, WDOPKConnection *connection)
{
    QString error;
    const std::optional<WABHalvernModification> modification =
        WABHalvernModification::fromArchivedData(call.fields.value(kModificationField).toByteArray(), &error);
    if (!modification) {
        // Logged and dropped: nothing is applied and the pending set stays.
        platform::log(QStringLiteral("WABHalvernPeer, peer:withPeerMetadatas:didModify: recordModificationDatas can not be unarchived (%1); dropped")
                          .arg(error));
        return;
    }
    {
        QMutexLocker lock(&m_mutex);
        const QStringList confirmed = modification->confirmedModificationIds();
        m_pending.removeIf([&](const WABHalvernModification &pending) {
            return pending == *modification || confirmed.contains(pending.uniqueId());
        });
    }
    const WABHalvernPeerMetadataPtr record = halvernMetadata(WDOPKPeerMetadata::peerMetadatasForConnection(connection));
    if (!record) {
        platform::log(QStringLiteral("WABHalvernPeer, peer:withPeerMetadatas:didModify: the sender is not a connected peer; ignored"));
        return;
    }
    performOnDelegateThread([this, record, modification = *modification] {
        if (WABHalvernPeerDelegate *delegate = halvernDelegate())
            delegate->peerWithPeerMetadatasDidModify(record, modification);
    });
}
