#pragma once

#include "WABRDVModification.h"
#include "WABRDVPeerMetadata.h"

#include "WABRDVCategoryController.h"

#include "WCKGroup.h"

#include <QHash>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class WABRDVPeer;
class WCKAddressBook;
class WCKPerson;
class WCKRemoteAddressBook;

// The exchange of shared contacts between running copies: the snapshot of
// the share, the pictures of shared contacts, the change sets our saves
// make, and the application of the change sets peers send — a broadcast to
// the sender's snapshot, a change set sent to us to our own store, inside
// the share only.
//
// Everything runs on the main thread; the network work goes through the peer.
class WABRDVExchange
{
public:
    // What the application provides; a part left empty does nothing.
    struct Sources
    {
        // The application's contact store (the owner's store).
        std::function<WCKAddressBook *()> addressBook;
        // The categories of contacts and groups, as they go to peers.
        std::function<WABRDVCategoryController::Dictionary()> sharedCategories;
        // The unique ids of the groups chosen for sharing.
        std::function<QStringList()> sharedGroupIds;
        // Closes, without asking, the card of one of our contacts a peer deleted.
        std::function<void(const std::shared_ptr<WCKPerson> &)> closeContactWindow;
    };

    // How a save of our store was taken.
    enum class LocalChange { Published, NotSharing, Restored };

    explicit WABRDVExchange(WABRDVPeer *peer);

    Sources &sources() { return m_sources; }

    // 0: the whole book; 1: the chosen groups; anything else: nothing.
    static int shareScope();
    // The snapshot a peer is answered with; none when nothing is shared.
    std::shared_ptr<WCKRemoteAddressBook> sharedSnapshot() const;
    // Whether one of our contacts goes to peers under the current scope.
    bool isPersonShared(const WCKPerson &person) const;
    // The picture of one of our shared contacts; empty for any other id.
    QByteArray imageDataForContact(const QString &uniqueId) const;

    // Publishes what a save of our store changed (the book's id lists under
    // kABInsertedRecords, kABUpdatedRecords, kABDeletedRecords). A notice
    // with none of them (a restore) is not described: Restored, and the
    // caller stops sharing. *sent (when given) gets the change set sent.
    LocalChange localStoreDidChange(const QVariantMap &userInfo, WABRDVModification *sent = nullptr);

    // Applies a change set a peer sent: a broadcast to the sender's snapshot,
    // one addressed to us to our own store (when we allow editing, and only
    // inside the share). Answers the ids it refused; *toOwnStore (when
    // given) says whether our store took the change set.
    QStringList applyModification(const WABRDVPeerMetadataPtr &sender, const WABRDVModification &modification,
                                  bool *toOwnStore = nullptr);

    // The directed change set of an edited (or new) contact of the owner's
    // snapshot; a new contact joins the group given, when there is one.
    WABRDVModification modificationForEditedContact(const WCKRemotePerson &edited, const WCKRemoteGroupPtr &joinedGroup) const;

private:
    QList<WCKGroupPtr> chosenGroups() const;
    bool isChosenGroup(const QString &uniqueId) const;
    void applyBroadcast(const WABRDVPeerMetadataPtr &sender, const WABRDVModification &modification);
    QStringList applyToOwnStore(const WABRDVModification &modification);
    void publishAnswers();

    WABRDVPeer *m_peer;
    Sources m_sources;
    // Change sets applied to our store since the last broadcast; the next
    // broadcast names them so that their senders let go of them.
    QStringList m_appliedModificationIds;
};
