// Snapshots of the store for peers: building, the tree rules, the wire form
// and what decoding refuses.

#include "WCKRemoteAddressBook.h"
#include "WCKTestBook.h"

#include "platform/addressbook/ABAddressFormats.h"
#include "platform/addressbook/ABVCard.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

using namespace wcktest;

namespace {

WCKRemoteGroupPtr remoteGroup(const QString &id, const QString &name = {})
{
    auto group = WCKRemoteGroup::create();
    group->setValueForProperty(id, kABUIDProperty);
    if (!name.isEmpty())
        group->setValueForProperty(name, kABGroupNameProperty);
    return group;
}

WCKRemotePersonPtr remoteContact(const QString &id)
{
    return WCKRemotePerson::personFromDictionary({{kABUIDProperty, id}});
}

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
    const auto named = [](const char *id, const char *name) {
        return remoteGroup(QString::fromLatin1(id), QString::fromLatin1(name));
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

    auto person = remoteContact(QStringLiteral("p:ABPerson"));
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
    const auto contact = [](const char *id) { return remoteContact(QString::fromLatin1(id)); };
    auto early = contact("early:ABPerson"), late = contact("late:ABPerson");
    ASSERT_TRUE(snapshot->addRecord(early));
    auto team = remoteGroup(QStringLiteral("team:ABGroup"));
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

namespace {

// What a snapshot's contact refuses to do, and the book's contact does.
template<class T>
constexpr bool makesRemoteCopies = requires(const T &person) { person.remoteCopy(); };
template<class T>
constexpr bool loadsBookPictures = requires(const T &person) { person.beginLoadingImageDataForClient(nullptr, {}); };
template<class T>
constexpr bool speaksForTheRegistry = requires { T::properties(); T::typeOfProperty(QString()); };
template<class T>
constexpr bool isTheSharedStore = requires { T::sharedAddressBook(); };

static_assert(makesRemoteCopies<WCKPerson> && !makesRemoteCopies<WCKRemotePerson>);
static_assert(loadsBookPictures<WCKPerson> && !loadsBookPictures<WCKRemotePerson>);
static_assert(speaksForTheRegistry<WCKPerson> && !speaksForTheRegistry<WCKRemotePerson>);
static_assert(isTheSharedStore<WCKAddressBook> && !isTheSharedStore<WCKRemoteAddressBook>);

} // namespace

// A group's members and a contact's groups answer only what the snapshot
// still holds; a contact archived on its own comes back with no snapshot.
TEST(WCKRemoteAddressBook, LookupsAnswerOnlyWhatTheSnapshotHolds)
{
    auto snapshot = WCKRemoteAddressBook::create();
    auto ann = remoteContact(QStringLiteral("ann:ABPerson"));
    auto team = remoteGroup(QStringLiteral("team:ABGroup"), QStringLiteral("Team"));
    ASSERT_TRUE(snapshot->addRecord(ann));
    ASSERT_TRUE(snapshot->addRecord(team));
    team->parentToMemberUID(ann->uniqueId());
    team->parentToMemberUID(QStringLiteral("gone:ABPerson"));
    ann->parentToGroupUID(team->uniqueId());
    ann->parentToGroupUID(QStringLiteral("gone:ABGroup"));

    ASSERT_EQ(team->members().size(), 1);
    EXPECT_EQ(team->members().first(), ann);
    ASSERT_EQ(ann->parentGroups().size(), 1);
    EXPECT_EQ(ann->parentGroups().first(), team);

    // Value dictionaries come from the book alone: a snapshot holds none,
    // whichever form is asked through the store's interface.
    const WCKAddressBook &store = *snapshot;
    const QStringList asked = {kABUIDProperty, kABFirstNameProperty};
    EXPECT_TRUE(store.valuesForPropertiesForUID(asked, ann->uniqueId()).isEmpty());
    EXPECT_TRUE(store.valuesForPropertiesInGroupUID(asked, QString()).isEmpty());
    EXPECT_TRUE(store.valuesForPropertiesSortedByProperty(asked, kABFirstNameProperty, 0, team->uniqueId()).isEmpty());
    EXPECT_TRUE(store.membersUIDForGroupUID(team->uniqueId()).isEmpty());

    QString error;
    const QByteArray alone = platform::KeyedArchiver::archivedDataWithRootObject(ann.get(), platform::PlistFormat::Binary, &error);
    ASSERT_FALSE(alone.isEmpty()) << error.toStdString();
    const QVariant decoded = platform::KeyedUnarchiver::unarchiveObjectWithData(
        alone, WCKRemoteAddressBook::allowedArchiveClasses(), &error);
    ASSERT_EQ(decoded.metaType(), QMetaType::fromType<platform::CodingPtr>()) << error.toStdString();
    const auto copy = std::dynamic_pointer_cast<WCKRemotePerson>(decoded.value<platform::CodingPtr>());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->uniqueId(), ann->uniqueId());
    EXPECT_EQ(copy->parentGroupUidSet(), ann->parentGroupUidSet()) << "the ids travel";
    EXPECT_FALSE(copy->attachedRemoteAB());
    EXPECT_TRUE(copy->parentGroups().isEmpty());
}

// Copies of a snapshot's group stand alone, carry its members and a name,
// and a deep copy goes one level down.
TEST(WCKRemoteAddressBook, GroupCopiesStandAloneWithTheirMembersAndOneLevel)
{
    auto snapshot = WCKRemoteAddressBook::create();
    auto ann = remoteContact(QStringLiteral("ann:ABPerson"));
    ASSERT_TRUE(snapshot->addRecord(ann));
    auto top = remoteGroup(QStringLiteral("top:ABGroup"));
    auto mid = remoteGroup(QStringLiteral("mid:ABGroup"), QStringLiteral("Mid"));
    auto low = remoteGroup(QStringLiteral("low:ABGroup"), QStringLiteral("Low"));
    for (const auto &g : {top, mid, low})
        ASSERT_TRUE(snapshot->addRecord(g));
    ASSERT_TRUE(top->addSubgroup(mid));
    ASSERT_TRUE(mid->addSubgroup(low));
    top->parentToMemberUID(ann->uniqueId());
    top->parentToMemberUID(QStringLiteral("gone:ABPerson"));

    const WCKRemoteGroupPtr flat = top->remoteCopy();
    EXPECT_FALSE(flat->attachedRemoteAB());
    EXPECT_EQ(flat->uniqueId(), top->uniqueId());
    EXPECT_EQ(flat->valueForProperty(kABGroupNameProperty).toString(), QStringLiteral("No Name"));
    EXPECT_EQ(flat->memberUids(), QSet<QString>{ann->uniqueId()}) << "only members the snapshot holds";
    EXPECT_TRUE(flat->subgroups().isEmpty());

    const WCKRemoteGroupPtr deep = top->deepRemoteCopy();
    ASSERT_EQ(deep->subgroups().size(), 1);
    EXPECT_EQ(deep->subgroups().first()->uniqueId(), mid->uniqueId());
    EXPECT_NE(deep->subgroups().first(), mid) << "a copy, not the snapshot's own node";
    EXPECT_TRUE(deep->subgroups().first()->subgroups().isEmpty()) << "one level only";
    EXPECT_EQ(shape(snapshot->rootGroupNodes()), QStringLiteral("(Mid(Low))")) << "the snapshot is left as it was";
}

TEST(WCKRemoteAddressBook, GroupOrderings)
{
    auto snapshot = WCKRemoteAddressBook::create();
    for (const char *id : {"p1:ABPerson", "p2:ABPerson"})
        ASSERT_TRUE(snapshot->addRecord(remoteContact(QString::fromLatin1(id))));
    const auto attached = [&](const char *id, const char *name, int members) {
        auto g = remoteGroup(QString::fromLatin1(id), QString::fromLatin1(name));
        g->setAttachedRemoteAB(snapshot);
        for (int i = 1; i <= members; ++i)
            g->parentToMemberUID(QStringLiteral("p%1:ABPerson").arg(i));
        return g;
    };
    struct Case
    {
        const char *what;
        WCKRemoteGroupPtr a, b;
        int byName, byCount;
    };
    const Case cases[] = {
        {"names ignore case", attached("1", "b", 0), attached("2", "A", 0), 1, -1},
        {"a named group first", attached("2", "", 1), attached("1", "Zed", 1), 1, 1},
        {"unnamed by unique id", attached("1", "", 0), attached("2", "", 0), -1, -1},
        {"equal names by unique id", attached("2", "Same", 2), attached("1", "same", 1), 1, -1},
        {"more members first", attached("1", "A", 1), attached("2", "B", 2), -1, 1},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.a->compareGroupByName(*c.b), c.byName) << c.what;
        EXPECT_EQ(c.b->compareGroupByName(*c.a), -c.byName) << c.what;
        EXPECT_EQ(c.a->compareGroupByCount(*c.b), c.byCount) << c.what;
    }
}

// Setting another picture is announced under "rawImageData"; setting the
// same one is not.
TEST(WCKRemoteAddressBook, PictureChangesAreAnnounced)
{
    auto ann = remoteContact(QStringLiteral("ann:ABPerson"));
    QStringList notices;
    ann->addChangeObserver([&](const QString &key, bool prior) { notices << (prior ? "will " : "did ") + key; });
    struct Step
    {
        QByteArray picture;
        bool announced;
    };
    const Step steps[] = {
        {QByteArray("png"), true}, {QByteArray("png"), false}, {QByteArray(""), true},
        {QByteArray(""), false},   {QByteArray(), true},      {QByteArray(), false},
    };
    for (const Step &step : steps) {
        notices.clear();
        EXPECT_TRUE(ann->setImageData(step.picture));
        EXPECT_EQ(ann->imageData().isNull(), step.picture.isNull());
        const QStringList expected = step.announced ? QStringList{"will rawImageData", "did rawImageData"} : QStringList();
        EXPECT_EQ(notices, expected)
            << step.picture.constData();
    }
}

// Taking the book's group over leaves exactly its members, also when the
// snapshot's group held ids of contacts the snapshot does not have.
TEST_F(SeededStore, AGroupReplacedByTheBooksKeepsNoFormerMember)
{
    auto copy = remoteGroup(friends->uniqueId(), QStringLiteral("Old name"));
    copy->parentToMemberUID(QStringLiteral("stale:ABPerson"));
    copy->parentToMemberUID(carol->uniqueId());
    copy->replaceWithWCKGroup(*group(friends));
    EXPECT_EQ(copy->memberUids(), (QSet<QString>{alice->uniqueId(), bob->uniqueId()}));
    EXPECT_EQ(copy->valueForProperty(kABGroupNameProperty).toString(), QStringLiteral("Friends"));
    EXPECT_EQ(copy->valueForProperty(kABCreationDateProperty), group(friends)->valueForProperty(kABCreationDateProperty));
}

// A snapshot's contact writes its card from its own values, with its
// unique id, and the note only when asked for.
TEST(WCKRemoteAddressBook, ContactsWriteTheirCardWithOrWithoutTheNote)
{
    const QString id = QStringLiteral("0A1B2C3D-0000-4000-8000-00000000000A:ABPerson");
    auto ann = WCKRemotePerson::personFromDictionary({{kABUIDProperty, id},
                                                      {kABFirstNameProperty, QStringLiteral("Ann")},
                                                      {kABLastNameProperty, QStringLiteral("Lee")},
                                                      {kABNoteProperty, QStringLiteral("met in Lyon")}});
    const bool included = platform::ABPerson::includeNotesInVCards();
    const QString plain = ann->vCardRepresentationAsString();
    const QString withNote = ann->vCardRepresentationAsStringWithNote();
    EXPECT_FALSE(plain.contains(QStringLiteral("met in Lyon")));
    EXPECT_TRUE(withNote.contains(QStringLiteral("NOTE:met in Lyon")));
    const QList<platform::ABPersonPtr> read = platform::ABVCard::parse(withNote.toUtf8());
    ASSERT_EQ(read.size(), 1);
    EXPECT_EQ(read.first()->uniqueId(), id);
    EXPECT_EQ(read.first()->valueForProperty(kABLastNameProperty).toString(), QStringLiteral("Lee"));
    EXPECT_EQ(ann->vCardRepresentation(), withNote.toUtf8()) << "the data follows the last choice of the note";
    platform::ABPerson::setIncludeNotesInVCards(included);
}

// The keyed archive names each value as peers read it; the sequential one
// writes the same values without names. A copy of the store carries no "me",
// no country and ordering 0.
TEST_F(SeededStore, TheKeyedArchiveNamesItsValues)
{
    auto snapshot = store->remoteCopy();
    const QByteArray keyed = snapshot->archivedData(false);
    const QByteArray sequential = snapshot->archivedData(true);
    const char *keys[] = {
        "WCKRemoteAB_personUidToWCKPerson", "WCKRemoteAB_groupUidToWCKGroup", "WCKRemoteAB_me",
        "WCKRemoteAB_defaultCountryCode", "WCKRemoteAB_defaultNameOrdering", "WCKRemoteAB_rootGroupNodes",
        "WCKPerson_fastPerson", "WCKRemotePerson_attachedRemoteAB", "WCKRemotePerson_parentGroupUids",
        "WCKRemotePerson_imageData", "nodeParent", "nodeChildren", "nodeData", "WCKRemoteGroup_attachedRemoteAB",
        "WCKRemoteGroup_memberUids",
    };
    for (const char *key : keys) {
        EXPECT_TRUE(keyed.contains(key)) << key;
        EXPECT_FALSE(sequential.contains(key)) << key;
    }
    for (const QByteArray &data : {keyed, sequential}) {
        QString error;
        auto decoded = WCKRemoteAddressBook::fromArchivedData(data, &error);
        ASSERT_TRUE(decoded) << error.toStdString();
        EXPECT_FALSE(decoded->me());
        EXPECT_TRUE(decoded->defaultCountryCode().isNull());
        EXPECT_EQ(decoded->defaultNameOrdering(), 0);
        for (const WCKRecordPtr &record : decoded->groups())
            EXPECT_EQ(std::dynamic_pointer_cast<WCKRemoteGroup>(record)->attachedRemoteAB(), decoded);
    }
}
