#pragma once

#include "WABRDVCategoryController.h"
#include "WABRDVModification.h"
#include "WABRDVPeerMetadata.h"

#include "WABSHPeer.h"

#include <QSet>
#include <QThreadPool>

class WABRDVPeerDelegate;

// The calls of the contact sharing protocol added to those of a sharing peer.
struct WABRDVMessageTypes
{
    static inline const QString asksForPeerRemoteAddressBook =
        QStringLiteral("peer:withPeerMetadatas:asksForPeerRemoteAddressBook:");
    static inline const QString respondsRemoteAddressBookWithCategories =
        QStringLiteral("peer:withPeerMetadatas:respondsRemoteAddressBook:remoteCategories:");
    // The answer of the earlier protocol (no categories); taken, never sent.
    static inline const QString respondsRemoteAddressBook = QStringLiteral("peer:withPeerMetadatas:respondsRemoteAddressBook:");
    static inline const QString asksForRemoteAddressBookMembersCount =
        QStringLiteral("peer:withPeerMetadatas:asksForRemoteAddressBookMembersCount:");
    static inline const QString respondsRemoteAddressBookCount =
        QStringLiteral("peer:withPeerMetadatas:respondsRemoteAddressBookCount:");
    static inline const QString asksForContactImageData =
        QStringLiteral("peer:withPeerMetadatas:asksForContactImageDataForContactUniqueId:");
    static inline const QString respondsContactImageData =
        QStringLiteral("peer:withPeerMetadatas:respondsContactImageData:forContactUniqueId:");
};

// The contact sharing peer (see WABSHPeer): it answers requests for its
// shared address book with a snapshot and the categories that go with it
// (archived, and decoded on the other side, on low-priority threads), answers
// picture requests one contact at a time, and remembers the ids of the
// contacts of the last snapshot it sent.
//
// The sender of every call is the record of the connection it came on.
class WABRDVPeer : public WABSHPeer
{
    Q_OBJECT

public:
    static constexpr qint32 sharingPortNumber = 6301;
    static constexpr qsizetype maximumAddressBookSize = WABSHPeer::maximumCalendarSize;
    static constexpr qsizetype maximumImageSize = 16 << 20;

    // An empty id: the id made from the stored defaults.
    explicit WABRDVPeer(const QString &uniqueId = QString(), QObject *parent = nullptr);
    ~WABRDVPeer() override;

    void stopPeer() override;

    WDOPKPeerMetadataPtr makeMetadata() const override;
    std::unique_ptr<WDOPKPeerConnectionDelegate> makeConnectionDelegate(const WDOPKPeerMetadataPtr &local,
        WDOPKConnection *connection) const override;
    WDOPKMessageSchema peerProtocol() const override;

    // The ids of the contacts of the last snapshot sent.
    QSet<QString> sharedContactIds() const;
    void setSharedContactIds(const QSet<QString> &ids);
    void removeSharedContactId(const QString &id);

    // Asks the owner for its shared address book.
    void askPeerWithPeerMetadataForRemoteAddressBook(const WDOPKPeerMetadataPtr &owner);
    // Asks the owner for the picture of one of its contacts.
    void askPeerWithPeerMetadataForContactImage(const WDOPKPeerMetadataPtr &owner, const QString &contactUniqueId);

    // Sends a contact change set to its owner (see WABSHPeer).
    bool modifyPeerWithPeerMetadatas(const WDOPKPeerMetadataPtr &owner, const WABRDVModification &modification);
    bool publishLocalModification(const WABRDVModification &modification);

    // The archives of an answer, made off the main thread (also used by the
    // benchmark): the snapshot and the categories.
    static std::pair<QByteArray, QByteArray> archiveAnswer(const WCKRemoteAddressBook *addressBook,
        const WABRDVCategoryController::Dictionary &categories);

protected:
    void handleRemoteCall(const WDOPKMessage &call, WDOPKConnection *connection) override;
    // The persons and groups of a change set are decoded on the change-set
    // thread, then the decoded set goes to the delegate.
    void deliverModification(const WDOPKPeerMetadataPtr &sender, const WABSHRecordModification &modification) override;

private:
    WABRDVPeerDelegate *contactDelegate() const;
    void receivedAddressBookRequest(WDOPKConnection *connection);
    void receivedAddressBookAnswer(const WDOPKMessage &call, WDOPKConnection *connection);
    void receivedImageRequest(const WDOPKMessage &call, WDOPKConnection *connection);
    void receivedImageAnswer(const WDOPKMessage &call, WDOPKConnection *connection);

    // Snapshots are archived and decoded here, below the threads of the
    // connections and of the interface; a stop waits for them.
    QThreadPool m_workers;
    // Change sets are decoded one at a time, so that they reach the
    // delegate in the order they came.
    QThreadPool m_modificationDecoder;
    mutable QMutex m_idsMutex;
    QSet<QString> m_sharedContactIds;
};
