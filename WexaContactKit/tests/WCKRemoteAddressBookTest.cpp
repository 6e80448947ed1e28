// Snapshots of the store for peers: building, the tree rules, the wire form
// and what decoding refuses.

#include "WCKRemoteAddressBook.h"
#include "WCKTestBook.h"

#include "platform/addressbook/ABAddressFormats.h"
#include "platform/foundation/KeyedArchiver.h"

using namespace wcktest;

namespace {

// The forest as text: "name(child,child)" per top-level node, sorted.
QString shape(const QList<WCKRemoteGroupPtr> &nodes)
{
    QStringList parts;
    for (const auto &node : nodes) {
        QString text = node->valueForProperty(kABGroupNameProperty).toString();
        if (!node->subgroups().isEmpty())
            text += QLatin1Char('(') + shape(node->subgroups()) + QLatin1Char(')');
        parts << text;
    }
    parts.sort();
    return parts.join(QLatin1Char(','));
}

} // namespace

// A snapshot carries no country of its own: an address without one is laid
// out as the user's book lays it out, in received snapshots too.
TEST_F(SeededStore, SnapshotsLayAddressesOutAsTheUsersBookDoes)
{
    book->setDefaultCountryCode(QStringLiteral("de"));
    const QVariantMap address{{kABAddressStreetKey, QStringLiteral("Hauptstr. 1")},
                              {kABAddressCityKey, QStringLiteral("Berlin")},
                              {kABAddressZIPKey, QStringLiteral("10115")}};
    const QString expected = book->formattedAddressFromDictionary(address);
    ASSERT_NE(expected, ABAddressFormats::formattedAddress(address, QStringLiteral("us")))
        << "the two layouts must differ for this check to mean anything";

    auto snapshot = store->remoteCopy();
    EXPECT_TRUE(snapshot->defaultCountryCode().isEmpty());
    EXPECT_EQ(snapshot->formattedAddressFromDictionary(address), expected);
    QString error;
    auto decoded = WCKRemoteAddressBook::fromArchivedData(snapshot->archivedData(true, &error), &error);
    ASSERT_TRUE(decoded) << error.toStdString();
    EXPECT_EQ(decoded->formattedAddressFromDictionary(address), expected);
}

// A snapshot's contact never holds a person of the book: the live store
// refuses to add one, leaving the book as it was.
TEST_F(SeededStore, ASnapshotsContactIsNoRecordOfTheBook)
{
    auto visitor = WCKRemotePerson::personFromDictionary(
        {{kABUIDProperty, QStringLiteral("visitor:ABPerson")}, {kABFirstNameProperty, QStringLiteral("Vic")}});
    const qsizetype people = book->people().size();
    EXPECT_FALSE(store->addRecord(visitor));
    EXPECT_EQ(book->people().size(), people);
    EXPECT_FALSE(store->recordForUniqueId(visitor->uniqueId()));
    EXPECT_FALSE(book->hasUnsavedChanges());

    visitor->setPerson(alice);
    EXPECT_FALSE(visitor->abPerson());
    ASSERT_TRUE(visitor->setValueForProperty(QStringLiteral("Victor"), kABFirstNameProperty));
    EXPECT_EQ(alice->valueForProperty(kABFirstNameProperty).toString(), QStringLiteral("Alice"));
}

TEST_F(SeededStore, SnapshotRoundTripsThroughTheWireForm)
{
    // Several people with lists, so that one list can never stand for another.
    ASSERT_TRUE(person(bob)->setValueForProperty(multi({{kABHomeLabel, "bob@home.example"}}), kABEmailProperty));
    ASSERT_TRUE(person(carol)->setValueForProperty(multi({{kABWorkLabel, "+33 1"}, {kABHomeLabel, "+33 2"}}, 1),
                                                   kABPhoneProperty));
    auto snapshot = store->remoteCopy();
    EXPECT_EQ(shape(snapshot->rootGroupNodes()), QStringLiteral("Everyone(Friends),Mar*,Work"));
    EXPECT_FALSE(snapshot->me()) << "snapshots of the store carry no me";
    EXPECT_EQ(snapshot->defaultNameOrdering(), 0);

    for (bool sequential : {true, false}) {
        QString error;
        const QByteArray data = snapshot->archivedData(sequential, &error);
        ASSERT_FALSE(data.isEmpty()) << error.toStdString();
        auto decoded = WCKRemoteAddressBook::fromArchivedData(data, &error);
        ASSERT_TRUE(decoded) << error.toStdString();

        EXPECT_EQ(sortedIds(decoded->people()), sortedIds(snapshot->people()));
        EXPECT_EQ(sortedIds(decoded->groups()), sortedIds(snapshot->groups()));
        EXPECT_EQ(shape(decoded->rootGroupNodes()), shape(snapshot->rootGroupNodes()));
        for (const WCKPersonPtr &p : snapshot->people()) {
            auto other = std::dynamic_pointer_cast<WCKRemotePerson>(decoded->recordForUniqueId(p->uniqueId()));
            ASSERT_TRUE(other);
            EXPECT_EQ(other->dictionaryRepresentation(), p->dictionaryRepresentation());
            EXPECT_EQ(other->parentGroupUids(), p->parentGroupUids());
            EXPECT_EQ(other->attachedRemoteAB(), decoded) << "back links point at the decoded snapshot";
        }
        auto friendsCopy = std::dynamic_pointer_cast<WCKRemoteGroup>(decoded->recordForUniqueId(friends->uniqueId()));
        ASSERT_TRUE(friendsCopy);
        EXPECT_EQ(friendsCopy->memberUids(), (QSet<QString>{alice->uniqueId(), bob->uniqueId()}));
        ASSERT_EQ(friendsCopy->parentGroups().size(), 1);
        EXPECT_EQ(friendsCopy->parentGroups().first()->uniqueId(), everyone->uniqueId());
        EXPECT_EQ(friendsCopy->members().size(), 2);
    }
}

TEST_F(SeededStore, AGroupBelowTwoParentsStandsOnce)
{
    ASSERT_TRUE(work->addSubgroup(friends));
    auto snapshot = store->remoteCopy();
    const QString tree = shape(snapshot->rootGroupNodes());
    EXPECT_EQ(tree.count(QStringLiteral("Friends")), 1) << tree.toStdString();
    EXPECT_EQ(snapshot->groups().size(), 4);
}

TEST(WCKRemoteAddressBook, TreeRules)
{
    auto snapshot = WCKRemoteAddressBook::create();
    const auto named = [&](const char *id, const char *name) {
        auto g = WCKRemoteGroup::create();
        g->setValueForProperty(QString::fromLatin1(id), kABUIDProperty);
        g->setValueForProperty(QString::fromLatin1(name), kABGroupNameProperty);
        return g;
    };
    auto a = named("a:ABGroup", "A"), b = named("b:ABGroup", "B"), c = named("c:ABGroup", "C");
    ASSERT_TRUE(snapshot->addRecord(a));
    ASSERT_TRUE(snapshot->addRecord(b));
    ASSERT_TRUE(snapshot->addRecord(c));
    EXPECT_FALSE(snapshot->addRecord(named("a:ABGroup", "again"))) << "the same group is refused";
    ASSERT_TRUE(a->addSubgroup(b));
    ASSERT_TRUE(b->addSubgroup(c));
    EXPECT_FALSE(c->addSubgroup(a)) << "no cycles";
    EXPECT_FALSE(a->addSubgroup(c)) << "a group already below the receiver stays where it stands";
    EXPECT_FALSE(b->addSubgroup(c)) << "a direct subgroup is not added twice";
    EXPECT_EQ(shape(snapshot->rootGroupNodes()), QStringLiteral("A(B(C))"));
    EXPECT_EQ(c->parentGroups().first(), b);
    ASSERT_TRUE(a->removeSubgroup(b));
    EXPECT_EQ(shape(snapshot->rootGroupNodes()), QStringLiteral("A,B(C)"));
    ASSERT_TRUE(snapshot->removeRecord(b));
    EXPECT_EQ(shape(snapshot->rootGroupNodes()), QStringLiteral("A"));
    EXPECT_FALSE(snapshot->recordForUniqueId(QStringLiteral("c:ABGroup")))
        << "a removed group's subgroups leave with it";

    auto person = WCKRemotePerson::personFromDictionary({{kABUIDProperty, QStringLiteral("p:ABPerson")}});
    ASSERT_TRUE(snapshot->addRecord(person));
    EXPECT_EQ(snapshot->rootGroup()->members().size(), 1);
    EXPECT_FALSE(snapshot->save());
    EXPECT_FALSE(snapshot->setMe(person));

    // Back links are weak: letting the snapshot go leaves no dangling link.
    snapshot.reset();
    EXPECT_FALSE(person->attachedRemoteAB());
    EXPECT_TRUE(person->parentGroups().isEmpty());
    EXPECT_TRUE(a->members().isEmpty());
}

// The "All Contacts" group holds every contact, also those added after it
// was made, and is never archived; removing a contact takes it out of each
// group it belonged to, on both sides of the membership.
TEST(WCKRemoteAddressBook, MembershipFollowsAdditionsAndRemovals)
{
    auto snapshot = WCKRemoteAddressBook::create();
    const auto contact = [](const char *id) {
        return WCKRemotePerson::personFromDictionary({{kABUIDProperty, QString::fromLatin1(id)}});
    };
    auto early = contact("early:ABPerson"), late = contact("late:ABPerson");
    ASSERT_TRUE(snapshot->addRecord(early));
    auto team = WCKRemoteGroup::create();
    team->setValueForProperty(QStringLiteral("team:ABGroup"), kABUIDProperty);
    ASSERT_TRUE(snapshot->addRecord(team));
    team->parentToMemberUID(early->uniqueId());
    early->parentToGroupUID(team->uniqueId());

    const WCKRemoteGroupPtr all = snapshot->rootGroup();
    EXPECT_EQ(all->valueForProperty(kABGroupNameProperty).toString(), QStringLiteral("All Contacts"));
    EXPECT_EQ(all->attachedRemoteAB(), snapshot);
    EXPECT_EQ(snapshot->rootGroup(), all) << "made once";
    ASSERT_TRUE(snapshot->addRecord(late));
    EXPECT_EQ(all->memberUids(), (QSet<QString>{early->uniqueId(), late->uniqueId()}));

    ASSERT_TRUE(snapshot->removeRecord(early));
    EXPECT_TRUE(team->memberUids().isEmpty());
    EXPECT_TRUE(early->parentGroupUids().isEmpty());
    EXPECT_FALSE(early->attachedRemoteAB());
    EXPECT_EQ(all->memberUids(), QSet<QString>{late->uniqueId()});
    EXPECT_FALSE(snapshot->recordForUniqueId(early->uniqueId()));

    QString error;
    auto decoded = WCKRemoteAddressBook::fromArchivedData(snapshot->archivedData(true, &error), &error);
    ASSERT_TRUE(decoded) << error.toStdString();
    EXPECT_EQ(decoded->groups().size(), 1) << "the root group is not archived";
    EXPECT_EQ(decoded->rootGroupNodes().size(), 1);
    EXPECT_EQ(decoded->people().size(), 1);
}

TEST(WCKRemoteAddressBook, DecodingRefusesWhatIsNotASnapshot)
{
    // An archive of a plain value, an archive naming a class outside the
    // schema, a truncated archive, a contact without a person id and a
    // property value of a kind outside the schema.
    auto snapshot = WCKRemoteAddressBook::create();
    auto liar = WCKRemotePerson::personFromDictionary({{kABUIDProperty, QStringLiteral("p:ABPerson")}});
    snapshot->addRecord(liar);
    const QByteArray good = snapshot->archivedData();
    ASSERT_TRUE(WCKRemoteAddressBook::fromArchivedData(good));

    liar->setValueForProperty(QStringLiteral("not-a-person-id"), kABUIDProperty);
    const QByteArray lying = snapshot->archivedData();
    liar->setValueForProperty(QVariantList{QVariantMap{{"deep", 1}}}, kABNoteProperty);
    liar->setValueForProperty(QStringLiteral("p:ABPerson"), kABUIDProperty);
    const QByteArray oddValue = snapshot->archivedData();
    liar->setValueForProperty(QVariant(), kABNoteProperty);
    // A multi-value entry that is neither a plain value nor a dictionary of
    // them: a list, and an address holding a list.
    const auto withEntry = [&](const QVariant &entry) {
        const auto list = ABMultiValue::fromParts({QStringLiteral("E1")}, {QStringLiteral("_$!<Home>!$_")}, {entry}, QStringLiteral("E1"));
        liar->setValueForProperty(list->toVariant(), kABEmailProperty);
        const QByteArray data = snapshot->archivedData();
        liar->setValueForProperty(QVariant(), kABEmailProperty);
        return data;
    };
    const QByteArray listEntry = withEntry(QVariantList{QStringLiteral("a"), QStringLiteral("b")});
    const QByteArray deepAddress = withEntry(QVariantMap{{QStringLiteral("Street"), QVariantList{1}}});
    // A plain entry and an address of plain values are kept.
    ASSERT_TRUE(WCKRemoteAddressBook::fromArchivedData(withEntry(QStringLiteral("ann@example.org"))));
    ASSERT_TRUE(WCKRemoteAddressBook::fromArchivedData(
        withEntry(QVariantMap{{QStringLiteral("Street"), QStringLiteral("1 Main St")}})));

    const QByteArray inputs[] = {
        KeyedArchiver::archivedDataWithRootObject(QVariant(QStringLiteral("hello"))),
        good.left(good.size() / 2),
        lying,
        oddValue,
        listEntry,
        deepAddress,
        QByteArray("not an archive"),
    };
    for (const QByteArray &data : inputs) {
        QString error;
        EXPECT_FALSE(WCKRemoteAddressBook::fromArchivedData(data, &error));
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST(WCKRemoteAddressBook, ReplacingAContactKeepsThePictureAsTheOtherHasIt)
{
    // None, withheld (empty) and a picture: each of the other contact's
    // states, whatever the contact had before.
    struct Case
    {
        const char *name;
        QByteArray incoming;
    };
    const Case cases[] = {
        {"none", QByteArray()},
        {"withheld", QByteArray("")},
        {"picture", QByteArray("png-bytes")},
    };
    const QByteArray before[] = {QByteArray(), QByteArray(""), QByteArray("old")};
    for (const Case &c : cases)
        for (const QByteArray &had : before) {
            auto stored = WCKRemotePerson::personFromDictionary({{kABUIDProperty, QStringLiteral("p:ABPerson")}});
            stored->setImageData(had);
            auto incoming = WCKRemotePerson::personFromDictionary(
                {{kABUIDProperty, QStringLiteral("p:ABPerson")}, {kABFirstNameProperty, QStringLiteral("Ann")}});
            incoming->setImageData(c.incoming);
            stored->replaceWithWCKPerson(*incoming);
            EXPECT_EQ(stored->imageData().isNull(), c.incoming.isNull()) << c.name;
            EXPECT_EQ(stored->imageData(), c.incoming) << c.name;
            EXPECT_EQ(stored->valueForProperty(kABFirstNameProperty).toString(), QStringLiteral("Ann")) << c.name;
        }
}
