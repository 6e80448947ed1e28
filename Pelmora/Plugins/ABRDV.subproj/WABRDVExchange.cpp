#include "WABRDVExchange.h"

#include "WABRDVDefaults.h"
#include "WABRDVPeer.h"

#include "WCKAddressBook.h"
#include "WCKGlobals.h"
#include "WCKRemoteAddressBook.h"
#include "WABRDVLog.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/addressbook/ABMultiValue.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"

#include <QSet>

using namespace platform;

namespace {

using platform::defaults;

bool isPersonId(const QString &id)
{
    return id.contains(QLatin1String(":ABPerson"));
}

bool isPlainGroupId(const QString &id)
{
    return id.contains(QLatin1String(":ABGroup"));
}

QStringList idsOf(const QVariant &value)
{
    QStringList ids;
    for (const QVariant &id : value.toList())
        ids.append(id.toString());
    return ids;
}

QString groupName(const WCKRecord &group)
{
    const QString name = group.valueForProperty(kABGroupNameProperty).toString();
    return name.isEmpty() ? QStringLiteral("No Name") : name;
}

// A group takes the name (or "No Name") and the dates of the one a change
// set carries; its members, subgroups and categories are left to the caller.
void takeNameAndDates(WCKRecord &group, const WCKRecord &from)
{
    group.setValueForProperty(groupName(from), kABGroupNameProperty);
    for (const QString &property : {kABCreationDateProperty, kABModificationDateProperty}) {
        const QVariant date = from.valueForProperty(property);
        if (date.isValid())
            group.setValueForProperty(date, property);
    }
}

} // namespace

WABRDVExchange::WABRDVExchange(WABRDVPeer *peer)
    : m_peer(peer)
{
}

int WABRDVExchange::shareScope()
{
    return int(defaults().integerForKey(WABRDVDefaults::sharing.shareAllIndex));
}

QList<WCKGroupPtr> WABRDVExchange::chosenGroups() const
{
    WCKAddressBook *store = m_sources.addressBook ? m_sources.addressBook() : nullptr;
    if (!store || !m_sources.sharedGroupIds)
        return {};
    QList<WCKGroupPtr> groups;
    for (const QString &id : m_sources.sharedGroupIds()) {
        auto group = std::dynamic_pointer_cast<WCKGroup>(store->recordForUniqueId(id));
        if (group && !group->isSmartGroup())
            groups.append(group);
    }
    return groups;
}

bool WABRDVExchange::isChosenGroup(const QString &uniqueId) const
{
    return m_sources.sharedGroupIds && m_sources.sharedGroupIds().contains(uniqueId);
}

std::shared_ptr<WCKRemoteAddressBook> WABRDVExchange::sharedSnapshot() const
{
    WCKAddressBook *store = m_sources.addressBook ? m_sources.addressBook() : nullptr;
    if (!store)
        return nullptr;
    switch (shareScope()) {
    case 0:
        return store->remoteCopy();
    case 1: {
        const QList<WCKGroupPtr> groups = chosenGroups();
        if (groups.isEmpty()) {
            rdvLog(QStringLiteral("archiveRemoteAddressBookForPeersWithMetadatas: You are sharing 0 groups! it would be better to stop sharing..."));
            return nullptr;
        }
        return store->remoteCopyWithGroups(groups);
    }
    default:
        return nullptr;
    }
}

bool WABRDVExchange::isPersonShared(const WCKPerson &person) const
{
    switch (shareScope()) {
    case 0:
        return true;
    case 1:
        for (const WCKRecordPtr &group : person.parentGroups())
            if (group && isChosenGroup(group->uniqueId()))
                return true;
        return false;
    default:
        return false;
    }
}

QByteArray WABRDVExchange::imageDataForContact(const QString &uniqueId) const
{
    WCKAddressBook *store = m_sources.addressBook ? m_sources.addressBook() : nullptr;
    const auto person = store && isPersonId(uniqueId) ? std::dynamic_pointer_cast<WCKPerson>(store->recordForUniqueId(uniqueId)) : nullptr;
    if (!person || !isPersonShared(*person)) {
        rdvLog(QStringLiteral("a picture was asked for a contact that is not shared (%1); none is sent").arg(uniqueId));
        return {};
    }
    return person->imageData();
}

WABRDVExchange::LocalChange WABRDVExchange::localStoreDidChange(const QVariantMap &userInfo, WABRDVModification *sent)
{
    if (!(m_peer->sharingStatus() & WABSHSharingStatus::sharing) || !m_peer->isStarted()) {
        m_appliedModificationIds.clear();
        return LocalChange::NotSharing;
    }
    if (!userInfo.contains(kABInsertedRecords) && !userInfo.contains(kABUpdatedRecords) && !userInfo.contains(kABDeletedRecords)) {
        rdvLog(QStringLiteral("_ABDatabaseChanged: Full AddressBook Database restore detected we do not manage it, so we stop sharing to avoid any conflict!"));
        return LocalChange::Restored;
    }
    WCKAddressBook *store = m_sources.addressBook ? m_sources.addressBook() : nullptr;
    if (!store)
        return LocalChange::NotSharing;
    const int scope = shareScope();
    const QSet<QString> alreadyShared = m_peer->sharedContactIds();
    QSet<QString> newlyShared, published;
    QList<WCKRemotePersonPtr> insertedPersons, modifiedPersons;
    QList<WCKRemoteGroupPtr> insertedGroups, modifiedGroups;
    QStringList deletedPersons, deletedGroups;

    const auto take = [&](const QStringList &ids, bool inserted) {
        for (const QString &id : ids) {
            const WCKRecordPtr record = store->recordForUniqueId(id);
            if (!record)
                continue;
            if (isPersonId(id)) {
                const auto person = std::dynamic_pointer_cast<WCKPerson>(record);
                if (!person)
                    continue;
                if (isPersonShared(*person)) {
                    (inserted ? insertedPersons : modifiedPersons).append(person->remoteCopy());
                    published.insert(id);
                } else if (alreadyShared.contains(id)) {
                    // Out of the chosen groups now: gone for peers.
                    deletedPersons.append(id);
                    m_peer->removeSharedContactId(id);
                }
            } else if (isPlainGroupId(id)) {
                const auto group = std::dynamic_pointer_cast<WCKGroup>(record);
                if (!group)
                    continue;
                // Members of any saved group that peers do not have yet (those
                // outside the share stay out below).
                for (const WCKPersonPtr &member : group->members())
                    if (!alreadyShared.contains(member->uniqueId()))
                        newlyShared.insert(member->uniqueId());
                if (scope == 0 || (scope == 1 && isChosenGroup(id)))
                    (inserted ? insertedGroups : modifiedGroups).append(inserted ? group->remoteCopy() : group->deepRemoteCopy());
            }
        }
    };
    if (scope == 0 || scope == 1) {
        take(idsOf(userInfo.value(kABInsertedRecords)), true);
        take(idsOf(userInfo.value(kABUpdatedRecords)), false);
    }
    for (const QString &id : idsOf(userInfo.value(kABDeletedRecords))) {
        if (isPersonId(id)) {
            deletedPersons.append(id);
            m_peer->removeSharedContactId(id);
        } else if (id.contains(QLatin1String("Group"))) {
            deletedGroups.append(id);
        }
    }
    QSet<QString> nowShared = m_peer->sharedContactIds();
    for (const QString &id : std::as_const(newlyShared)) {
        if (published.contains(id) || !isPersonId(id))
            continue;
        const auto person = std::dynamic_pointer_cast<WCKPerson>(store->recordForUniqueId(id));
        if (person && isPersonShared(*person)) {
            insertedPersons.append(person->remoteCopy());
            published.insert(id);
        }
    }
    nowShared.unite(published);
    m_peer->setSharedContactIds(nowShared);

    WABRDVModification modification(WABRDVModification().uniqueId(), m_peer->uniqueId());
    modification.setInsertedPersons(insertedPersons);
    modification.setInsertedGroups(insertedGroups);
    modification.setModifiedPersons(modifiedPersons);
    modification.setModifiedGroups(modifiedGroups);
    modification.setDeletedIds(deletedPersons, deletedGroups);
    modification.setConfirmedModificationIds(m_appliedModificationIds);
    m_appliedModificationIds.clear();
    m_peer->publishLocalModification(modification);
    if (sent)
        *sent = modification;
    return LocalChange::Published;
}

QStringList WABRDVExchange::applyModification(const WABRDVPeerMetadataPtr &sender, const WABRDVModification &modification,
                                              bool *toOwnStore)
{
    if (toOwnStore)
        *toOwnStore = false;
    rdvLog(QStringLiteral("peerWithPeerMetadatas:didModify: peerMetadatas:%1 modification:%2")
            .arg(sender ? sender->uniqueId() : QStringLiteral("(null)"), modification.description()));
    if (!sender)
        return {};
    if (modification.modificationDestinatorId().isEmpty()) {
        applyBroadcast(sender, modification);
        return {};
    }
    if (modification.modificationDestinatorId() != m_peer->uniqueId())
        return {};
    if (sender->authenticationLevel() < 2 || !defaults().boolForKey(WABRDVDefaults::sharing.allowEditing))
        return {};
    m_appliedModificationIds.append(modification.uniqueId());
    const QStringList refused = applyToOwnStore(modification);
    if (toOwnStore)
        *toOwnStore = true;
    // A change set that changed nothing still gets its answer.
    if (!m_appliedModificationIds.isEmpty())
        publishAnswers();
    return refused;
}

void WABRDVExchange::publishAnswers()
{
    if (!(m_peer->sharingStatus() & WABSHSharingStatus::sharing) || !m_peer->isStarted())
        return;
    WABRDVModification answer(WABRDVModification().uniqueId(), m_peer->uniqueId());
    answer.setConfirmedModificationIds(m_appliedModificationIds);
    m_appliedModificationIds.clear();
    m_peer->publishLocalModification(answer);
}

void WABRDVExchange::applyBroadcast(const WABRDVPeerMetadataPtr &sender, const WABRDVModification &modification)
{
    const std::shared_ptr<WCKRemoteAddressBook> snapshot = sender->remoteAddressBook();
    if (!snapshot)
        return;
    for (const WCKRemotePersonPtr &person : modification.insertedPersons()) {
        if (const WCKRecordPtr old = snapshot->recordForUniqueId(person->uniqueId()))
            snapshot->removeRecord(old);
        snapshot->addRecord(person);
    }
    for (const WCKRemoteGroupPtr &group : modification.insertedGroups()) {
        if (!snapshot->recordForUniqueId(group->uniqueId()))
            snapshot->addRecord(group);
    }
    for (const WCKRemotePersonPtr &person : modification.modifiedPersons()) {
        if (auto found = std::dynamic_pointer_cast<WCKRemotePerson>(snapshot->recordForUniqueId(person->uniqueId())))
            found->replaceWithWCKPerson(*person);
    }
    for (const WCKRemoteGroupPtr &group : modification.modifiedGroups()) {
        auto found = std::dynamic_pointer_cast<WCKRemoteGroup>(snapshot->recordForUniqueId(group->uniqueId()));
        if (!found)
            continue;
        // The owner's name and dates; the categories this side gave the group stay.
        takeNameAndDates(*found, *group);
        const QSet<QString> members = group->memberUids();
        for (const WCKPersonPtr &member : found->members())
            if (!members.contains(member->uniqueId()))
                found->removeMember(*member);
        for (const QString &id : members)
            if (auto person = std::dynamic_pointer_cast<WCKPerson>(snapshot->recordForUniqueId(id)))
                found->addMember(*person);
        // Subgroups move: each one the group has now, or had here, first
        // leaves wherever it stands in the snapshot (one the owner took out
        // goes back to the top level), then the owner's come under the group.
        const QList<WCKRemoteGroupPtr> roots = snapshot->rootGroupNodes();
        for (const WCKRemoteGroupPtr &sub : group->subgroups() + found->subgroups()) {
            for (const WCKRemoteGroupPtr &root : roots) {
                if (const WCKRemoteGroupPtr node = root->recursiveFindNodeEqualToNode(*sub)) {
                    for (const WCKRemoteGroupPtr &parent : node->parentGroups())
                        parent->removeSubgroup(node);
                    break;
                }
            }
        }
        for (const WCKRemoteGroupPtr &sub : group->subgroups())
            if (auto subFound = std::dynamic_pointer_cast<WCKRemoteGroup>(snapshot->recordForUniqueId(sub->uniqueId())))
                found->addSubgroup(subFound);
    }
    snapshot->removeRecordForUniqueIds(modification.deletedPersonIds());
    snapshot->removeRecordForUniqueIds(modification.deletedGroupIds());
}

QStringList WABRDVExchange::applyToOwnStore(const WABRDVModification &modification)
{
    WCKAddressBook *store = m_sources.addressBook ? m_sources.addressBook() : nullptr;
    if (!store)
        return {};
    const int scope = shareScope();
    QStringList refused;
    const auto refuse = [&](const QString &id, const char *what) {
        rdvLog(QStringLiteral("peerWithPeerMetadatas:didModify: %1(%2) is not shared; refused").arg(QLatin1String(what), id));
        refused.append(id);
    };
    // A new contact is inside the share when the whole book is shared, or
    // when the change set puts it into a chosen group.
    QSet<QString> joiningChosen;
    for (const WCKRemoteGroupPtr &group : modification.modifiedGroups())
        if (isChosenGroup(group->uniqueId()))
            joiningChosen.unite(group->memberUids());
    // The store gives new contacts ids of its own; the groups they join name the sender's.
    QHash<QString, QString> newIds;
    for (const WCKRemotePersonPtr &person : modification.insertedPersons()) {
        if (store->recordForUniqueId(person->uniqueId())) {
            refuse(person->uniqueId(), "an inserted contact that exists");
            continue;
        }
        if (scope != 0 && !(scope == 1 && joiningChosen.contains(person->uniqueId()))) {
            refuse(person->uniqueId(), "a contact outside the chosen groups");
            continue;
        }
        // Added first, then given the values: the store keeps what is set on its own record.
        const WCKPersonPtr made = WCKPerson::create();
        const auto stored = store->addRecord(made) ? std::dynamic_pointer_cast<WCKPerson>(store->recordForUniqueId(made->uniqueId())) : nullptr;
        if (stored) {
            stored->replaceWithWCKPerson(*person);
            newIds.insert(person->uniqueId(), stored->uniqueId());
        }
    }
    if (scope == 0) {
        for (const WCKRemoteGroupPtr &group : modification.insertedGroups()) {
            if (store->recordForUniqueId(group->uniqueId()))
                continue;
            auto made = std::make_shared<WCKGroup>();
            if (!store->addRecord(made))
                continue;
            if (const WCKRecordPtr stored = store->recordForUniqueId(made->uniqueId()))
                takeNameAndDates(*stored, *group);
        }
    } else {
        for (const WCKRemoteGroupPtr &group : modification.insertedGroups())
            refuse(group->uniqueId(), "a new group");
    }
    for (const WCKRemotePersonPtr &person : modification.modifiedPersons()) {
        const auto found = std::dynamic_pointer_cast<WCKPerson>(store->recordForUniqueId(person->uniqueId()));
        if (!found) {
            rdvLog(QStringLiteral("the modification contains a modified contact(%1) that does not exist in the local addressbook!").arg(person->uniqueId()));
            refused.append(person->uniqueId());
        } else if (!isPersonShared(*found)) {
            refuse(person->uniqueId(), "a modified contact");
        } else {
            found->replaceWithWCKPerson(*person);
        }
    }
    for (const WCKRemoteGroupPtr &group : modification.modifiedGroups()) {
        const auto found = std::dynamic_pointer_cast<WCKGroup>(store->recordForUniqueId(group->uniqueId()));
        if (!found || found->isSmartGroup()) {
            rdvLog(QStringLiteral("the modification contains a modified group(%1) that does not exist in the local addressbook!").arg(group->uniqueId()));
            refused.append(group->uniqueId());
            continue;
        }
        if (!(scope == 0 || (scope == 1 && isChosenGroup(group->uniqueId())))) {
            refuse(group->uniqueId(), "a modified group");
            continue;
        }
        takeNameAndDates(*found, *group);
        QList<WCKPersonPtr> members;
        for (const QString &id : group->memberUids())
            if (auto person = std::dynamic_pointer_cast<WCKPerson>(store->recordForUniqueId(newIds.value(id, id))))
                members.append(person);
        found->removeAllMembers();
        found->addMembers(members);
    }
    QObject *trash = platform::ClassRegistry::sharedInstance(QStringLiteral("WABTrashController"));
    bool removed = false;
    for (const QString &id : modification.deletedPersonIds()) {
        const auto found = std::dynamic_pointer_cast<WCKPerson>(store->recordForUniqueId(id));
        if (!found) {
            rdvLog(QStringLiteral("the modification contains a deleted contact(%1) that does not exist in the local addressbook!").arg(id));
            continue;
        }
        if (!isPersonShared(*found)) {
            refuse(id, "a deleted contact");
            continue;
        }
        // The trash keeps a copy of the contact before the record goes.
        if (trash)
            QMetaObject::invokeMethod(trash, "trashContact", Qt::DirectConnection, Q_ARG(WCKPersonPtr, found));
        store->removeRecord(found);
        removed = true;
        // Its card, if open here, closes without asking: the contact is gone.
        if (m_sources.closeContactWindow)
            m_sources.closeContactWindow(found);
    }
    if (trash && removed)
        QMetaObject::invokeMethod(trash, "saveToDisk", Qt::DirectConnection);
    for (const QString &id : modification.deletedGroupIds()) {
        const WCKRecordPtr found = store->recordForUniqueId(id);
        if (!found) {
            rdvLog(QStringLiteral("the modification contains a deleted group(%1) that does not exist in the local addressbook!").arg(id));
            continue;
        }
        if (!(scope == 0 || (scope == 1 && isChosenGroup(id)))) {
            refuse(id, "a deleted group");
            continue;
        }
        store->removeRecord(found);
    }
    // The save broadcasts the change (our observer), naming this change set.
    QString error;
    if (!store->saveAndReturnError(&error))
        rdvLog(QStringLiteral("peerWithPeerMetadatas:didModify: error during save: %1").arg(error));
    return refused;
}

WABRDVModification WABRDVExchange::modificationForEditedContact(const WCKRemotePerson &edited, const WCKRemoteGroupPtr &joinedGroup) const
{
    WABRDVModification modification(WABRDVModification().uniqueId(), m_peer->uniqueId());
    WCKRemotePersonPtr copy = edited.copy();
    const std::shared_ptr<WCKRemoteAddressBook> snapshot = edited.attachedRemoteAB();
    if (snapshot && snapshot->recordForUniqueId(edited.uniqueId())) {
        // Empty lists do not travel.
        for (const QString &property : {kABEmailProperty, kABOtherDatesProperty, kABRelatedNamesProperty, kABPhoneProperty,
                 kABAddressProperty, kABURLsProperty, kABAIMInstantProperty, kABMSNInstantProperty, kABICQInstantProperty,
                 kABYahooInstantProperty, kABJabberInstantProperty, kWCKIMSkypeProperty, kWCKCustomFieldProperty, kWCKLabelProperty}) {
            const QVariant value = copy->valueForProperty(property);
            const std::optional<ABMultiValue> list = ABMultiValue::fromVariant(value);
            if ((list && list->isEmpty()) || (!list && value.isValid() && value.canConvert<QVariantList>() && value.toList().isEmpty()))
                copy->removeValueForProperty(property);
        }
        modification.setModifiedPersons({copy});
    } else {
        modification.setInsertedPersons({copy});
        if (joinedGroup) {
            WCKRemoteGroupPtr group = joinedGroup->deepRemoteCopy();
            group->parentToMemberUID(copy->uniqueId());
            modification.setModifiedGroups({group});
        }
    }
    return modification;
}
