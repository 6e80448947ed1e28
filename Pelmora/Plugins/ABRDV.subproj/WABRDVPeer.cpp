#include "WABRDVPeer.h"

#include "WABRDVCategoryController.h"
#include "WABRDVPeerConnectionDelegate.h"
#include "WABRDVPeerDelegate.h"

#include "WCKRemoteAddressBook.h"

#include "WDOPKConnection.h"
#include "WDOPKPeerDelegate.h"

#include "platform/foundation/Log.h"

#include <QThread>

namespace {

const QString kMetadataField = QStringLiteral("metadata");
const QString kAddressBookField = QStringLiteral("addressBook");
const QString kCategoriesField = QStringLiteral("remoteCategories");
const QString kImageField = QStringLiteral("imageData");
const QString kUniqueIdField = QStringLiteral("uniqueId");

void peerLog(const QString &text)
{
    platform::log(QStringLiteral("WABSHPeer, ") + text);
}

} // namespace

WABRDVPeer::WABRDVPeer(const QString &uniqueId, QObject *parent)
    : WABSHPeer(WABRDVModification::recordKind(), uniqueId, parent)
{
    m_workers.setMaxThreadCount(2);
    m_workers.setThreadPriority(QThread::LowestPriority);
    m_modificationDecoder.setMaxThreadCount(1);
    m_modificationDecoder.setThreadPriority(QThread::LowestPriority);
}

WABRDVPeer::~WABRDVPeer()
{
    m_workers.waitForDone();
    m_modificationDecoder.waitForDone();
}

void WABRDVPeer::stopPeer()
{
    m_workers.waitForDone();
    m_modificationDecoder.waitForDone();
    WABSHPeer::stopPeer();
}

WDOPKPeerMetadataPtr WABRDVPeer::makeMetadata() const
{
    return std::make_shared<WABRDVPeerMetadata>();
}

std::unique_ptr<WDOPKPeerConnectionDelegate> WABRDVPeer::makeConnectionDelegate(const WDOPKPeerMetadataPtr &local,
    WDOPKConnection *connection) const
{
    return std::make_unique<WABRDVPeerConnectionDelegate>(local, connection, recordKind());
}

WDOPKMessageSchema WABRDVPeer::peerProtocol() const
{
    using K = WDOPKFieldKind;
    using T = WABRDVMessageTypes;
    const WDOPKFieldRule metadata{kMetadataField, K::Metadata, 0, true};
    const WDOPKFieldRule anything{QStringLiteral("argument"), K::String, 256, false};
    const WDOPKFieldRule addressBook{kAddressBookField, K::Bytes, maximumAddressBookSize, false};
    const WDOPKFieldRule contactId{kUniqueIdField, K::String, 512, true};
    // The contact calls alone: no calendar data is asked of or taken from a contact peer.
    WDOPKMessageSchema schema = recordSharingProtocol();
    schema.addMessage({T::asksForPeerRemoteAddressBook, {metadata, anything}});
    schema.addMessage({T::respondsRemoteAddressBookWithCategories,
        {metadata, addressBook, {kCategoriesField, K::Bytes, 16 << 20, false}}});
    schema.addMessage({T::respondsRemoteAddressBook, {metadata, addressBook}});
    schema.addMessage({T::asksForRemoteAddressBookMembersCount, {metadata, anything}});
    schema.addMessage({T::respondsRemoteAddressBookCount, {metadata, {QStringLiteral("count"), K::Integer, 0, true}}});
    schema.addMessage({T::asksForContactImageData, {metadata, contactId}});
    schema.addMessage({T::respondsContactImageData, {metadata, {kImageField, K::Bytes, maximumImageSize, false}, contactId}});
    return schema;
}

QSet<QString> WABRDVPeer::sharedContactIds() const
{
    QMutexLocker lock(&m_idsMutex);
    return m_sharedContactIds;
}

void WABRDVPeer::setSharedContactIds(const QSet<QString> &ids)
{
    QMutexLocker lock(&m_idsMutex);
    m_sharedContactIds = ids;
}

void WABRDVPeer::removeSharedContactId(const QString &id)
{
    QMutexLocker lock(&m_idsMutex);
    m_sharedContactIds.remove(id);
}

WABRDVPeerDelegate *WABRDVPeer::contactDelegate() const
{
    return dynamic_cast<WABRDVPeerDelegate *>(delegate());
}

void WABRDVPeer::askPeerWithPeerMetadataForRemoteAddressBook(const WDOPKPeerMetadataPtr &owner)
{
    const WDOPKPeerMetadataPtr local = peerMetadata();
    const WDOPKPeerMetadataPtr record = owner ? peerMetadatasForUniqueId(owner->uniqueId()) : nullptr;
    if (!local || !record) {
        peerLog(QStringLiteral("askPeerWithPeerMetadataForRemoteAddressBook: not started or not connected to %1")
                .arg(owner ? owner->uniqueId() : QStringLiteral("(null)")));
        return;
    }
    sendRemoteCall(record, WABRDVMessageTypes::asksForPeerRemoteAddressBook, {{kMetadataField, local->archive()}});
}

void WABRDVPeer::askPeerWithPeerMetadataForContactImage(const WDOPKPeerMetadataPtr &owner, const QString &contactUniqueId)
{
    const WDOPKPeerMetadataPtr local = peerMetadata();
    const WDOPKPeerMetadataPtr record = owner ? peerMetadatasForUniqueId(owner->uniqueId()) : nullptr;
    if (!local || !record || contactUniqueId.isEmpty())
        return;
    sendRemoteCall(record, WABRDVMessageTypes::asksForContactImageData,
        {{kMetadataField, local->archive()}, {kUniqueIdField, contactUniqueId}});
}

bool WABRDVPeer::modifyPeerWithPeerMetadatas(const WDOPKPeerMetadataPtr &owner, const WABRDVModification &modification)
{
    return WABSHPeer::modifyPeerWithPeerMetadatas(owner, modification.travellingForm());
}

bool WABRDVPeer::publishLocalModification(const WABRDVModification &modification)
{
    return WABSHPeer::publishLocalModification(modification.travellingForm());
}

std::pair<QByteArray, QByteArray> WABRDVPeer::archiveAnswer(const WCKRemoteAddressBook *addressBook,
    const WABRDVCategoryController::Dictionary &categories)
{
    if (!addressBook)
        return {};
    return {addressBook->archivedData(true), WABRDVCategoryController::archivedDictionary(categories)};
}

void WABRDVPeer::handleRemoteCall(const WDOPKMessage &call, WDOPKConnection *connection)
{
    using T = WABRDVMessageTypes;
    const QString &type = call.type;
    if (type == T::asksForPeerRemoteAddressBook)
        receivedAddressBookRequest(connection);
    else if (type == T::respondsRemoteAddressBookWithCategories || type == T::respondsRemoteAddressBook)
        receivedAddressBookAnswer(call, connection);
    else if (type == T::asksForContactImageData)
        receivedImageRequest(call, connection);
    else if (type == T::respondsContactImageData)
        receivedImageAnswer(call, connection);
    else if (type == T::asksForRemoteAddressBookMembersCount || type == T::respondsRemoteAddressBookCount)
        return; // declared and accepted; nothing uses them
    else
        WABSHPeer::handleRemoteCall(call, connection);
}

// The snapshot is made where the contact store lives, then archived and sent
// from a worker thread.
void WABRDVPeer::receivedAddressBookRequest(WDOPKConnection *connection)
{
    const WDOPKPeerMetadataPtr record = WDOPKPeerMetadata::peerMetadatasForConnection(connection);
    if (!record)
        return;
    performOnDelegateThread([this, record] {
        WABRDVCategoryController::Dictionary categories;
        std::shared_ptr<WCKRemoteAddressBook> snapshot;
        if (WABRDVPeerDelegate *delegate = contactDelegate())
            snapshot = delegate->snapshotForPeer(rdvMetadata(record), &categories);
        QSet<QString> ids;
        if (snapshot) {
            for (const WCKPersonPtr &person : snapshot->people())
                ids.insert(person->uniqueId());
        }
        setSharedContactIds(ids);
        if (snapshot)
            snapshot->moveToThread(nullptr); // pulled by the worker that archives it
        m_workers.start([this, record, snapshot, categories] {
            if (snapshot)
                snapshot->moveToThread(QThread::currentThread());
            const auto [addressBook, categoryArchive] = archiveAnswer(snapshot.get(), categories);
            const WDOPKPeerMetadataPtr local = peerMetadata();
            if (!local)
                return;
            if (addressBook.size() > maximumAddressBookSize) {
                peerLog(QStringLiteral("the shared address book (%1 bytes) is too large to be sent").arg(addressBook.size()));
                return;
            }
            QVariantMap fields{{kMetadataField, local->archive()}};
            if (!addressBook.isEmpty()) {
                fields.insert(kAddressBookField, addressBook);
                fields.insert(kCategoriesField, categoryArchive);
            }
            sendRemoteCall(record, WABRDVMessageTypes::respondsRemoteAddressBookWithCategories, fields);
        });
    });
}

void WABRDVPeer::receivedAddressBookAnswer(const WDOPKMessage &call, WDOPKConnection *connection)
{
    const WDOPKPeerMetadataPtr record = WDOPKPeerMetadata::peerMetadatasForConnection(connection);
    peerLog(QStringLiteral("peer:withPeerMetadatas:respondsRemoteAddressBook:remoteCategories:, peerMetatadas(%1)")
            .arg(record ? record->uniqueId() : QStringLiteral("(null)")));
    const WABRDVPeerMetadataPtr owner = rdvMetadata(record);
    if (!owner)
        return;
    const QByteArray addressBookData = call.fields.value(kAddressBookField).toByteArray();
    const QByteArray categoryData = call.fields.value(kCategoriesField).toByteArray();
    QThread *home = thread();
    m_workers.start([this, owner, addressBookData, categoryData, home] {
        std::shared_ptr<WCKRemoteAddressBook> addressBook;
        auto categories = std::make_shared<WABRDVCategoryController>();
        QString error;
        if (!addressBookData.isEmpty()) {
            addressBook = WCKRemoteAddressBook::fromArchivedData(addressBookData, &error);
            if (!addressBook)
                peerLog(QStringLiteral("the address book of %1 can not be decoded (%2); dropped").arg(owner->uniqueId(), error));
        }
        if (addressBook) {
            addressBook->attachRecordsToRemoteAddressBook(addressBook);
            addressBook->moveToThread(home);
        }
        // The peer's categories, none of its own when the answer has none
        // (an earlier peer's answer, or an empty share).
        std::optional<WABRDVCategoryController::Dictionary> dictionary;
        if (!categoryData.isEmpty())
            dictionary = WABRDVCategoryController::dictionaryFromArchive(categoryData, &error);
        if (!categoryData.isEmpty() && !dictionary)
            peerLog(QStringLiteral("the categories of %1 can not be decoded (%2); none kept").arg(owner->uniqueId(), error));
        categories->resetArrayControllerWithDictionary(dictionary.value_or(WABRDVCategoryController::Dictionary()));
        performOnDelegateThread([this, owner, addressBook, categories] {
            owner->setRemoteAddressBook(addressBook, categories);
            if (WABRDVPeerDelegate *delegate = contactDelegate())
                delegate->peerWithPeerMetadatasDidSendRemoteAddressBook(owner, addressBook);
        });
    });
}

void WABRDVPeer::receivedImageRequest(const WDOPKMessage &call, WDOPKConnection *connection)
{
    const WDOPKPeerMetadataPtr record = WDOPKPeerMetadata::peerMetadatasForConnection(connection);
    if (!record)
        return;
    const QString contactId = call.fields.value(kUniqueIdField).toString();
    performOnDelegateThread([this, record, contactId] {
        QByteArray data;
        if (WABRDVPeerDelegate *delegate = contactDelegate())
            data = delegate->contactImageDataForPeer(rdvMetadata(record), contactId);
        const WDOPKPeerMetadataPtr local = peerMetadata();
        if (!local)
            return;
        QVariantMap fields{{kMetadataField, local->archive()}, {kUniqueIdField, contactId}};
        if (!data.isEmpty() && data.size() <= maximumImageSize)
            fields.insert(kImageField, data);
        sendRemoteCall(record, WABRDVMessageTypes::respondsContactImageData, fields);
    });
}

void WABRDVPeer::receivedImageAnswer(const WDOPKMessage &call, WDOPKConnection *connection)
{
    const WABRDVPeerMetadataPtr owner = rdvMetadata(WDOPKPeerMetadata::peerMetadatasForConnection(connection));
    if (!owner)
        return;
    const QByteArray data = call.fields.value(kImageField).toByteArray();
    const QString contactId = call.fields.value(kUniqueIdField).toString();
    performOnDelegateThread([this, owner, data, contactId] {
        if (WABRDVPeerDelegate *delegate = contactDelegate())
            delegate->peerWithPeerMetadatasDidRespondContactImageData(owner, data, contactId);
    });
}

void WABRDVPeer::deliverModification(const WDOPKPeerMetadataPtr &sender, const WABSHRecordModification &modification)
{
    const WABRDVPeerMetadataPtr peer = rdvMetadata(sender);
    if (!peer)
        return;
    m_modificationDecoder.start([this, peer, modification] {
        QString error;
        std::optional<WABRDVModification> decoded = WABRDVModification::fromRecordModification(modification, &error);
        if (!decoded) {
            peerLog(QStringLiteral("peer:withPeerMetadatas:didModify: the records of %1 can not be decoded (%2); dropped")
                    .arg(modification.uniqueId(), error));
            return;
        }
        performOnDelegateThread([this, peer, decoded = std::move(*decoded)] {
            if (WABRDVPeerDelegate *delegate = contactDelegate())
                delegate->peerWithPeerMetadatasDidModifyContacts(peer, decoded);
        });
    });
}
