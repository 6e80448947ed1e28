// A person made from a dictionary answers that dictionary exactly (its id
// added, none of the dates its record gives itself), however its record keeps
// the values and whatever is later done to that record directly; edits
// through the person reach both.

#include "WCKMultiValue.h"
#include "WCKRemotePerson.h"
#include "WCKTestBook.h"
#include "WFKNodeCoding.h"

#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

#include <QDateTime>
#include <QTest>

#include <optional>

using namespace wcktest;

namespace {

QVariantMap sampleContact()
{
    ABMutableMultiValue phones; // a mutable multi-value: the cache keeps the plain kind
    phones.addValue(QStringLiteral("+33 1 23"), kABWorkLabel);
    phones.addValue(QStringLiteral("+33 4 56"), kABHomeLabel);
    const QVariantMap address{{kABAddressCountryCodeKey, QStringLiteral("fr")},
                              {kABAddressStreetKey, QStringLiteral("1 Main St")},
                              {kABAddressCityKey, QStringLiteral("Paris")}};
    return {{kABUIDProperty, QStringLiteral("00000000-0000-4000-8000-000000000001:ABPerson")},
            {kABFirstNameProperty, QStringLiteral("Zoé")},
            {kABLastNameProperty, QStringLiteral("Martin")},
            {kABPhoneProperty, QVariant::fromValue(phones)},
            {kABAddressProperty, multi({{kABHomeLabel, address}})},
            {kABBirthdayProperty, QDate(1975, 4, 1)}};
}

} // namespace

TEST_F(SeededStore, PersonFromADictionaryAnswersItExactly)
{
    const QDateTime created(QDate(2001, 2, 3), QTime(4, 5, 6), Qt::UTC);
    const struct
    {
        const char *name;
        QVariantMap extra;
    } cases[] = {
        {"plain values", {}},
        {"a creation date given", {{kABCreationDateProperty, created}}},
        {"a property the record refuses", {{QStringLiteral("NoSuchProperty"), QStringLiteral("kept")}}},
        {"a date-time not in UTC",
         {{kABModificationDateProperty, QDateTime(QDate(2002, 1, 1), QTime(9, 0), Qt::LocalTime)}}},
        {"no id", {{kABUIDProperty, QVariant()}}},
        {"an id that is not a text", {{kABUIDProperty, QByteArray("00000000-0000-4000-8000-000000000002:ABPerson")}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QVariantMap given = sampleContact();
        for (auto it = c.extra.cbegin(); it != c.extra.cend(); ++it)
            if (it.value().isValid())
                given.insert(it.key(), it.value());
            else
                given.remove(it.key());
        for (const bool fresh : {true, false}) {
            SCOPED_TRACE(fresh ? "new dictionary" : "dictionary");
            const WCKPersonPtr person =
                fresh ? WCKPerson::personFromNewDictionary(given) : WCKPerson::personFromDictionary(given, book.get());
            ASSERT_TRUE(person);
            ASSERT_TRUE(person->abPerson());
            EXPECT_TRUE(person->abPerson()->valueForProperty(kABCreationDateProperty).isValid());

            // The record changed behind the person's back: the person still
            // answers its dictionary.
            ASSERT_TRUE(person->abPerson()->setValueForProperty(QStringLiteral("Other"), kABFirstNameProperty));
            QVariantMap expected = given;
            expected.insert(kABPhoneProperty, ABMultiValue::fromVariant(given.value(kABPhoneProperty))->toVariant());
            if (!given.contains(kABUIDProperty))
                expected.insert(kABUIDProperty, person->abPerson()->uniqueId());
            EXPECT_EQ(person->uniqueId(), expected.value(kABUIDProperty).toString());
            const QVariantMap cache = person->dictionaryRepresentation();
            EXPECT_EQ(cache, expected);
            EXPECT_EQ(cache.value(kABPhoneProperty).metaType(), QMetaType::fromType<ABMultiValue>());
            EXPECT_EQ(person->valueForProperty(kABCreationDateProperty), expected.value(kABCreationDateProperty));
            EXPECT_EQ(person->valueForProperty(kABModificationDateProperty).toDateTime(),
                      expected.value(kABModificationDateProperty).toDateTime());
        }
    }
}

TEST_F(SeededStore, ImportedPersonSavesItsValuesAndTakesEdits)
{
    const QVariantMap given = sampleContact();
    // Read once before the save, or first after it.
    for (const bool readFirst : {true, false}) {
        SCOPED_TRACE(readFirst ? "read before the save" : "read after the save");
        QVariantMap values = given;
        values.insert(kABUIDProperty, WCKPerson::create()->uniqueId());
        const WCKPersonPtr person = WCKPerson::personFromNewDictionary(values);
        ASSERT_TRUE(person);
        if (readFirst)
            EXPECT_EQ(person->valueForProperty(kABLastNameProperty).toString(), QStringLiteral("Martin"));
        ASSERT_TRUE(store->addRecord(person));
        ASSERT_TRUE(store->save());
        EXPECT_TRUE(person->isRecorded());
        ASSERT_TRUE(person->setValueForProperty(QStringLiteral("Zoë"), kABFirstNameProperty));
        EXPECT_EQ(person->valueForProperty(kABFirstNameProperty).toString(), QStringLiteral("Zoë"));
        EXPECT_EQ(person->valueForProperty(kABBirthdayProperty).toDate(), QDate(1975, 4, 1));
        EXPECT_EQ(person->valueForProperty(kABAddressProperty), given.value(kABAddressProperty));
        ASSERT_TRUE(store->save());

        const auto stored = reopen()->recordForUniqueId(person->uniqueId());
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->valueForProperty(kABFirstNameProperty).toString(), QStringLiteral("Zoë"));
        EXPECT_EQ(stored->valueForProperty(kABLastNameProperty).toString(), QStringLiteral("Martin"));
        EXPECT_EQ(stored->valueForProperty(kABPhoneProperty), person->valueForProperty(kABPhoneProperty));
        EXPECT_EQ(stored->valueForProperty(kABAddressProperty), given.value(kABAddressProperty));
    }
}

// A dictionary under an id just made is never looked up: even an id the book
// holds gives a free record, where personFromDictionary finds the stored one.
TEST_F(SeededStore, PersonFromANewDictionaryIsNotLookedUp)
{
    const QVariantMap values{{kABUIDProperty, alice->uniqueId()}, {kABFirstNameProperty, QStringLiteral("A")}};
    const WCKPersonPtr found = WCKPerson::personFromDictionary(values);
    ASSERT_TRUE(found);
    EXPECT_TRUE(found->isRecorded());
    const WCKPersonPtr fresh = WCKPerson::personFromNewDictionary(values);
    ASSERT_TRUE(fresh);
    EXPECT_FALSE(fresh->isRecorded());
    EXPECT_NE(fresh->abPerson(), found->abPerson());
    EXPECT_FALSE(WCKPerson::personFromNewDictionary({}));
}

// A card read from vCard text answers what its parsed record holds (that
// record's own dates and id with it, none of its property types), outside
// the book even under the id of a person the book holds; added to the book,
// its values are saved.
TEST_F(SeededStore, CardsReadFromVCardTextAnswerTheirRecords)
{
    const QByteArray head = "BEGIN:VCARD\r\nVERSION:3.0\r\n";
    const QByteArray tail = "END:VCARD\r\n";
    const struct
    {
        const char *name;
        QByteArray lines;
    } cases[] = {
        {"names only", "N:Roux;Jean;;;\r\nFN:Jean Roux\r\n"},
        {"multi-values, a date and a note",
         "N:Durand;Anne;;;\r\nFN:Anne Durand\r\nORG:Acme;Sales\r\nEMAIL;TYPE=INTERNET,WORK:anne@acme.example\r\n"
         "EMAIL;TYPE=INTERNET,HOME:anne@home.example\r\nTEL;TYPE=WORK:+33 1 23 45 67\r\n"
         "ADR;TYPE=HOME:;;1 rue Haute;Lyon;;69001;France\r\nBDAY:1980-05-17\r\nNOTE:Met in Lyon\\, twice\r\n"},
        {"a property of its own", "N:Petit;Luc;;;\r\nX-PELMORA-NOTHING:odd\r\n"},
        {"the id of a person in the book", "N:Liddell;Alice;;;\r\nUID:" + alice->uniqueId().toUtf8() + "\r\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QList<WCKPersonPtr> read = WCKPerson::peopleFromVCardData(head + c.lines + tail);
        ASSERT_EQ(read.size(), 1);
        const WCKPersonPtr &person = read.first();
        ASSERT_TRUE(person->abPerson());
        EXPECT_FALSE(person->isRecorded());
        QVariantMap expected = person->abPerson()->dictionaryRepresentation();
        expected.remove(QStringLiteral("ABPropertyTypes"));
        EXPECT_EQ(person->uniqueId(), person->abPerson()->uniqueId());
        EXPECT_EQ(person->dictionaryRepresentation(), expected);
        EXPECT_TRUE(person->valueForProperty(kABCreationDateProperty).isValid());

        // A copy under a new id is what an import adds.
        const WCKPersonPtr copy = WCKPerson::personFromWCKPerson(*person);
        ASSERT_TRUE(copy);
        ASSERT_TRUE(store->addRecord(copy));
        ASSERT_TRUE(store->save());
        const auto stored = reopen()->recordForUniqueId(copy->uniqueId());
        ASSERT_TRUE(stored);
        for (const QString &property : {kABLastNameProperty, kABFirstNameProperty, kABEmailProperty, kABNoteProperty})
            EXPECT_EQ(stored->valueForProperty(property), expected.value(property)) << property.toStdString();
    }
}

// A copy holds its source's values under a new id, both dates set to the
// moment it was made, however the source keeps them (a card as read, the same
// read whole, a dictionary, a person as its book read it); saved, they come
// back.
TEST_F(SeededStore, CopiesHoldTheirSourcesValuesUnderANewIdAndNow)
{
    const QByteArray card = "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Durand;Anne;;;\r\nFN:Anne Durand\r\nORG:Acme;Sales\r\n"
                            "EMAIL;TYPE=INTERNET,WORK:anne@acme.example\r\nTEL;TYPE=WORK:+33 1 23 45 67\r\n"
                            "ADR;TYPE=HOME:;;1 rue Haute;Lyon;;69001;France\r\nBDAY:1980-05-17\r\nEND:VCARD\r\n";
    const WCKPersonPtr readWhole = WCKPerson::peopleFromVCardData(card).value(0);
    ASSERT_TRUE(readWhole);
    readWhole->dictionaryRepresentation();
    const auto other = reopen();
    const struct
    {
        const char *name;
        WCKPersonPtr source;
    } cases[] = {
        {"a card as read", WCKPerson::peopleFromVCardData(card).value(0)},
        {"a card read whole", readWhole},
        {"a dictionary", WCKPerson::personFromNewDictionary(sampleContact())},
        {"a person of the book",
         WCKPerson::personFromBookPerson(std::dynamic_pointer_cast<ABPerson>(other->recordForUniqueId(alice->uniqueId())))},
    };
    const QString dates[] = {kABCreationDateProperty, kABModificationDateProperty};
    // The clock moves on: the sources' own dates are then earlier than any copy's.
    const QDateTime sourcesMade = QDateTime::currentDateTime();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QDateTime::currentDateTime() > sourcesMade; }, 5000));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.source);
        const QDateTime before = QDateTime::currentDateTimeUtc();
        const WCKPersonPtr copy = WCKPerson::personFromWCKPerson(*c.source);
        const QDateTime after = QDateTime::currentDateTimeUtc();
        ASSERT_TRUE(copy);
        ASSERT_TRUE(copy->abPerson());
        EXPECT_FALSE(copy->isRecorded());
        EXPECT_NE(copy->uniqueId(), c.source->uniqueId());
        EXPECT_EQ(copy->abPerson()->uniqueId(), copy->uniqueId());

        QVariantMap got = copy->dictionaryRepresentation();
        EXPECT_EQ(got.take(kABUIDProperty).toString(), copy->uniqueId());
        const QDateTime created = got.value(kABCreationDateProperty).toDateTime();
        EXPECT_GE(created, before);
        EXPECT_LE(created, after);
        for (const QString &date : dates) {
            EXPECT_EQ(got.take(date).toDateTime(), created) << date.toStdString();
            EXPECT_EQ(copy->valueForProperty(date).toDateTime(), created) << date.toStdString();
            EXPECT_EQ(copy->abPerson()->valueForProperty(date).toDateTime(), created) << date.toStdString();
        }
        QVariantMap expected = c.source->dictionaryRepresentation();
        expected.remove(kABUIDProperty);
        for (const QString &date : dates)
            expected.remove(date);
        EXPECT_EQ(got, expected);

        ASSERT_TRUE(store->addRecord(copy));
        ASSERT_TRUE(store->save());
        const auto stored = reopen()->recordForUniqueId(copy->uniqueId());
        ASSERT_TRUE(stored);
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            EXPECT_EQ(stored->valueForProperty(it.key()), it.value()) << it.key().toStdString();
        EXPECT_EQ(stored->valueForProperty(kABCreationDateProperty).toDateTime(), created);
    }
}

// Writes go to the book first and reach the cache only when the book took
// them: a record outside the book refuses every write and keeps its values;
// a stored one removes an entry written as nil, and removes nothing outside
// its property list.
TEST_F(SeededStore, WritesReachTheCacheOnlyThroughTheBook)
{
    const QString free = QStringLiteral("00000000-0000-4000-8000-0000000000f1:ABPerson");
    const struct
    {
        const char *name;
        bool stored;
        QString property;
        QVariant value;
        bool remove;
        bool done;
    } cases[] = {
        {"a value outside the book", false, kABFirstNameProperty, QStringLiteral("Other"), false, false},
        {"a removal outside the book", false, kABLastNameProperty, {}, true, false},
        {"nil outside the book", false, kABLastNameProperty, {}, false, false},
        {"a value in the book", true, kABOrganizationProperty, QStringLiteral("Globex"), false, true},
        {"nil in the book", true, kABFirstNameProperty, {}, false, true},
        {"a removal in the book", true, kABLastNameProperty, {}, true, true},
        {"a removal outside the property list", true, QStringLiteral("NoSuchProperty"), {}, true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const WCKPersonPtr person = c.stored
            ? this->person(bob)
            : WCKPerson::personFromDictionary({{kABUIDProperty, free},
                                               {kABFirstNameProperty, QStringLiteral("Zoé")},
                                               {kABLastNameProperty, QStringLiteral("Martin")}},
                                              book.get());
        ASSERT_TRUE(person);
        EXPECT_EQ(person->isRecorded(), c.stored);
        const QVariantMap before = person->dictionaryRepresentation();
        const bool done = c.remove ? person->removeValueForProperty(c.property)
                                   : person->setValueForProperty(c.value, c.property);
        EXPECT_EQ(done, c.done);
        QVariantMap expected = before;
        if (done && c.value.isValid())
            expected.insert(c.property, c.value);
        else if (done)
            expected.remove(c.property);
        EXPECT_EQ(person->dictionaryRepresentation(), expected);
        if (c.stored)
            EXPECT_EQ(person->abPerson()->valueForProperty(c.property), expected.value(c.property));
    }
}

// The custom field of a label read by key, the parent groups' ids from the
// last group to the first, and the picture of a snapshot for peers: the
// picture itself only when asked for, else an empty one standing for it.
TEST_F(SeededStore, CustomFieldsGroupIdsAndSnapshotPictures)
{
    const WCKPersonPtr stored = person(alice);
    ASSERT_TRUE(stored);
    ASSERT_TRUE(stored->setValueForProperty(multi({{QStringLiteral("Size"), QStringLiteral("L")},
                                                   {QStringLiteral("Shoe"), QStringLiteral("42")},
                                                   {QStringLiteral("Size"), QStringLiteral("XL")}},
                                                  1),
                                            kWCKCustomFieldProperty));
    const struct
    {
        const char *label;
        QVariant withFields, withoutFields;
    } fields[] = {
        {"Primary", QStringLiteral("42"), {}},
        {"Size", QStringLiteral("L"), {}},
        {"size", {}, {}},
        {"Colour", {}, {}},
    };
    const WCKPersonPtr plain = person(bob);
    for (const auto &f : fields) {
        SCOPED_TRACE(f.label);
        const QString key = QStringLiteral("customFieldValueForLabel:") + QLatin1String(f.label);
        EXPECT_EQ(stored->valueForKey(key), f.withFields);
        EXPECT_EQ(plain->valueForKey(key), f.withoutFields);
    }

    QStringList groups;
    for (const WCKRecordPtr &group : stored->parentGroups())
        groups.prepend(group->uniqueId());
    ASSERT_EQ(groups.size(), 2);
    EXPECT_EQ(stored->parentGroupUids(), groups);

    const QByteArray picture("jpeg-bytes");
    const struct
    {
        const char *name;
        QByteArray picture;
        bool keep;
        QByteArray sent;
    } pictures[] = {
        {"a picture kept", picture, true, picture},
        {"a picture withheld", picture, false, QByteArray("")},
        {"no picture", QByteArray(), true, QByteArray()},
    };
    for (const auto &p : pictures) {
        SCOPED_TRACE(p.name);
        ASSERT_TRUE(stored->setImageData(p.picture));
        const auto snapshot = stored->remoteCopyKeepImage(p.keep);
        EXPECT_EQ(snapshot->imageData(), p.sent);
        EXPECT_EQ(snapshot->imageData().isNull(), p.sent.isNull());
        // The snapshot is parented to each group (and holds them as a set).
        QStringList parented = snapshot->parentGroupUids();
        parented.sort();
        QStringList expectedGroups = groups;
        expectedGroups.sort();
        EXPECT_EQ(parented, expectedGroups);
        EXPECT_EQ(snapshot->valueForProperty(kABFirstNameProperty), stored->valueForProperty(kABFirstNameProperty));
    }
}

// A record is archived as its cached dictionary alone: under
// "WCKPerson_fastPerson" in the keyed form, as the one value of the
// sequential form. Read back, it is recorded exactly when the book holds its
// unique id, and then wraps the book's own person.
TEST_F(SeededStore, ArchivedPersonsAreRecordedOnlyWhenTheBookHoldsTheirId)
{
    WCKPerson::registerArchiveClasses();
    const struct
    {
        const char *name;
        WCKPersonPtr person;
        bool recorded;
    } cases[] = {
        {"a person of the book", person(alice), true},
        {"a person the book lacks",
         WCKPerson::personFromNewDictionary({{kABUIDProperty, QStringLiteral("00000000-0000-4000-8000-0000000000a1:ABPerson")},
                                             {kABFirstNameProperty, QStringLiteral("Zoé")},
                                             {kABEmailProperty, multi({{kABWorkLabel, QStringLiteral("zoe@work.example")}})}}),
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.person);
        for (const bool sequential : {false, true}) {
            SCOPED_TRACE(sequential ? "sequential" : "keyed");
            std::optional<WFKSequentialNodeCoding> scope;
            if (sequential)
                scope.emplace();
            QString error;
            const QByteArray xml = KeyedArchiver::archivedDataWithRootObject(c.person.get(), PlistFormat::Xml, &error);
            scope.reset();
            ASSERT_FALSE(xml.isEmpty()) << error.toStdString();
            EXPECT_EQ(xml.contains("<key>WCKPerson_fastPerson</key>"), !sequential);

            const QVariant root = KeyedUnarchiver::unarchiveObjectWithData(
                xml, {QStringLiteral("WCKPerson"), WCKMultiValueCoding::className()}, &error);
            const auto decoded = std::dynamic_pointer_cast<WCKPerson>(root.value<CodingPtr>());
            ASSERT_TRUE(decoded) << error.toStdString();
            EXPECT_EQ(decoded->uniqueId(), c.person->uniqueId());
            EXPECT_EQ(decoded->isRecorded(), c.recorded);
            EXPECT_EQ(decoded->abPerson() == c.person->abPerson(), c.recorded);
            for (const QString &property : {kABFirstNameProperty, kABLastNameProperty, kABEmailProperty})
                EXPECT_EQ(decoded->valueForProperty(property), c.person->valueForProperty(property))
                    << property.toStdString();
        }
    }
}

// Reading by key: a key of the table reads its property; "fullname" (all
// lower case), "name" and "organizationAndUnit" read the display names;
// "fullName" is none of them. A write by setObjectForKey is heard as two
// nested pairs of notices of its key.
TEST_F(SeededStore, KeysReadPropertiesAndDisplayNames)
{
    const WCKPersonPtr worker = person(carol);
    ASSERT_TRUE(worker);
    ASSERT_FALSE(worker->displayFullName().isEmpty());
    const struct
    {
        const char *key;
        QVariant expected;
    } cases[] = {
        {"firstName", QStringLiteral("Carol")},
        {"organization", QStringLiteral("Acme")},
        {"fullname", worker->displayFullName()},
        {"fullName", {}},
        {"name", worker->displayName()},
        {"organizationAndUnit", worker->displayOrganizationAndUnitName()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(worker->valueForKey(QLatin1String(c.key)), c.expected) << c.key;

    QList<bool> heard;
    worker->addChangeObserver([&](const QString &key, bool prior) {
        if (key == QLatin1String("firstName"))
            heard << prior;
    });
    EXPECT_TRUE(worker->setObjectForKey(QStringLiteral("Caroline"), kABFirstNameProperty));
    EXPECT_EQ(heard, (QList<bool>{true, true, false, false}));
    EXPECT_EQ(worker->valueForKey(QStringLiteral("firstName")).toString(), QStringLiteral("Caroline"));
}

// The picture is that of the very person the book holds: a record over a free
// person under the same id has none and cannot give one; a record whose person
// internalABPersonChecking has just added to the book reads and writes its
// own, its state otherwise as it was.
TEST_F(SeededStore, PicturesBelongToThePersonTheBookHolds)
{
    const WCKPersonPtr stored = person(alice);
    ASSERT_TRUE(stored);
    ASSERT_TRUE(stored->setImageData(QByteArray("alice-jpeg")));
    EXPECT_EQ(stored->imageData(), QByteArray("alice-jpeg"));

    const WCKPersonPtr twin = WCKPerson::personFromNewDictionary(
        {{kABUIDProperty, alice->uniqueId()}, {kABFirstNameProperty, QStringLiteral("Alice")}});
    ASSERT_TRUE(twin);
    EXPECT_TRUE(twin->imageData().isEmpty());
    EXPECT_FALSE(twin->setImageData(QByteArray("other")));
    EXPECT_EQ(stored->imageData(), QByteArray("alice-jpeg"));

    const WCKPersonPtr fresh = WCKPerson::create();
    EXPECT_FALSE(fresh->setImageData(QByteArray("fresh-png")));
    EXPECT_TRUE(fresh->imageData().isEmpty());
    fresh->internalABPersonChecking();
    ASSERT_EQ(fresh->abPerson()->addressBook(), book.get());
    EXPECT_FALSE(fresh->isRecorded());
    EXPECT_TRUE(fresh->setImageData(QByteArray("fresh-png")));
    EXPECT_EQ(fresh->imageData(), QByteArray("fresh-png"));
    EXPECT_EQ(fresh->abPerson()->imageData(), QByteArray("fresh-png"));
}
