// What crosses the network: contact change sets with their records, the
// gate of the contact calls, the metadata a refresh keeps, and the
// categories of a peer.

#include "WABRDVCategoryController.h"
#include "WABRDVModification.h"
#include "WABRDVPeerConnectionDelegate.h"
#include "WABRDVPeer.h"
#include "WABRDVPeerMetadata.h"

#include "WCKRemoteAddressBook.h"

#include "platform/addressbook/ABGlobals.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

WCKRemotePersonPtr remotePerson(const QString &first)
{
    WCKRemotePersonPtr person = WCKRemotePerson::create();
    person->setValueForProperty(first, kABFirstNameProperty);
    return person;
}

} // namespace

TEST(ContactSharingWireTest, ChangeSetsCarryTheirPersonsGroupsAndDeletedIds)
{
    WCKPerson::loadDefaultProperties();
    WABRDVModification sent(QStringLiteral("change-1"), QStringLiteral("peer-a"));
    sent.setModificationDestinatorId(QStringLiteral("peer-b"));
    const WCKRemotePersonPtr ann = remotePerson(QStringLiteral("Ann"));
    const WCKRemotePersonPtr ben = remotePerson(QStringLiteral("Ben"));
    WCKRemoteGroupPtr group = WCKRemoteGroup::create();
    group->setValueForProperty(QStringLiteral("A:ABGroup"), kABUIDProperty);
    group->setValueForProperty(QStringLiteral("A"), kABGroupNameProperty);
    WCKRemoteGroupPtr sub = WCKRemoteGroup::create();
    sub->setValueForProperty(QStringLiteral("A1:ABGroup"), kABUIDProperty);
    sub->setValueForProperty(QStringLiteral("A1"), kABGroupNameProperty);
    ASSERT_TRUE(group->addSubgroup(sub));
    group->parentToMemberUID(ann->uniqueId());
    sent.setInsertedPersons({ann});
    sent.setModifiedPersons({ben});
    sent.setModifiedGroups({group});
    sent.setDeletedIds({QStringLiteral("X:ABPerson")}, {QStringLiteral("Y:ABGroup"), QStringLiteral("Z:ABSmartGroup")});
    sent.setConfirmedModificationIds({QStringLiteral("change-0")});

    QString error;
    const auto received = WABRDVModification::fromArchivedData(sent.archivedData(), &error);
    ASSERT_TRUE(received) << error.toStdString();
    EXPECT_EQ(received->uniqueId(), QStringLiteral("change-1"));
    EXPECT_EQ(received->modificationOriginatorId(), QStringLiteral("peer-a"));
    EXPECT_EQ(received->modificationDestinatorId(), QStringLiteral("peer-b"));
    EXPECT_EQ(received->confirmedModificationIds(), QStringList{QStringLiteral("change-0")});
    ASSERT_EQ(received->insertedPersons().size(), 1);
    EXPECT_EQ(received->insertedPersons().first()->uniqueId(), ann->uniqueId());
    EXPECT_EQ(received->insertedPersons().first()->valueForProperty(kABFirstNameProperty).toString(), QStringLiteral("Ann"));
    EXPECT_FALSE(received->insertedPersons().first()->attachedRemoteAB()) << "decoded records belong to no snapshot";
    ASSERT_EQ(received->modifiedPersons().size(), 1);
    EXPECT_EQ(received->modifiedPersons().first()->uniqueId(), ben->uniqueId());
    ASSERT_EQ(received->modifiedGroups().size(), 1);
    const WCKRemoteGroupPtr gotGroup = received->modifiedGroups().first();
    EXPECT_EQ(gotGroup->uniqueId(), group->uniqueId());
    EXPECT_TRUE(gotGroup->memberUids().contains(ann->uniqueId()));
    ASSERT_EQ(gotGroup->subgroups().size(), 1);
    EXPECT_EQ(gotGroup->subgroups().first()->uniqueId(), sub->uniqueId());
    EXPECT_EQ(received->deletedPersonIds(), QStringList{QStringLiteral("X:ABPerson")});
    EXPECT_EQ(received->deletedGroupIds(), (QStringList{QStringLiteral("Y:ABGroup"), QStringLiteral("Z:ABSmartGroup")}));
    // The records sent stay in their own snapshot.
    EXPECT_TRUE(group->subgroups().size() == 1);

    // Records that are not a snapshot are refused, not decoded into nothing.
    WABSHRecordModification forged(WABRDVModification::recordKind(), QStringLiteral("change-2"));
    forged.setRecordsArchive(QByteArray("not an archive"));
    EXPECT_FALSE(WABRDVModification::fromRecordModification(forged, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(ContactSharingWireTest, TheGateLetsInOnlyWhatEachLevelMayAsk)
{
    auto local = std::make_shared<WABRDVPeerMetadata>();
    local->setUniqueId(QStringLiteral("local"));
    WABRDVPeerConnectionDelegate gate(local, nullptr, WABRDVModification::recordKind());
    using D = WDOPKPeerConnectionDelegate;
    using T = WABRDVMessageTypes;
    WABRDVModification broadcast;
    WABRDVModification directed;
    directed.setModificationDestinatorId(QStringLiteral("local"));
    const struct
    {
        QString type;
        QByteArray modification;
        int level;
        int verdict;
    } cases[] = {
        {T::asksForPeerRemoteAddressBook, {}, 1, D::NeedsAuthentication},
        {T::asksForPeerRemoteAddressBook, {}, 2, D::Allowed},
        {T::respondsRemoteAddressBookWithCategories, {}, 0, D::Allowed},
        {T::respondsContactImageData, {}, 1, D::Allowed},
        {T::asksForRemoteAddressBookMembersCount, {}, 0, D::NeedsAuthentication},
        {T::asksForRemoteAddressBookMembersCount, {}, 2, D::Allowed},
        {T::respondsRemoteAddressBook, {}, 0, D::Allowed},
        {T::respondsRemoteAddressBookCount, {}, 1, D::Allowed},
        // Left to the kit, which performs them for a sender that proved our
        // password only.
        {T::asksForContactImageData, {}, 1, D::NotClassified},
        {T::asksForContactImageData, {}, 2, D::NotClassified},
        {WABSHMessageTypes::asksForRecordModificationsSinceDate, {}, 2, D::NotClassified},
        {WABSHMessageTypes::respondsRecordModifications, {}, 0, D::NotClassified},
        {WABSHMessageTypes::willModifyRecordUids, {}, 1, D::NotClassified},
        // A broadcast passes at any level, one sent to us only once the
        // sender proved our password; one that cannot be read is left to the
        // peer, which drops it.
        {WABSHMessageTypes::didModify, broadcast.archivedData(), 1, D::Allowed},
        {WABSHMessageTypes::didModify, directed.archivedData(), 1, D::Rejected},
        {WABSHMessageTypes::didModify, directed.archivedData(), 0, D::Rejected},
        {WABSHMessageTypes::didModify, QByteArray("garbage"), 1, D::Allowed},
        {WABSHMessageTypes::didModify, broadcast.archivedData(), 2, D::Allowed},
        {WABSHMessageTypes::didModify, directed.archivedData(), 2, D::Allowed},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE((c.type + QStringLiteral(" at level ") + QString::number(c.level)).toStdString());
        auto sender = std::make_shared<WABRDVPeerMetadata>();
        sender->setUniqueId(QStringLiteral("sender"));
        sender->setAuthenticationLevel(c.level);
        WDOPKMessage message;
        message.type = c.type;
        if (!c.modification.isEmpty())
            message.fields.insert(QStringLiteral("modification"), c.modification);
        EXPECT_EQ(gate.validateInvocation(message, sender), c.verdict);
    }
}

// A contact peer speaks the contact calls alone: the calendar data request
// and answer and the record counts of the calendar plug-ins are no calls of
// its protocol, so a frame that carries one is dropped unread (a message
// type outside the schema does not decode).
TEST(ContactSharingWireTest, TheProtocolHoldsTheContactCallsAndNoCalendarCall)
{
    WABRDVPeer peer(QStringLiteral("local"));
    const WDOPKMessageSchema schema = peer.peerProtocol();
    using T = WABRDVMessageTypes;
    using S = WABSHMessageTypes;
    for (const QString &type : {T::asksForPeerRemoteAddressBook, T::respondsRemoteAddressBookWithCategories,
             T::asksForRemoteAddressBookMembersCount, T::respondsRemoteAddressBookCount, T::asksForContactImageData,
             T::respondsContactImageData, S::asksForRecordModificationsSinceDate, S::respondsRecordModifications,
             S::willModifyRecordUids, S::didModify, T::respondsRemoteAddressBook}) {
        SCOPED_TRACE(type.toStdString());
        EXPECT_TRUE(schema.rule(type));
    }
    const WABSHMessageTypes kindCalls(WABRDVModification::recordKind());
    for (const QString &type : {S::asksForPeerRemoteIcsData, S::respondsRemoteIcsData, kindCalls.asksForRemoteCount,
             kindCalls.respondsRemoteCount}) {
        SCOPED_TRACE(type.toStdString());
        EXPECT_FALSE(schema.rule(type));
    }
}

TEST(ContactSharingWireTest, ARefreshOfTheMetadataKeepsTheSnapshotAndCategories)
{
    WABRDVPeerMetadata record;
    record.setUniqueId(QStringLiteral("peer"));
    const auto snapshot = WCKRemoteAddressBook::create();
    const auto categories = std::make_shared<WABRDVCategoryController>();
    record.setRemoteAddressBook(snapshot, categories);
    const auto node = record.pluginNode();

    WABRDVPeerMetadata copy; // as decoded from the wire: none of those
    copy.setUniqueId(QStringLiteral("peer"));
    copy.setRemotePeerServiceName(QStringLiteral("Ann's Shared Contacts"));
    copy.setSharingStatus(3);
    copy.setRemoteAddressBookIsEditable(true);
    record.setMetadata(copy);
    EXPECT_EQ(record.remotePeerServiceName(), QStringLiteral("Ann's Shared Contacts"));
    EXPECT_EQ(record.sharingStatus(), 3);
    EXPECT_TRUE(record.remoteAddressBookIsEditable());
    EXPECT_EQ(record.remoteAddressBook(), snapshot);
    EXPECT_EQ(record.categoryController(), categories);
    EXPECT_EQ(record.pluginNode(), node);
}

TEST(ContactSharingWireTest, TheTxtRecordNamesTheAddressBook)
{
    WABRDVPeerMetadata metadata;
    metadata.setUniqueId(QStringLiteral("peer-1"));
    metadata.setRemotePeerServiceName(QStringLiteral("Ann's Shared Contacts"));
    metadata.setSharingStatus(2);
    metadata.setRemoteAddressBookIsEditable(true);
    metadata.setPassword(QStringLiteral("secret"));
    const platform::dnssd::TxtRecord record = metadata.serviceTXTRecordData();
    EXPECT_EQ(record.value(QStringLiteral("remoteAddressBookIsEditable")), QByteArray("1"));
    EXPECT_EQ(record.value(QStringLiteral("password")), QByteArray("1")) << "it says one is needed, never which";
    EXPECT_EQ(record.value(QStringLiteral("uniqueId")), QByteArray("peer-1"));
    EXPECT_EQ(record.value(QStringLiteral("sharingStatus")), QByteArray("2"));
}

TEST(ContactSharingWireTest, PeerCategoriesStartWithNoCategoryAndIgnoreThePeersOwn)
{
    auto make = [](const QString &id, const QString &name) {
        return std::make_shared<WABCategoryShared>(id, name, QColor(Qt::blue));
    };
    const WABRDVCategoryController::Dictionary sent{{QStringLiteral("0"), make(QStringLiteral("0"), QStringLiteral("Peer's none"))},
        {QStringLiteral("w"), make(QStringLiteral("w"), QStringLiteral("Work"))},
        {QStringLiteral("f"), make(QStringLiteral("f"), QStringLiteral("Family"))}};
    QString error;
    const auto decoded = WABRDVCategoryController::dictionaryFromArchive(WABRDVCategoryController::archivedDictionary(sent), &error);
    ASSERT_TRUE(decoded) << error.toStdString();
    WABRDVCategoryController categories;
    categories.resetArrayControllerWithDictionary(*decoded);
    QStringList names;
    for (const auto &category : categories.categories())
        names << category->uniqueId();
    EXPECT_EQ(names, (QStringList{QStringLiteral("0"), QStringLiteral("f"), QStringLiteral("w")}));
    EXPECT_EQ(categories.categoryForUniqueId(QStringLiteral("0")), categories.noneCategory());
    EXPECT_EQ(categories.categoryForUniqueId(QStringLiteral("unknown")), categories.noneCategory());
    EXPECT_EQ(categories.categoryForUniqueId(QString()), categories.noneCategory());
    EXPECT_EQ(categories.categoriesForUniqueIds({}), QList<WABCategorySharedPtr>{categories.noneCategory()});
    EXPECT_EQ(categories.categoryForUniqueId(QStringLiteral("w"))->color(), QColor(Qt::blue));
    EXPECT_FALSE(WABRDVCategoryController::dictionaryFromArchive(QByteArray("junk")));
}

TEST(ContactSharingWireTest, CategoryTiesAreBrokenByUniqueId)
{
    WCKPerson::loadDefaultProperties();
    WABRDVCategoryController none; // every id resolves to "No Category"
    const WCKRemotePersonPtr a = remotePerson(QStringLiteral("A"));
    const WCKRemotePersonPtr b = remotePerson(QStringLiteral("B"));
    const int expected = a->uniqueId() < b->uniqueId() ? -1 : 1;
    EXPECT_EQ(WCKRemotePersonCompareCategory(*a, *b, none), expected);
    EXPECT_EQ(WCKRemotePersonCompareCategory(*b, *a, none), -expected);
    EXPECT_EQ(WCKRemotePersonCompareCategory(*a, *a, none), 0);

    // Two categories of one name (whatever its case) order their contacts by
    // unique id; other names order them by name, whatever the ids say; an id
    // the peer does not know counts as "No Category".
    auto make = [](const char *id, const char *name) {
        return std::make_shared<WABCategoryShared>(QString::fromLatin1(id), QString::fromLatin1(name), QColor(Qt::blue));
    };
    WABRDVCategoryController categories;
    categories.resetArrayControllerWithDictionary({{QStringLiteral("w1"), make("w1", "Work")}, {QStringLiteral("w2"), make("w2", "work")},
        {QStringLiteral("z"), make("z", "Zoo")}, {QStringLiteral("m"), make("m", "Music")}});
    const struct {
        const char *first, *second;
        bool byId;
        int byName;
    } cases[] = {
        {"w1", "w2", true, 0}, {"", "0", true, 0}, {"unknown", "", true, 0}, {"z", "m", false, 1}, {"", "m", false, 1},
    };
    // An empty id leaves the contact with no category at all: setting an
    // empty id changes nothing, so the list of the case before goes first.
    const auto setCategory = [](const WCKRemotePersonPtr &person, const char *id) {
        person->setPrimaryCategoryId(QStringLiteral("0"));
        if (*id)
            person->setPrimaryCategoryId(QString::fromLatin1(id));
    };
    for (const auto &c : cases) {
        setCategory(a, c.first);
        setCategory(b, c.second);
        EXPECT_EQ(WCKRemotePersonCompareCategory(*a, *b, categories), c.byId ? expected : c.byName) << c.first << "/" << c.second;
        EXPECT_EQ(WCKRemotePersonCompareCategory(*b, *a, categories), c.byId ? -expected : -c.byName) << c.first << "/" << c.second;
    }
}
