// Two copies over loopback: the snapshot of the chosen group, pictures on
// demand, change sets both ways and what the owner refuses.

#include "ContactSharingFixture.h"
#include "FakeContactTrash.h"

#include "WABContactKeynote.h"
#include "WABContactSharingWindowController.h"
#include "WABRDVCategoryController.h"

#include "WCKGlobals.h"

#include "platform/addressbook/ABMultiValue.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/NotificationCenter.h"

#include <QScopeGuard>
#include <QSignalSpy>
#include <QTimeZone>

TEST_F(ContactSharingFixture, TheSnapshotHoldsTheChosenGroupItsMembersAndTheCategories)
{
    ASSERT_TRUE(connect());
    ASSERT_TRUE(loadOwnerContacts());
    const auto snapshot = clientSnapshot();
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(sortedIds(snapshot->people()), sortedIds(QList<WCKPersonPtr>{ann, ben, cid}));
    EXPECT_EQ(sortedIds(snapshot->groups()), QStringList{groupA->uniqueId()});
    // The picture did not travel: it is there, but empty.
    const WCKRemotePersonPtr remoteAnn = clientPerson(ann);
    ASSERT_TRUE(remoteAnn);
    EXPECT_FALSE(remoteAnn->imageData().isNull());
    EXPECT_TRUE(remoteAnn->imageData().isEmpty());
    EXPECT_TRUE(clientPerson(ben)->imageData().isNull());
    const auto categories = ownerAtClient()->categoryController();
    ASSERT_TRUE(categories);
    EXPECT_EQ(categories->categoryForUniqueId(QStringLiteral("c1"))->storedName(), QStringLiteral("Friends"));
    EXPECT_EQ(categories->categories().first()->uniqueId(), QStringLiteral("0"));
    EXPECT_EQ(owner->peer()->sharedContactIds(), (QSet<QString>{ann->uniqueId(), ben->uniqueId(), cid->uniqueId()}));
    EXPECT_FALSE(ownerAtClient()->pluginNode()->nodeData().toMap().value(QStringLiteral("ProgressIndicator")).toBool());
}

TEST_F(ContactSharingFixture, APictureComesOnSingleSelectionAndNeverForAnUnsharedContact)
{
    ASSERT_TRUE(connect());
    ASSERT_TRUE(loadOwnerContacts());
    const WCKRemotePersonPtr remoteAnn = clientPerson(ann);
    ASSERT_TRUE(remoteAnn);
    EXPECT_FALSE(client->controller->contactSelectionDidChange({remoteAnn, clientPerson(ben)})) << "two selected: nothing asked";
    EXPECT_FALSE(client->controller->contactSelectionDidChange({clientPerson(ben)})) << "no picture: nothing asked";
    QSignalSpy arrived(client->controller.get(), &WABRDVController::contactImageArrived);
    ASSERT_TRUE(client->controller->contactSelectionDidChange({remoteAnn}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !arrived.isEmpty(); }, kSharingWaitMs));
    EXPECT_EQ(remoteAnn->imageData(), picture('a'));

    // The owner answers by id alone: Dan's picture stays home.
    EXPECT_TRUE(owner->controller->exchange().imageDataForContact(dan->uniqueId()).isEmpty());
    EXPECT_EQ(owner->controller->exchange().imageDataForContact(ann->uniqueId()), picture('a'));
    EXPECT_TRUE(owner->controller->exchange().imageDataForContact(QStringLiteral("no such id")).isEmpty());
}

// A picture is asked for only while it has not come: once it is there, or
// once the owner answered that there is none, selecting the contact asks
// nothing more.
TEST_F(ContactSharingFixture, APictureIsAskedOnlyUntilItsAnswerCame)
{
    ASSERT_TRUE(connect());
    ASSERT_TRUE(loadOwnerContacts());
    const WCKRemotePersonPtr remoteAnn = clientPerson(ann);
    ASSERT_TRUE(remoteAnn);
    QSignalSpy arrived(client->controller.get(), &WABRDVController::contactImageArrived);
    ASSERT_TRUE(client->controller->contactSelectionDidChange({remoteAnn}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !arrived.isEmpty(); }, kSharingWaitMs));
    EXPECT_FALSE(client->controller->contactSelectionDidChange({remoteAnn})) << "the picture is there";

    // The owner took Cid's picture away after the snapshot: the answer is none.
    const WCKRemotePersonPtr remoteCid = clientPerson(cid);
    ASSERT_TRUE(remoteCid);
    remoteCid->setRawImageData(QByteArray(""));
    ASSERT_TRUE(remoteCid->imageData().isEmpty() && !remoteCid->imageData().isNull());
    ASSERT_TRUE(client->controller->contactSelectionDidChange({remoteCid}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return arrived.size() == 2; }, kSharingWaitMs));
    EXPECT_TRUE(remoteCid->imageData().isNull());
    EXPECT_FALSE(client->controller->contactSelectionDidChange({remoteCid})) << "none stays none";
}

TEST_F(ContactSharingFixture, OnlyContactsThatJoinAChosenGroupArePublished)
{
    ASSERT_TRUE(connect());
    ASSERT_TRUE(loadOwnerContacts());
    QSignalSpy changed(client->controller.get(), &WABRDVController::remoteAddressBookChanged);

    // A new contact in group B: the broadcast carries nothing of it.
    const WCKPersonPtr fay = addPerson(QStringLiteral("Fay"), QStringLiteral("Fox"));
    ASSERT_TRUE(store->save());
    ASSERT_TRUE(groupB->addMember(*fay));
    ASSERT_TRUE(store->save());
    ASSERT_TRUE(QTest::qWaitFor([&] { return changed.size() >= 2; }, kSharingWaitMs));
    EXPECT_FALSE(clientPerson(fay));
    EXPECT_FALSE(clientPerson(dan)) << "a change to group B leaks its members";
    EXPECT_FALSE(owner->peer()->sharedContactIds().contains(fay->uniqueId()));

    // Joining group A publishes her.
    ASSERT_TRUE(groupA->addMember(*fay));
    ASSERT_TRUE(store->save());
    ASSERT_TRUE(QTest::qWaitFor([&] { return bool(clientPerson(fay)); }, kSharingWaitMs));
    EXPECT_TRUE(owner->peer()->sharedContactIds().contains(fay->uniqueId()));

    // A saved group that is not shared still brings its members of the
    // share that peers lack (group B holds Fay, who is in A too).
    owner->peer()->removeSharedContactId(fay->uniqueId());
    groupB->setValueForProperty(QStringLiteral("B renamed"), platform::kABGroupNameProperty);
    ASSERT_TRUE(store->save());
    EXPECT_TRUE(QTest::qWaitFor([&] { return owner->peer()->sharedContactIds().contains(fay->uniqueId()); }, kSharingWaitMs));
    EXPECT_FALSE(clientPerson(dan)) << "members outside the share stay out";
}

TEST_F(ContactSharingFixture, AnAllowedEditChangesTheOwnerAndComesBackAcknowledged)
{
    ASSERT_TRUE(connect());
    ASSERT_TRUE(loadOwnerContacts());
    const WCKRemotePersonPtr remoteBen = clientPerson(ben);
    ASSERT_TRUE(remoteBen);
    EXPECT_TRUE(client->controller->shouldEditDocument(remoteBen.get()));
    client->controller->willEditDocument(remoteBen.get());
    const WCKRemotePersonPtr edited = remoteBen->copy();
    edited->setAttachedRemoteAB(clientSnapshot());
    ASSERT_TRUE(edited->setValueForProperty(QStringLiteral("Benjamin"), kABFirstNameProperty));
    ASSERT_TRUE(client->controller->saveDocument(*edited));
    EXPECT_EQ(client->peer()->pendingModifications().size(), 1);

    ASSERT_TRUE(QTest::qWaitFor([&] { return ben->valueForProperty(kABFirstNameProperty).toString() == QLatin1String("Benjamin"); },
        kSharingWaitMs));
    // The owner's broadcast brings the change back and lets go of the edit.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return clientPerson(ben)->valueForProperty(kABFirstNameProperty).toString() == QLatin1String("Benjamin")
            && client->peer()->pendingModifications().isEmpty();
    }, kSharingWaitMs));
    EXPECT_TRUE(client->controller->editedContactIdToPeerMetadatasId().isEmpty());
}

// What a saved edit sends: an edited contact travels as modified without
// the lists it emptied, each kept list whole; a new one travels as
// inserted, with the group shown in the outline (none at the outline's
// top) as modified and holding it.
TEST_F(ContactSharingFixture, ASavedEditLeavesItsEmptyListsBehindAndANewContactBringsItsGroup)
{
    ASSERT_TRUE(connect());
    ASSERT_TRUE(loadOwnerContacts());
    const WCKRemotePersonPtr remoteBen = clientPerson(ben);
    ASSERT_TRUE(remoteBen);
    const QStringList lists{kABEmailProperty, kABOtherDatesProperty, kABRelatedNamesProperty, kABPhoneProperty,
        kABAddressProperty, kABURLsProperty, kABAIMInstantProperty, kABMSNInstantProperty, kABICQInstantProperty,
        kABYahooInstantProperty, kABJabberInstantProperty, kWCKIMSkypeProperty, kWCKCustomFieldProperty, kWCKLabelProperty};
    WABRDVExchange &exchange = client->controller->exchange();
    // Each list in turn keeps one entry while all the others are empty.
    for (const QString &kept : lists) {
        SCOPED_TRACE(kept.toStdString());
        const WCKRemotePersonPtr edited = remoteBen->copy();
        edited->setAttachedRemoteAB(clientSnapshot());
        for (const QString &property : lists) {
            ABMutableMultiValue list;
            if (property == kept) {
                const QVariant entry = property == kABOtherDatesProperty ? QVariant(QDateTime(QDate(2001, 2, 3), QTime(12, 0), QTimeZone::utc()))
                    : property == kABAddressProperty ? QVariant(QVariantMap{{kABAddressCityKey, QStringLiteral("Kept")}})
                                                     : QVariant(QStringLiteral("kept"));
                ASSERT_FALSE(list.addValue(entry, QStringLiteral("_$!<Work>!$_")).isEmpty());
            }
            ASSERT_TRUE(edited->setValueForProperty(list.toVariant(), property));
        }
        const WABRDVModification sent = exchange.modificationForEditedContact(*edited, nullptr);
        ASSERT_EQ(sent.modifiedPersons().size(), 1);
        EXPECT_TRUE(sent.insertedPersons().isEmpty());
        EXPECT_TRUE(sent.modifiedGroups().isEmpty());
        const WCKRemotePersonPtr travelling = sent.modifiedPersons().first();
        for (const QString &property : lists) {
            const std::optional<ABMultiValue> value = ABMultiValue::fromVariant(travelling->valueForProperty(property));
            if (property == kept) {
                ASSERT_TRUE(value.has_value());
                EXPECT_EQ(value->count(), 1);
            } else {
                EXPECT_FALSE(travelling->valueForProperty(property).isValid()) << property.toStdString() << " travelled empty";
            }
        }
        // The edited copy itself, still shown by its card, keeps its lists.
        EXPECT_TRUE(edited->valueForProperty(kABAddressProperty).isValid());
    }

    const auto remoteA = std::dynamic_pointer_cast<WCKRemoteGroup>(clientSnapshot()->recordForUniqueId(groupA->uniqueId()));
    ASSERT_TRUE(remoteA);
    const WCKRemotePersonPtr newcomer = WCKRemotePerson::create();
    newcomer->setAttachedRemoteAB(clientSnapshot());
    struct Case
    {
        const char *outline;
        WCKRemoteGroupPtr shown;
    };
    for (const Case &c : {Case{"the top", nullptr}, Case{"group A", remoteA}}) {
        SCOPED_TRACE(c.outline);
        const WABRDVModification sent = exchange.modificationForEditedContact(*newcomer, c.shown);
        EXPECT_TRUE(sent.modifiedPersons().isEmpty());
        ASSERT_EQ(sent.insertedPersons().size(), 1);
        EXPECT_EQ(sent.insertedPersons().first()->uniqueId(), newcomer->uniqueId());
        if (!c.shown) {
            EXPECT_TRUE(sent.modifiedGroups().isEmpty());
            continue;
        }
        ASSERT_EQ(sent.modifiedGroups().size(), 1);
        const WCKRemoteGroupPtr group = sent.modifiedGroups().first();
        EXPECT_EQ(group->uniqueId(), groupA->uniqueId());
        EXPECT_EQ(group->memberUids(), (QSet<QString>{ann->uniqueId(), ben->uniqueId(), cid->uniqueId(), newcomer->uniqueId()}));
        EXPECT_FALSE(remoteA->memberUids().contains(newcomer->uniqueId())) << "the shown group waits for the owner";
    }
}

TEST_F(ContactSharingFixture, TheOwnersBroadcastReachesAClientWhosePasswordItCannotProve)
{
    // The client asks a password of its own peers, which the owner does not
    // know: the owner's calls reach it unauthenticated.
    client->controller->startSharingBrowser();
    // Its peer starts as its first connection would start it, early enough
    // to take the password before the owner connects.
    client->peer()->startPeer();
    ASSERT_TRUE(client->peer()->isStarted());
    rdvMetadata(client->peer()->peerMetadata())->setPassword(QStringLiteral("the client's own"));
    ASSERT_TRUE(connect());
    ASSERT_TRUE(loadOwnerContacts());
    ASSERT_LT(ownerAtClient()->authenticationLevel(), 2);
    ASSERT_TRUE(clientPerson(ben));

    ASSERT_TRUE(ben->setValueForProperty(QStringLiteral("Benedict"), kABFirstNameProperty));
    ASSERT_TRUE(store->save());
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return clientPerson(ben)->valueForProperty(kABFirstNameProperty).toString() == QLatin1String("Benedict");
    }, kSharingWaitMs));

    // A change set addressed to the client by a sender that did not prove
    // its password is not applied there.
    WABRDVModification directed(WABRDVModification().uniqueId(), owner->id());
    directed.setModificationDestinatorId(client->id());
    directed.setDeletedIds({ann->uniqueId()}, {});
    client->controller->exchange().applyModification(ownerAtClient(), directed);
    EXPECT_TRUE(store->recordForUniqueId(ann->uniqueId()));
}

TEST_F(ContactSharingFixture, ANewContactSentIntoTheSharedGroupIsAddedThere)
{
    ASSERT_TRUE(connect());
    ASSERT_TRUE(loadOwnerContacts());
    const auto remoteA = std::dynamic_pointer_cast<WCKRemoteGroup>(clientSnapshot()->recordForUniqueId(groupA->uniqueId()));
    ASSERT_TRUE(remoteA);
    // A contact made in the owner's shown book, in its group A.
    const WCKRemotePersonPtr newcomer = WCKRemotePerson::create();
    ASSERT_TRUE(newcomer->setValueForProperty(QStringLiteral("Gus"), kABFirstNameProperty));
    newcomer->setAttachedRemoteAB(clientSnapshot());
    client->controller->willEditDocument(newcomer.get());
    ASSERT_TRUE(client->controller->saveDocument(*newcomer, remoteA));
    const auto gus = [&] {
        for (const WCKPersonPtr &person : groupA->members())
            if (person->valueForProperty(kABFirstNameProperty).toString() == QLatin1String("Gus"))
                return person;
        return WCKPersonPtr();
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return bool(gus()); }, kSharingWaitMs));
    EXPECT_EQ(groupA->members().size(), 4) << "A keeps its members";
    // Published back: the client's copy of the book shows the new contact.
    EXPECT_TRUE(QTest::qWaitFor([&] { return bool(clientPerson(gus())); }, kSharingWaitMs));
}

// A group a peer's edit changes takes the name and the creation date the
// change set carries, as well as its members.
TEST_F(ContactSharingFixture, AnEditedSharedGroupTakesItsNameAndCreationDateAtTheOwner)
{
    ASSERT_TRUE(connect());
    ASSERT_TRUE(loadOwnerContacts());
    const QDateTime created(QDate(2019, 5, 6), QTime(7, 8, 9), QTimeZone::utc());
    ASSERT_NE(groupA->valueForProperty(kABCreationDateProperty).toDateTime(), created);
    WABRDVModification change(WABRDVModification().uniqueId(), client->id());
    const WCKRemoteGroupPtr renamed = groupA->deepRemoteCopy();
    renamed->setValueForProperty(QStringLiteral("Partners"), kABGroupNameProperty);
    renamed->setValueForProperty(created, kABCreationDateProperty);
    change.setModifiedGroups({renamed});
    ASSERT_TRUE(client->peer()->modifyPeerWithPeerMetadatas(ownerAtClient(), change));

    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return groupA->valueForProperty(kABGroupNameProperty).toString() == QLatin1String("Partners"); },
        kSharingWaitMs));
    EXPECT_EQ(groupA->valueForProperty(kABCreationDateProperty).toDateTime(), created);
    EXPECT_EQ(groupA->members().size(), 3) << "the members it carries";
}

TEST_F(ContactSharingFixture, EditsOutsideTheShareAreRefusedAndStillAcknowledged)
{
    ASSERT_TRUE(connect());
    ASSERT_TRUE(loadOwnerContacts());
    QSignalSpy refused(owner->controller.get(), &WABRDVController::modificationRefused);

    // A forged edit of Dan (group B), and the deletion of Eva.
    WABRDVModification forged(WABRDVModification().uniqueId(), client->id());
    WCKRemotePersonPtr fakeDan = dan->remoteCopy();
    fakeDan->setValueForProperty(QStringLiteral("Mallory"), kABFirstNameProperty);
    forged.setModifiedPersons({fakeDan});
    forged.setDeletedIds({eva->uniqueId()}, {groupB->uniqueId()});
    ASSERT_TRUE(client->peer()->modifyPeerWithPeerMetadatas(ownerAtClient(), forged));

    ASSERT_TRUE(QTest::qWaitFor([&] { return !refused.isEmpty(); }, kSharingWaitMs));
    const QStringList ids = refused.first().first().toStringList();
    EXPECT_TRUE(ids.contains(dan->uniqueId()));
    EXPECT_TRUE(ids.contains(eva->uniqueId()));
    EXPECT_TRUE(ids.contains(groupB->uniqueId()));
    EXPECT_EQ(dan->valueForProperty(kABFirstNameProperty).toString(), QStringLiteral("Dan"));
    EXPECT_TRUE(store->recordForUniqueId(eva->uniqueId()));
    EXPECT_TRUE(store->recordForUniqueId(groupB->uniqueId()));
    // Refused or not, the sender hears the change set was taken.
    EXPECT_TRUE(QTest::qWaitFor([&] { return client->peer()->pendingModifications().isEmpty(); }, kSharingWaitMs));
}

TEST_F(ContactSharingFixture, ARestoreOfTheWholeBookStopsSharing)
{
    ASSERT_TRUE(connect());
    ASSERT_TRUE(owner->controller->sharingStatus() & WABSHSharingStatus::sharing);
    // The main menu reads the status by name, as the 64-bit value kept.
    qint64 byName = 0;
    ASSERT_TRUE(QMetaObject::invokeMethod(owner->controller.get(), "sharingStatus", Qt::DirectConnection,
                                          Q_RETURN_ARG(qint64, byName)));
    EXPECT_EQ(byName, owner->controller->sharingStatus());
    // A notice with no id lists: the book was replaced as a whole.
    platform::NotificationCenter::defaultCenter().postNotification(kWCKDatabaseChangedExternallyNotification, store,
        QVariant::fromValue<QObject *>(store), QVariantMap());
    EXPECT_FALSE(owner->controller->sharingStatus() & WABSHSharingStatus::sharing);
}

TEST_F(ContactSharingFixture, AnEmptyShareIsAskedOnceUntilTheOwnerChanges)
{
    testDefaults().removeObjectForKey(WABRDVDefaults::sharedGroupIds);
    ASSERT_TRUE(connect());
    ASSERT_TRUE(loadOwnerContacts());
    const WABRDVPeerMetadataPtr record = ownerAtClient();
    EXPECT_FALSE(record->remoteAddressBook());
    EXPECT_TRUE(record->isEmptyShare());
    // The answer still leaves the peer's categories, made from an empty list.
    ASSERT_TRUE(record->categoryController());
    ASSERT_EQ(record->categoryController()->categories().size(), 1);
    EXPECT_EQ(record->categoryController()->categories().first()->uniqueId(), QStringLiteral("0"));
    // Selecting the node again asks nobody: the node does not turn busy.
    EXPECT_EQ(client->controller->pluginNodeSelectionDidChange(client->controller->pluginContactNode()), record);
    EXPECT_FALSE(record->pluginNode()->nodeData().toMap().value(QStringLiteral("ProgressIndicator")).toBool());

    // New metadata from the owner (it allows no editing now): asked anew.
    WABRDVPeerMetadata changed;
    changed.setMetadata(*record);
    changed.setRemoteAddressBookIsEditable(!record->remoteAddressBookIsEditable());
    record->setMetadata(changed);
    EXPECT_FALSE(record->isEmptyShare());
}


namespace {

// Stands in for the contacts source list: which nodes pulse.
class FakeSourceList : public QObject
{
    Q_OBJECT
public:
    QList<WFKNodePtr> started, stopped;
    Q_INVOKABLE void startPulseAnimationForNode(const WFKNodePtr &node) { started << node; }
    Q_INVOKABLE void stopPulseAnimationForNode(const WFKNodePtr &node) { stopped << node; }
};

WCKRemoteGroupPtr remoteGroup(const QString &id, const QString &name, const QList<WCKRemoteGroupPtr> &subgroups = {})
{
    WCKRemoteGroupPtr group = WCKRemoteGroup::create();
    group->setValueForProperty(id, kABUIDProperty);
    group->setValueForProperty(name, kABGroupNameProperty);
    for (const WCKRemoteGroupPtr &sub : subgroups)
        group->addSubgroup(sub);
    return group;
}

} // namespace

// A contact the owner sends again as new replaces the record an open card
// shows, and the owner's node pulses for the change.
TEST_F(ContactSharingFixture, AContactSentAgainReachesItsOpenCardAndTheOwnersNodePulses)
{
    ASSERT_TRUE(connect());
    ASSERT_TRUE(loadOwnerContacts());
    FakeSourceList sources;
    platform::ClassRegistry::registerClass(QStringLiteral("WABContactPluginController"), [&sources] { return &sources; });
    const auto unregister = qScopeGuard([] { platform::ClassRegistry::unregisterClass(QStringLiteral("WABContactPluginController")); });
    client->controller->windowController()->openContacts({clientPerson(ann)}, false);
    WABContactKeynote *card = client->controller->windowController()->windowControllerForContact(clientPerson(ann));
    ASSERT_TRUE(card);

    WABRDVModification again(WABRDVModification().uniqueId(), owner->id());
    const WCKRemotePersonPtr renamed = ann->remoteCopy();
    renamed->setValueForProperty(QStringLiteral("Annabel"), kABFirstNameProperty);
    again.setInsertedPersons({renamed});
    ASSERT_TRUE(owner->peer()->publishLocalModification(again));
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return clientPerson(ann)->valueForProperty(kABFirstNameProperty).toString() == QLatin1String("Annabel");
    }, kSharingWaitMs));
    EXPECT_EQ(card->displayedContact(), std::static_pointer_cast<WCKPerson>(clientPerson(ann))) << "the card shows the new record";
    EXPECT_EQ(sources.started, QList<WFKNodePtr>{ownerAtClient()->pluginNode()});
    EXPECT_TRUE(QTest::qWaitFor([&] { return sources.stopped == sources.started; }, kSharingWaitMs)) << "the pulse ends";
    client->controller->windowController()->forceClosingAllWindows();
}

// Stands in for the contacts list: the node of our own contacts.
class FakeContactList : public QObject
{
    Q_OBJECT
public:
    WFKNodePtr node = std::make_shared<WFKNode>(QVariant());
    Q_INVOKABLE WFKNodePtr pluginNode() const { return node; }
};

// A peer's edit that our store takes is a change from outside: the source
// of our own contacts pulses, as for another program's change.
TEST_F(ContactSharingFixture, APeersEditOfOurContactPulsesOurContactsSource)
{
    ASSERT_TRUE(connect());
    ASSERT_TRUE(loadOwnerContacts());
    FakeSourceList sources;
    FakeContactList contacts;
    platform::ClassRegistry::registerClass(QStringLiteral("WABContactPluginController"), [&sources] { return &sources; });
    platform::ClassRegistry::registerClass(QStringLiteral("WABAddressBookController"), [&contacts] { return &contacts; });
    const auto unregister = qScopeGuard([] {
        platform::ClassRegistry::unregisterClass(QStringLiteral("WABContactPluginController"));
        platform::ClassRegistry::unregisterClass(QStringLiteral("WABAddressBookController"));
    });
    ASSERT_TRUE(sendFirstNameEdit(ben, QStringLiteral("Benjamin")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return sources.started.contains(contacts.node); }, kSharingWaitMs));
    EXPECT_EQ(ben->valueForProperty(kABFirstNameProperty).toString(), QStringLiteral("Benjamin"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return sources.stopped.contains(contacts.node); }, kSharingWaitMs)) << "the pulse ends";
}

// A subgroup the owner moves to another group, or out of every group, leaves
// its old parent.
TEST_F(ContactSharingFixture, ASubgroupTheOwnerMovesLeavesItsOldParent)
{
    ASSERT_TRUE(connect());
    ASSERT_TRUE(loadOwnerContacts());
    const auto parentOf = [&](const QString &id) {
        const auto group = std::dynamic_pointer_cast<WCKRemoteGroup>(clientSnapshot()->recordForUniqueId(id));
        const QList<WCKRemoteGroupPtr> parents = group ? group->parentGroups() : QList<WCKRemoteGroupPtr>{};
        return parents.isEmpty() ? QString() : parents.first()->uniqueId();
    };
    const auto subgroupIds = [&](const QString &id) {
        QStringList ids;
        if (const auto group = std::dynamic_pointer_cast<WCKRemoteGroup>(clientSnapshot()->recordForUniqueId(id)))
            for (const WCKRemoteGroupPtr &sub : group->subgroups())
                ids << sub->uniqueId();
        return ids;
    };
    const QString p = QStringLiteral("P:ABGroup"), q = QStringLiteral("Q:ABGroup"), s = QStringLiteral("S:ABGroup");
    const auto send = [&](const QList<WCKRemoteGroupPtr> &inserted, const QList<WCKRemoteGroupPtr> &modified) {
        WABRDVModification change(WABRDVModification().uniqueId(), owner->id());
        change.setInsertedGroups(inserted);
        change.setModifiedGroups(modified);
        return owner->peer()->publishLocalModification(change);
    };
    ASSERT_TRUE(send({remoteGroup(p, QStringLiteral("Parent")), remoteGroup(q, QStringLiteral("Other")),
                      remoteGroup(s, QStringLiteral("Sub"))}, {}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return bool(clientSnapshot()->recordForUniqueId(s)); }, kSharingWaitMs));
    ASSERT_TRUE(send({}, {remoteGroup(p, QStringLiteral("Parent"), {remoteGroup(s, QStringLiteral("Sub"))})}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return parentOf(s) == p; }, kSharingWaitMs));

    // Moved: the owner sends both groups as they are now, in either order.
    for (const bool newParentFirst : {false, true}) {
        SCOPED_TRACE(newParentFirst);
        const QString from = newParentFirst ? q : p, to = newParentFirst ? p : q;
        const WCKRemoteGroupPtr left = remoteGroup(from, QStringLiteral("Left"));
        const WCKRemoteGroupPtr joined = remoteGroup(to, QStringLiteral("Joined"), {remoteGroup(s, QStringLiteral("Sub"))});
        ASSERT_TRUE(send({}, newParentFirst ? QList<WCKRemoteGroupPtr>{joined, left} : QList<WCKRemoteGroupPtr>{left, joined}));
        EXPECT_TRUE(QTest::qWaitFor([&] { return parentOf(s) == to; }, kSharingWaitMs)) << parentOf(s).toStdString();
        EXPECT_EQ(subgroupIds(to), QStringList{s});
        EXPECT_TRUE(subgroupIds(from).isEmpty()) << subgroupIds(from).join(u',').toStdString();
    }
    // Taken out of every group: back at the top level.
    ASSERT_TRUE(send({}, {remoteGroup(p, QStringLiteral("Parent"))}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return parentOf(s).isEmpty(); }, kSharingWaitMs)) << parentOf(s).toStdString();
    EXPECT_TRUE(subgroupIds(p).isEmpty());
    EXPECT_TRUE(clientSnapshot()->rootGroupNodes().contains(
        std::dynamic_pointer_cast<WCKRemoteGroup>(clientSnapshot()->recordForUniqueId(s))));
}

// A group the owner changed takes its name and dates; the labels this side
// gave it stay.
TEST_F(ContactSharingFixture, AModifiedGroupTakesTheOwnersNameAndDatesAndKeepsItsLabels)
{
    ASSERT_TRUE(connect());
    ASSERT_TRUE(loadOwnerContacts());
    const QString id = QStringLiteral("G:ABGroup");
    const auto shown = [&] { return std::dynamic_pointer_cast<WCKRemoteGroup>(clientSnapshot()->recordForUniqueId(id)); };
    const auto send = [&](const QList<WCKRemoteGroupPtr> &inserted, const QList<WCKRemoteGroupPtr> &modified) {
        WABRDVModification change(WABRDVModification().uniqueId(), owner->id());
        change.setInsertedGroups(inserted);
        change.setModifiedGroups(modified);
        return owner->peer()->publishLocalModification(change);
    };
    ASSERT_TRUE(send({remoteGroup(id, QStringLiteral("Before"))}, {}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return bool(shown()); }, kSharingWaitMs));
    const QVariant labels = QVariantList{QStringLiteral("c1")};
    shown()->setValueForProperty(labels, kWCKLabelProperty);

    const QDateTime created(QDate(2020, 3, 4), QTime(5, 6, 7), QTimeZone::utc());
    const QDateTime changed = created.addDays(40);
    const WCKRemoteGroupPtr modified = remoteGroup(id, QStringLiteral("After"));
    modified->setValueForProperty(created, kABCreationDateProperty);
    modified->setValueForProperty(changed, kABModificationDateProperty);
    ASSERT_TRUE(send({}, {modified}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown()->valueForProperty(kABGroupNameProperty).toString() == QStringLiteral("After"); },
        kSharingWaitMs));
    EXPECT_EQ(shown()->valueForProperty(kABCreationDateProperty).toDateTime(), created);
    EXPECT_EQ(shown()->valueForProperty(kABModificationDateProperty).toDateTime(), changed);
    EXPECT_EQ(shown()->valueForProperty(kWCKLabelProperty), labels);
}

// A contact a peer deletes goes to the owner's trash, which is saved once,
// and its card at the owner closes.
TEST_F(ContactSharingFixture, AContactAPeerDeletedGoesToTheOwnersTrashAndItsCardCloses)
{
    FakeContactTrash trash;
    platform::ClassRegistry::registerClass(QStringLiteral("WABTrashController"), [&trash] { return &trash; });
    const auto forgetTrash = qScopeGuard([] { platform::ClassRegistry::unregisterClass(QStringLiteral("WABTrashController")); });
    ASSERT_TRUE(connect());
    ASSERT_TRUE(loadOwnerContacts());
    // The owner's own cards, registered as the program's.
    WABContactSharingWindowController *windows = owner->controller->windowController();
    platform::ClassRegistry::registerClass(QStringLiteral("WABContactLocalWindowController"), [windows] { return windows; });
    const auto unregister = qScopeGuard([] { platform::ClassRegistry::unregisterClass(QStringLiteral("WABContactLocalWindowController")); });
    windows->openContacts({cid}, false);
    ASSERT_TRUE(windows->windowControllerForContact(cid));

    WABRDVModification deletion(WABRDVModification().uniqueId(), client->id());
    deletion.setDeletedIds({cid->uniqueId()}, {});
    ASSERT_TRUE(client->peer()->modifyPeerWithPeerMetadatas(ownerAtClient(), deletion));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !store->recordForUniqueId(cid->uniqueId()); }, kSharingWaitMs));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !windows->windowControllerForContact(cid); }, kSharingWaitMs));
    EXPECT_EQ(trash.trashed, QStringList{cid->uniqueId()});
    EXPECT_EQ(trash.saves, 1);
}

#include "ExchangeTest.moc"

// Change sets are decoded apart from the interface, one after the other:
// one whose records cannot be read is dropped without harm to the next, and
// two quick saves of the owner reach the client in the order they were made.
TEST_F(ContactSharingFixture, ChangeSetsAreDecodedInTheirOrderAndAnUnreadableOneIsDropped)
{
    ASSERT_TRUE(connect());
    ASSERT_TRUE(loadOwnerContacts());
    WABSHRecordModification unreadable(WABRDVModification::recordKind(), QStringLiteral("unreadable"));
    unreadable.setRecordsArchive(QByteArray("not an archive"));
    ASSERT_TRUE(client->peer()->WABSHPeer::modifyPeerWithPeerMetadatas(ownerAtClient(), unreadable));

    ASSERT_TRUE(sendFirstNameEdit(ben, QStringLiteral("Benjamin")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ben->valueForProperty(kABFirstNameProperty).toString() == QLatin1String("Benjamin"); },
        kSharingWaitMs));

    for (const QString &name : {QStringLiteral("Bert"), QStringLiteral("Bruno")}) {
        ASSERT_TRUE(ben->setValueForProperty(name, kABFirstNameProperty));
        ASSERT_TRUE(store->save());
    }
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return clientPerson(ben)->valueForProperty(kABFirstNameProperty).toString() == QLatin1String("Bruno");
    }, kSharingWaitMs)) << clientPerson(ben)->valueForProperty(kABFirstNameProperty).toString().toStdString();
}

// A snapshot of the whole book keeps its nested groups, and every group,
// at any depth, starts with an empty search before it is shown.
TEST_F(ContactSharingFixture, EveryGroupOfAFreshSnapshotStartsWithAnEmptySearch)
{
    testDefaults().setInteger(0, WABRDVDefaults::sharing.shareAllIndex);
    const WCKGroupPtr inner = addGroup(QStringLiteral("A1"));
    ASSERT_TRUE(inner && store->save());
    ASSERT_TRUE(groupA->addSubgroup(*inner));
    ASSERT_TRUE(inner->addSubgroup(*groupB));
    ASSERT_TRUE(store->save());
    ASSERT_TRUE(connect());
    ASSERT_TRUE(loadOwnerContacts());
    const auto snapshot = clientSnapshot();
    ASSERT_TRUE(snapshot);
    const auto remote = [&](const WCKGroupPtr &group) {
        return std::dynamic_pointer_cast<WCKRemoteGroup>(snapshot->recordForUniqueId(group->uniqueId()));
    };
    ASSERT_TRUE(remote(groupA) && remote(inner) && remote(groupB));
    ASSERT_FALSE(remote(inner)->parentGroups().isEmpty());
    ASSERT_FALSE(remote(groupB)->parentGroups().isEmpty()) << "the third level travels as a subgroup";
    for (const WCKGroupPtr &group : {groupA, inner, groupB}) {
        SCOPED_TRACE(group->valueForProperty(kABGroupNameProperty).toString().toStdString());
        const QVariant search = remote(group)->valueForProperty(QStringLiteral("Search"));
        EXPECT_TRUE(search.isValid());
        EXPECT_EQ(search.toString(), QString());
    }
}

// A peer of the earlier protocol answers with the address book alone: the
// client shows its contacts with none of its categories, only "No Category".
TEST_F(ContactSharingFixture, AnAnswerWithoutCategoriesShowsTheContactsWithNoCategory)
{
    ASSERT_TRUE(connect());
    ASSERT_TRUE(loadOwnerContacts());
    ASSERT_EQ(ownerAtClient()->categoryController()->categoryForUniqueId(QStringLiteral("c1"))->storedName(), QStringLiteral("Friends"));

    std::shared_ptr<WCKRemoteAddressBook> snapshot = store->remoteCopyWithGroups({groupB});
    ASSERT_TRUE(snapshot);
    const QByteArray addressBook = WABRDVPeer::archiveAnswer(snapshot.get(), {}).first;
    ASSERT_FALSE(addressBook.isEmpty());
    int answers = 0;
    const auto counted = QObject::connect(client->controller.get(), &WABRDVController::remoteAddressBookLoaded,
        [&answers](const WABRDVPeerMetadataPtr &) { ++answers; });
    owner->peer()->sendRemoteCall(clientAtOwner(), WABRDVMessageTypes::respondsRemoteAddressBook,
        {{QStringLiteral("metadata"), owner->peer()->peerMetadata()->archive()}, {QStringLiteral("addressBook"), addressBook}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return answers > 0; }, kSharingWaitMs));
    QObject::disconnect(counted);

    ASSERT_TRUE(clientSnapshot());
    EXPECT_EQ(sortedIds(clientSnapshot()->people()), sortedIds(QList<WCKPersonPtr>{dan, eva}));
    const auto categories = ownerAtClient()->categoryController();
    ASSERT_TRUE(categories);
    EXPECT_EQ(categories->representedDictionary().keys(), QStringList{QStringLiteral("0")});
    ASSERT_EQ(categories->categories().size(), 1);
    EXPECT_EQ(categories->categories().first()->uniqueId(), QStringLiteral("0"));
    EXPECT_EQ(categories->categoryForUniqueId(QStringLiteral("c1")), categories->noneCategory());
}


// What one save notice of the owner's store publishes, by the ids it lists:
// deleted persons and groups (smart ones too) go by id and leave the ids
// peers hold, ids of other kinds or not in the store are passed over, a
// group outside the chosen ones brings no member outside the share, and a
// notice that lists nothing still sends an empty change set.
TEST_F(ContactSharingFixture, ASaveNoticePublishesWhatItsIdListsName)
{
    ASSERT_TRUE(connect());
    ASSERT_TRUE(loadOwnerContacts());
    const QString smartId = QStringLiteral("5EC0-smart:ABSmartGroup");
    const QString otherId = QStringLiteral("5EC0-other:ABNote");
    const QString goneId = QStringLiteral("5EC0-gone:ABPerson");
    const auto ids = [](const QStringList &list) {
        QVariantList values;
        for (const QString &id : list)
            values << id;
        return values;
    };
    struct Case
    {
        const char *what;
        QVariantMap notice;
        QStringList insertedPersons, insertedGroups, modifiedPersons, modifiedGroups, deletedPersons, deletedGroups;
    };
    const QList<Case> cases{
        {"deletions", {{kABDeletedRecords, ids({ann->uniqueId(), smartId, groupB->uniqueId(), otherId})}},
            {}, {}, {}, {}, {ann->uniqueId()}, {smartId, groupB->uniqueId()}},
        {"insertions outside the share and of other kinds",
            {{kABInsertedRecords, ids({dan->uniqueId(), groupB->uniqueId(), smartId, otherId, goneId})}},
            {}, {}, {}, {}, {}, {}},
        {"updates of a shared contact and the chosen group",
            {{kABUpdatedRecords, ids({ben->uniqueId(), groupA->uniqueId(), groupB->uniqueId(), smartId})}},
            {}, {}, {ben->uniqueId()}, {groupA->uniqueId()}, {}, {}},
        {"an empty notice", {{kABUpdatedRecords, QVariantList()}}, {}, {}, {}, {}, {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        owner->peer()->setSharedContactIds({ann->uniqueId(), ben->uniqueId(), cid->uniqueId()});
        WABRDVModification sent;
        ASSERT_EQ(owner->controller->exchange().localStoreDidChange(c.notice, &sent), WABRDVExchange::LocalChange::Published);
        EXPECT_EQ(sent.modificationOriginatorId(), owner->id());
        EXPECT_TRUE(sent.modificationDestinatorId().isEmpty());
        EXPECT_EQ(sortedIds(sent.insertedPersons()), c.insertedPersons);
        EXPECT_EQ(sortedIds(sent.insertedGroups()), c.insertedGroups);
        EXPECT_EQ(sortedIds(sent.modifiedPersons()), c.modifiedPersons);
        EXPECT_EQ(sortedIds(sent.modifiedGroups()), c.modifiedGroups);
        EXPECT_EQ(sent.deletedPersonIds(), c.deletedPersons);
        EXPECT_EQ(sent.deletedGroupIds(), c.deletedGroups);
        for (const QString &id : c.deletedPersons)
            EXPECT_FALSE(owner->peer()->sharedContactIds().contains(id)) << "a deleted contact stays among the ids peers hold";
        for (const QString &id : c.insertedPersons + c.modifiedPersons)
            EXPECT_TRUE(owner->peer()->sharedContactIds().contains(id));
    }
}

// A save made while the sharing bit is off reaches no peer, then or later;
// a change set addressed to another copy changes nothing here.
TEST_F(ContactSharingFixture, ChangesOffTheShareOrForAnotherCopyAreNotApplied)
{
    ASSERT_TRUE(connect());
    ASSERT_TRUE(loadOwnerContacts());
    const qint64 status = owner->controller->sharingStatus();
    owner->controller->setSharingStatus(status & ~WABSHSharingStatus::sharing);
    ASSERT_TRUE(ann->setValueForProperty(QStringLiteral("Annie"), kABFirstNameProperty));
    ASSERT_TRUE(store->save());
    owner->controller->setSharingStatus(status);
    ASSERT_TRUE(ben->setValueForProperty(QStringLiteral("Benny"), kABFirstNameProperty));
    ASSERT_TRUE(store->save());
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return clientPerson(ben)->valueForProperty(kABFirstNameProperty).toString() == QLatin1String("Benny");
    }, kSharingWaitMs));
    EXPECT_EQ(clientPerson(ann)->valueForProperty(kABFirstNameProperty).toString(), QStringLiteral("Ann"));

    WABRDVModification elsewhere(WABRDVModification().uniqueId(), client->id());
    elsewhere.setModificationDestinatorId(QStringLiteral("another-copy"));
    WCKRemotePersonPtr renamed = cid->remoteCopy();
    renamed->setValueForProperty(QStringLiteral("Cyd"), kABFirstNameProperty);
    elsewhere.setModifiedPersons({renamed});
    elsewhere.setDeletedIds({ben->uniqueId()}, {});
    bool toOwnStore = true;
    EXPECT_TRUE(owner->controller->exchange().applyModification(clientAtOwner(), elsewhere, &toOwnStore).isEmpty());
    EXPECT_FALSE(toOwnStore);
    EXPECT_EQ(cid->valueForProperty(kABFirstNameProperty).toString(), QStringLiteral("Cid"));
    EXPECT_TRUE(store->recordForUniqueId(ben->uniqueId()));
}

// Sharing by groups sends the chosen groups alone (a subgroup of one stays
// home, with the contacts only it holds) and each of their members once,
// even one that stands in both; a scope the program does not know shares
// nothing, not even a picture.
TEST_F(ContactSharingFixture, TheShareScopeDecidesWhichGroupsAndContactsTravel)
{
    const WCKPersonPtr fay = addPerson(QStringLiteral("Fay"), QStringLiteral("Finn"));
    const WCKGroupPtr inner = addGroup(QStringLiteral("A1"));
    ASSERT_TRUE(fay && inner && store->save());
    ASSERT_TRUE(inner->addMembers({fay}));
    ASSERT_TRUE(groupA->addSubgroup(*inner));
    ASSERT_TRUE(groupA->addMembers({eva}));
    ASSERT_TRUE(store->save());
    testDefaults().setObject(QVariantList{groupA->uniqueId(), groupB->uniqueId()}, WABRDVDefaults::sharedGroupIds);
    ASSERT_TRUE(connect());
    ASSERT_TRUE(loadOwnerContacts());
    const auto snapshot = clientSnapshot();
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(sortedIds(snapshot->groups()), sortedIds(QList<WCKGroupPtr>{groupA, groupB}));
    const QList<WCKPersonPtr> people = snapshot->people();
    EXPECT_EQ(sortedIds(people), sortedIds(QList<WCKPersonPtr>{ann, ben, cid, dan, eva}));
    EXPECT_EQ(people.size(), 5) << "Eva stands in both groups and travels once";
    EXPECT_EQ(owner->peer()->sharedContactIds().size(), 5);
    EXPECT_FALSE(snapshot->recordForUniqueId(fay->uniqueId()));

    // A later scope of 2: the next answer holds no address book, and the
    // owner sends no picture either.
    testDefaults().setInteger(2, WABRDVDefaults::sharing.shareAllIndex);
    ownerAtClient()->setRemoteAddressBook(nullptr, nullptr);
    ASSERT_FALSE(clientSnapshot());
    ASSERT_TRUE(loadOwnerContacts());
    EXPECT_FALSE(clientSnapshot());
    EXPECT_TRUE(ownerAtClient()->isEmptyShare());
    EXPECT_TRUE(owner->peer()->sharedContactIds().isEmpty());
    EXPECT_TRUE(owner->controller->exchange().imageDataForContact(ann->uniqueId()).isEmpty());
}

// Two copies that browse the owner ask for its book at once: each gets an
// answer of its own, with the same contacts.
TEST_F(ContactSharingFixture, TwoBrowsersAskingAtOnceEachGetTheirSnapshot)
{
    ASSERT_TRUE(connect());
    ContactSharingCopy second(QStringLiteral("127.0.0.4"), QStringLiteral("second-") + QString::number(quintptr(this), 16));
    second.controller->startSharingBrowser();
    ASSERT_TRUE(second.peer()->connectToPeerAtAddress(owner->address, owner->port));
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return second.peer()->peerMetadatasForUniqueId(owner->id()) && second.controller->pluginContactNode();
    }, kSharingWaitMs));
    const auto ownerAtSecond = [&] { return rdvMetadata(second.peer()->peerMetadatasForUniqueId(owner->id())); };

    QSignalSpy firstLoaded(client->controller.get(), &WABRDVController::remoteAddressBookLoaded);
    QSignalSpy secondLoaded(second.controller.get(), &WABRDVController::remoteAddressBookLoaded);
    client->controller->pluginNodeSelectionDidChange(client->controller->pluginContactNode());
    second.controller->pluginNodeSelectionDidChange(second.controller->pluginContactNode());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !firstLoaded.isEmpty() && !secondLoaded.isEmpty(); }, kSharingWaitMs));
    ASSERT_TRUE(clientSnapshot() && ownerAtSecond()->remoteAddressBook());
    EXPECT_NE(clientSnapshot(), ownerAtSecond()->remoteAddressBook());
    const QStringList shared = sortedIds(QList<WCKPersonPtr>{ann, ben, cid});
    EXPECT_EQ(sortedIds(clientSnapshot()->people()), shared);
    EXPECT_EQ(sortedIds(ownerAtSecond()->remoteAddressBook()->people()), shared);
    EXPECT_EQ(firstLoaded.size(), 1);
    EXPECT_EQ(secondLoaded.size(), 1);
}
