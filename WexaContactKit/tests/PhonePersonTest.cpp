// Phone persons and groups: properties by name, rows that round trip through
// the file, categories, membership, dictionary forms and display names.

#include "PhoneStoreFixture.h"

#include "WCKiPhoneException.h"
#include "WCKiPhoneObjectCasts.h"
#include "WCKiPhonePersonRole.h"
#include "WCKiPhoneProperty.h"

#include "WFKManagedObjectContextAdditions.h"

#include "platform/addressbook/ABMultiValue.h"

#include <QBuffer>
#include <QDateTime>
#include <QImage>
#include <QRandomGenerator>

#include <functional>

using namespace phonetest;

namespace {

QString expectUnknownProperty(const std::function<void()> &call)
{
    try {
        call();
    } catch (const WCKiPhoneException &e) {
        return e.name();
    }
    return QStringLiteral("(nothing raised)");
}

// How many objects of the entity the store holds (-1 when the fetch fails).
qsizetype objectsOfEntity(platform::ManagedObjectContext *context, const QString &entity)
{
    const auto objects = WFKManagedObjectContextAdditions::executeFetchRequestWithEntityName(context, entity,
                                                                                            platform::Predicate());
    return objects ? objects->size() : -1;
}

} // namespace

TEST_F(PhoneStore, NewRecordsHaveIdsAndDates)
{
    const struct {
        WCKiPhoneRecord *record;
        const char *suffix;
    } cases[] = {{WCKiPhonePerson::create(book.get()), ":ABPerson"}, {WCKiPhoneGroup::create(book.get()), ":ABGroup"}};
    for (const auto &c : cases) {
        ASSERT_TRUE(c.record);
        EXPECT_TRUE(c.record->uniqueId().endsWith(QLatin1String(c.suffix)));
        EXPECT_EQ(c.record->uniqueId().size(), 36 + qsizetype(strlen(c.suffix)));
        EXPECT_TRUE(c.record->creationDate().isValid());
        EXPECT_EQ(c.record->creationDate(), c.record->modificationDate());
        EXPECT_EQ(c.record->recordID(), WCKiPhoneRecord::kNoRecordID);
        EXPECT_EQ(c.record->addressBook(), book.get());
    }
}

TEST_F(PhoneStore, SingleValuesRoundTrip)
{
    WCKiPhonePerson *ann = WCKiPhonePerson::create(book.get());
    const QDateTime birthday(QDate(1980, 5, 17), QTime(12, 0), Qt::UTC);
    const QList<std::pair<QString, QVariant>> values = {
        {kWCKFirstNameProperty, QStringLiteral("Ann")},   {kWCKLastNameProperty, QStringLiteral("Lee")},
        {kWCKOrganizationProperty, QStringLiteral("Acme")}, {kWCKNoteProperty, QStringLiteral("line 1\nline 2")},
        {kWCKRatingProperty, 4},                          {kWCKPersonFlags, qlonglong(1)},
        {kWCKBirthdayProperty, birthday},                 {kWCKIdceeProperty, QStringLiteral("C-42")},
    };
    for (const auto &[property, value] : values)
        ann->setValueForProperty(value, property);
    const QString id = ann->uniqueId();
    reopen();
    WCKiPhonePerson *again = personById(id);
    ASSERT_TRUE(again);
    for (const auto &[property, value] : values) {
        if (value.typeId() == QMetaType::QDateTime)
            EXPECT_EQ(again->valueForProperty(property).toDateTime(), birthday);
        else
            EXPECT_EQ(again->valueForProperty(property).toString(), value.toString()) << property.toStdString();
    }
}

// Each single-valued property name lands on its own attribute of the
// person: a name wired to a neighbour's attribute would still round trip by
// name, but the file, the dictionary forms and the store's other readers see
// it in the wrong column.
TEST_F(PhoneStore, PropertyNamesLandOnTheirAttributes)
{
    const struct {
        QString property;
        const char *key;
    } table[] = {
        {kWCKFirstNameProperty, "firstName"},
        {kWCKLastNameProperty, "lastName"},
        {kWCKMiddleNameProperty, "middleName"},
        {kWCKMaidenNameProperty, "maidenName"},
        {kWCKJobTitleProperty, "jobTitle"},
        {kWCKOrganizationProperty, "organizationName"},
        {kWCKDepartmentProperty, "department"},
        {kWCKTitleProperty, "title"},
        {kWCKSuffixProperty, "suffix"},
        {kWCKNoteProperty, "note"},
        {kWCKUnitTwoProperty, "unitTwo"},
        {kWCKUnitThreeProperty, "unitThree"},
        {kWCKIdceeProperty, "companyId"},
        {kWCKNicknameProperty, "nickName"},
        {kWCKFirstNamePhoneticProperty, "firstNamePhonetic"},
        {kWCKLastNamePhoneticProperty, "lastNamePhonetic"},
        {kWCKMiddleNamePhoneticProperty, "middleNamePhonetic"},
    };
    WCKiPhonePerson *ann = WCKiPhonePerson::create(book.get());
    for (const auto &row : table)
        ann->setValueForProperty(QStringLiteral("value of ") + row.property, row.property);
    const QString id = ann->uniqueId();
    reopen();
    WCKiPhonePerson *again = personById(id);
    ASSERT_TRUE(again);
    for (const auto &row : table) {
        SCOPED_TRACE(row.key);
        EXPECT_EQ(again->valueForKey(QString::fromLatin1(row.key)).toString(), QStringLiteral("value of ") + row.property);
        again->removeValueForProperty(row.property);
        EXPECT_FALSE(again->valueForKey(QString::fromLatin1(row.key)).isValid());
    }
}

// Writing a multi-valued property announces its key, whatever the
// multi-value handed over and when it is cleared, so views bound to the key
// follow the change.
TEST_F(PhoneStore, MultiValueWritesAnnounceTheirKey)
{
    WCKiPhonePerson *ann = newPerson(QStringLiteral("Ann"), QStringLiteral("Lee"));
    platform::ABMutableMultiValue ab;
    ab.addValue(QStringLiteral("b@x"), kWCKHomeLabel);
    const struct {
        const char *what;
        QString property, key;
        QVariant value; // invalid: removed
    } cases[] = {
        {"a phone multi-value", kWCKEmailProperty, QStringLiteral("emailAddressesProperty"),
         var(phoneMulti({{kWCKWorkLabel, QStringLiteral("a@x")}}))},
        {"an address book multi-value", kWCKEmailProperty, QStringLiteral("emailAddressesProperty"), ab.toVariant()},
        {"removed", kWCKEmailProperty, QStringLiteral("emailAddressesProperty"), {}},
        {"the home page", kWCKHomePageProperty, QStringLiteral("urlsProperty"), QStringLiteral("https://a.example")},
        {"the home page removed", kWCKHomePageProperty, QStringLiteral("urlsProperty"), {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QStringList announced;
        const QMetaObject::Connection connection =
            QObject::connect(ann, &platform::ManagedObject::valueChanged, [&](const QString &key) { announced << key; });
        if (c.value.isValid())
            ann->setValueForProperty(c.value, c.property);
        else
            ann->removeValueForProperty(c.property);
        QObject::disconnect(connection);
        EXPECT_TRUE(announced.contains(c.key)) << announced.join(QLatin1Char(',')).toStdString();
    }
}

TEST_F(PhoneStore, MultiValuesRoundTripAsRows)
{
    WCKiPhonePerson *ann = newPerson(QStringLiteral("Ann"), QStringLiteral("Lee"));
    EXPECT_FALSE(ann->valueForProperty(kWCKEmailProperty).isValid());
    auto mails = phoneMulti({{kWCKWorkLabel, QStringLiteral("ann@work.example")}, {kWCKHomeLabel, QStringLiteral("ann@home.example")}});
    mails->setPrimaryIdentifier(mails->identifierAtIndex(1));
    ann->setValueForProperty(var(mails), kWCKEmailProperty);
    // The multi-value handed over is the very one answered.
    EXPECT_EQ(WCKiPhoneMultiValue::fromVariant(ann->valueForProperty(kWCKEmailProperty)), mails);

    auto phones = phoneMulti({{kWCKPhoneMobileLabel, QStringLiteral("+33 6 12 34 56 78")}});
    ann->setValueForProperty(var(phones), kWCKPhoneProperty);
    const QVariantMap home{{kWCKAddressStreetKey, QStringLiteral("3 rue Haute")}, {kWCKAddressCityKey, QStringLiteral("Lyon")},
                           {kWCKAddressCountryCodeKey, QStringLiteral("fr")}};
    auto addresses = phoneMulti({{kWCKHomeLabel, home}});
    ann->setValueForProperty(var(addresses), kWCKAddressProperty);
    auto dates = phoneMulti({{kWCKAnniversaryLabel, QDateTime(QDate(2010, 6, 1), QTime(12, 0), Qt::UTC)}});
    ann->setValueForProperty(var(dates), kWCKOtherDatesProperty);
    auto aim = phoneMulti({{kWCKHomeLabel, QStringLiteral("ann_aim")}});
    auto jabber = phoneMulti({{kWCKWorkLabel, QStringLiteral("ann@jabber.example")}});
    ann->setValueForProperty(var(aim), kWCKAIMInstantProperty);
    ann->setValueForProperty(var(jabber), kWCKJabberInstantProperty);
    const QString id = ann->uniqueId();
    reopen();

    WCKiPhonePerson *again = personById(id);
    ASSERT_TRUE(again);
    const QList<std::pair<QString, WCKiPhoneMultiValuePtr>> expected = {
        {kWCKEmailProperty, mails}, {kWCKPhoneProperty, phones},        {kWCKAddressProperty, addresses},
        {kWCKOtherDatesProperty, dates}, {kWCKAIMInstantProperty, aim}, {kWCKJabberInstantProperty, jabber}};
    for (const auto &[property, original] : expected) {
        const WCKiPhoneMultiValuePtr read = WCKiPhoneMultiValue::fromVariant(again->valueForProperty(property));
        ASSERT_TRUE(read) << property.toStdString();
        EXPECT_TRUE(read->isEqualTo(*original)) << read->description().toStdString();
        EXPECT_EQ(read->propertyType(), WCKiPhoneMultiValue::typeOfValue(original->valueAtIndex(0)));
    }
    // Each e-mail entry is one row with its position.
    QList<int> indexes;
    for (WCKiPhoneProperty *row : again->propertyRowsForKey(QStringLiteral("emailAddresses")))
        indexes << row->indexValue();
    std::sort(indexes.begin(), indexes.end());
    EXPECT_EQ(indexes, (QList<int>{0, 1}));
    // The postal row keeps the parts apart as well.
    auto *postal = qobject_cast<WCKiPhonePostalAddressProperty *>(
        again->propertyRowsForKey(QStringLiteral("postalAddresses")).first());
    ASSERT_TRUE(postal);
    EXPECT_EQ(postal->valueForKey(QStringLiteral("city")).toString(), QStringLiteral("Lyon"));
    EXPECT_FALSE(postal->valueForKey(QStringLiteral("state")).isValid());
}

// A refresh drops what the person read: its multi-values are built from the
// rows again, not served from the view kept before.
TEST_F(PhoneStore, RefreshedPersonReadsItsRowsAgain)
{
    WCKiPhonePerson *ann = newPerson(QStringLiteral("Ann"), QStringLiteral("Lee"));
    auto mails = phoneMulti({{kWCKWorkLabel, QStringLiteral("ann@work.example")}});
    ann->setValueForProperty(var(mails), kWCKEmailProperty);
    ASSERT_TRUE(book->save());
    // The multi-value handed over stays shared: changed afterwards, it is
    // what the person answers, though the rows still hold one address.
    mails->addValue(QStringLiteral("ann@home.example"), kWCKHomeLabel);
    ASSERT_EQ(WCKiPhoneMultiValue::fromVariant(ann->valueForProperty(kWCKEmailProperty))->count(), 2);

    book->managedObjectContext()->refreshObject(ann, false);
    const WCKiPhoneMultiValuePtr read = WCKiPhoneMultiValue::fromVariant(ann->valueForProperty(kWCKEmailProperty));
    ASSERT_TRUE(read);
    EXPECT_NE(read, mails);
    EXPECT_EQ(read->count(), 1);
    EXPECT_EQ(read->valueAtIndex(0).toString(), QStringLiteral("ann@work.example"));
    EXPECT_EQ(ann->recordID(), WCKiPhoneRecord::kNoRecordID);
}

TEST_F(PhoneStore, AddressBookMultiValueIsStoredAsRows)
{
    WCKiPhonePerson *ann = newPerson(QStringLiteral("Ann"), QStringLiteral("Lee"));
    platform::ABMutableMultiValue ab;
    ab.addValue(QStringLiteral("a@x"), kWCKWorkLabel);
    ab.addValue(QStringLiteral("b@x"), kWCKHomeLabel);
    ab.setPrimaryIdentifier(ab.identifierAtIndex(1));
    ann->setValueForProperty(ab.toVariant(), kWCKEmailProperty);
    const QString id = ann->uniqueId();
    reopen();
    const auto read = WCKiPhoneMultiValue::fromVariant(personById(id)->valueForProperty(kWCKEmailProperty));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->allIdentifiers(), ab.identifiers());
    EXPECT_EQ(read->labels(), ab.labels());
    EXPECT_EQ(read->values(), ab.values());
    EXPECT_EQ(read->primaryIdentifier(), ab.primaryIdentifier());
}

// ---- property rows ----------------------------------------------------------

TEST_F(PhoneStore, RowsStartWithTheTypeOfTheirKind)
{
    const struct {
        const char *entity;
        int type;
    } cases[] = {{"EmailAddress", 257}, {"PhoneNumber", 257},           {"URL", 257},
                 {"CustomProperty", 257}, {"InstantMessageService", 257}, {"OtherDate", 260},
                 {"PostalAddress", 262}};
    for (const auto &c : cases) {
        auto *row = book->managedObjectContext()->insertNewObject<WCKiPhoneProperty>(QString::fromLatin1(c.entity));
        ASSERT_TRUE(row) << c.entity;
        EXPECT_EQ(row->typeValue(), c.type) << c.entity;
        EXPECT_FALSE(row->isPrimaryValue()) << c.entity;
    }
}

// Rows are read in the order of their index; the type is the kind of the
// first value, the rows' own type only when that value has no kind.
TEST_F(PhoneStore, RowsReadAsAMultiValue)
{
    struct Row
    {
        QVariant value;
        int index;
        bool primary;
    };
    const QDateTime day(QDate(2010, 6, 1), QTime(12, 0), Qt::UTC);
    const struct {
        const char *name;
        const char *entity;
        const char *relationship;
        QList<Row> rows;
        QVariantList values;
        qint64 type;
        QVariant primary;
    } cases[] = {
        {"strings out of order", "EmailAddress", "emailAddresses",
         {{QStringLiteral("b@x"), 1, true}, {QStringLiteral("c@x"), 2, false}, {QStringLiteral("a@x"), 0, false}},
         {QStringLiteral("a@x"), QStringLiteral("b@x"), QStringLiteral("c@x")}, 1, QStringLiteral("b@x")},
        {"dates", "OtherDate", "otherDates", {{day, 0, false}}, {day}, 4, QVariant()},
        {"first value without kind", "CustomProperty", "customFields",
         {{QVariant(true), 0, false}, {QStringLiteral("x"), 1, true}}, {QVariant(true), QStringLiteral("x")}, 257,
         QStringLiteral("x")},
    };
    for (const auto &c : cases) {
        WCKiPhonePerson *ann = newPerson(QStringLiteral("Ann"), QString::fromLatin1(c.name));
        for (const Row &r : c.rows) {
            auto *row = book->managedObjectContext()->insertNewObject<WCKiPhoneProperty>(QString::fromLatin1(c.entity));
            row->setValue(r.value);
            row->setLabel(kWCKHomeLabel);
            row->setIdentifier(QStringLiteral("id-%1").arg(r.index));
            row->setIndexValue(r.index);
            row->setIsPrimaryValue(r.primary);
            row->setOwner(ann);
        }
        const auto read = WCKiPhoneMultiValue::initWithPerson(ann, QString::fromLatin1(c.relationship));
        EXPECT_EQ(read->values(), c.values) << c.name;
        EXPECT_EQ(read->allIdentifiers().first(), QStringLiteral("id-0")) << c.name;
        EXPECT_EQ(read->propertyType(), c.type) << c.name;
        EXPECT_EQ(read->primaryValue(), c.primary) << c.name;
        EXPECT_TRUE(read->hasChanged()) << c.name;
    }

    // E-mail rows typed 257 give a list of strings, and so does its copy.
    WCKiPhonePerson *bob = newPerson(QStringLiteral("Bob"), QStringLiteral("Ray"));
    auto *row = book->managedObjectContext()->insertNewObject<WCKiPhoneProperty>(QStringLiteral("EmailAddress"));
    row->setValue(QStringLiteral("bob@x"));
    row->setLabel(kWCKWorkLabel);
    row->setIdentifier(QStringLiteral("id-bob"));
    row->setOwner(bob);
    const auto mails = WCKiPhoneMultiValue::initWithPerson(bob, QStringLiteral("emailAddresses"));
    const auto copy = mails->copy();
    EXPECT_EQ(copy->propertyType(), 1);
    EXPECT_NO_THROW(copy->addValue(QStringLiteral("bob@home.example"), kWCKHomeLabel));
    EXPECT_EQ(copy->count(), 2);
}

// A written multi-value becomes one row per entry: its position, its parts,
// the multi-value's type and a primary mark on the primary entry's row only.
TEST_F(PhoneStore, MultiValueWrittenAsRows)
{
    WCKiPhonePerson *ann = newPerson(QStringLiteral("Ann"), QStringLiteral("Lee"));
    auto phones = phoneMulti({{kWCKPhoneMobileLabel, QStringLiteral("+33 6 12 34 56 78")},
                              {kWCKHomeLabel, QStringLiteral("+33 4 72 00 00 00")},
                              {kWCKWorkLabel, QStringLiteral("+33 1 40 00 00 00")}});
    phones->setPrimaryIdentifier(phones->identifierAtIndex(1));
    ann->setValueForProperty(var(phones), kWCKPhoneProperty);
    QList<WCKiPhoneProperty *> rows = ann->propertyRowsForKey(QStringLiteral("phoneNumbers"));
    ASSERT_EQ(rows.size(), 3);
    std::sort(rows.begin(), rows.end(), [](auto *a, auto *b) { return a->indexValue() < b->indexValue(); });
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rows[i]->indexValue(), i);
        EXPECT_EQ(rows[i]->identifier(), phones->identifierAtIndex(i));
        EXPECT_EQ(rows[i]->label(), phones->labelAtIndex(i));
        EXPECT_EQ(rows[i]->value(), phones->valueAtIndex(i));
        EXPECT_EQ(rows[i]->typeValue(), 1);
        EXPECT_EQ(rows[i]->isPrimaryValue(), i == 1) << i;
        EXPECT_EQ(rows[i]->owner(), ann);
    }
}

// A postal row's value is its parts as an address dictionary, leaving out
// the parts not set; a dictionary written to it sets every part.
TEST_F(PhoneStore, PostalRowValueAndParts)
{
    auto *row = book->managedObjectContext()->insertNewObject<WCKiPhoneProperty>(QStringLiteral("PostalAddress"));
    ASSERT_TRUE(row);
    row->setValueForKey(QStringLiteral("Lyon"), QStringLiteral("city"));
    row->setValueForKey(QStringLiteral("69001"), QStringLiteral("zipCode"));
    row->setValueForKey(QStringLiteral("fr"), QStringLiteral("countryCode"));
    EXPECT_EQ(row->value().toMap(), (QVariantMap{{kWCKAddressCityKey, QStringLiteral("Lyon")},
                                                 {kWCKAddressZIPKey, QStringLiteral("69001")},
                                                 {kWCKAddressCountryCodeKey, QStringLiteral("fr")}}));

    const QVariantMap address{{kWCKAddressStreetKey, QStringLiteral("1 Main St")},
                              {kWCKAddressCityKey, QStringLiteral("Springfield")},
                              {kWCKAddressCountryKey, QStringLiteral("USA")}};
    row->setValue(address);
    EXPECT_EQ(row->value().toMap(), address);
    const struct {
        const char *attribute;
        QVariant value;
    } parts[] = {{"street", QStringLiteral("1 Main St")}, {"city", QStringLiteral("Springfield")},
                 {"countryName", QStringLiteral("USA")},  {"state", QVariant()},
                 {"zipCode", QVariant()},                 {"countryCode", QVariant()}};
    for (const auto &p : parts)
        EXPECT_EQ(row->valueForKey(QString::fromLatin1(p.attribute)), p.value) << p.attribute;
}

TEST_F(PhoneStore, InstantMessagingServicesStayApart)
{
    WCKiPhonePerson *ann = newPerson(QStringLiteral("Ann"), QStringLiteral("Lee"));
    ann->setValueForProperty(var(phoneMulti({{kWCKHomeLabel, QStringLiteral("aim1")}})), kWCKAIMInstantProperty);
    ann->setValueForProperty(var(phoneMulti({{kWCKWorkLabel, QStringLiteral("jab1")}})), kWCKJabberInstantProperty);
    ann->setValueForProperty(var(phoneMulti({{kWCKHomeLabel, QStringLiteral("aim2")}})), kWCKAIMInstantProperty);
    EXPECT_EQ(WCKiPhoneMultiValue::fromVariant(ann->valueForProperty(kWCKJabberInstantProperty))->valueAtIndex(0),
              QStringLiteral("jab1"));
    EXPECT_EQ(WCKiPhoneMultiValue::fromVariant(ann->valueForProperty(kWCKAIMInstantProperty))->count(), 1);
    ann->removeValueForProperty(kWCKJabberInstantProperty);
    EXPECT_FALSE(ann->valueForProperty(kWCKJabberInstantProperty).isValid());
    EXPECT_TRUE(ann->valueForProperty(kWCKAIMInstantProperty).isValid());
    EXPECT_FALSE(ann->valueForProperty(kWCKMSNInstantProperty).isValid());
}

// Writing a multi-valued property again replaces its rows rather than adding
// to them, and removing it by name deletes them from the file; both stamp
// the person. A fault here leaves stale entries that come back on the next
// fetch, which the cached view hides until the store is reopened.
TEST_F(PhoneStore, RewritingOrRemovingAPropertyReplacesItsRows)
{
    const QDateTime past(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    const QDateTime day(QDate(2010, 6, 1), QTime(12, 0), Qt::UTC);
    const QVariantMap lyon{{kWCKAddressCityKey, QStringLiteral("Lyon")}};
    const QVariantMap paris{{kWCKAddressCityKey, QStringLiteral("Paris")}};
    const struct {
        QString property, entity;
        QVariant first, second;
    } cases[] = {
        {kWCKEmailProperty, QStringLiteral("EmailAddress"), QStringLiteral("a@x"), QStringLiteral("b@x")},
        {kWCKPhoneProperty, QStringLiteral("PhoneNumber"), QStringLiteral("+1 555 0100"), QStringLiteral("+1 555 0199")},
        {kWCKOtherDatesProperty, QStringLiteral("OtherDate"), day, day.addDays(1)},
        {kWCKURLsProperty, QStringLiteral("URL"), QStringLiteral("https://a.example"), QStringLiteral("https://b.example")},
        {kWCKAddressProperty, QStringLiteral("PostalAddress"), lyon, paris},
        {kWCKCustomFieldProperty, QStringLiteral("CustomProperty"), QStringLiteral("one"), QStringLiteral("two")},
        {kWCKAIMInstantProperty, QStringLiteral("InstantMessageService"), QStringLiteral("ann_aim"), QStringLiteral("ann2")},
    };
    const auto rowsOf = [this](const QString &entity) { return objectsOfEntity(book->managedObjectContext(), entity); };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.property.toStdString());
        WCKiPhonePerson *ann = newPerson(QStringLiteral("Ann"), QStringLiteral("Lee"));
        const QString id = ann->uniqueId();
        ann->setValueForProperty(var(phoneMulti({{kWCKHomeLabel, c.first}, {kWCKWorkLabel, c.first}})), c.property);
        ann->setValueForProperty(past, kWCKModificationDateProperty);
        ann->setValueForProperty(var(phoneMulti({{kWCKWorkLabel, c.second}})), c.property);
        EXPECT_GT(ann->modificationDate(), past);
        reopen();
        EXPECT_EQ(rowsOf(c.entity), 1);
        const auto read = WCKiPhoneMultiValue::fromVariant(personById(id)->valueForProperty(c.property));
        ASSERT_TRUE(read);
        ASSERT_EQ(read->count(), 1);
        EXPECT_EQ(read->valueAtIndex(0), c.second);

        personById(id)->setValueForProperty(past, kWCKModificationDateProperty);
        personById(id)->removeValueForProperty(c.property);
        EXPECT_GT(personById(id)->modificationDate(), past);
        EXPECT_FALSE(personById(id)->valueForProperty(c.property).isValid());
        reopen();
        EXPECT_EQ(rowsOf(c.entity), 0);
        EXPECT_FALSE(personById(id)->valueForProperty(c.property).isValid());
    }

    // Removing the categories by name takes them all and the primary one.
    WCKiPhonePerson *ann = newPerson(QStringLiteral("Ann"), QStringLiteral("Lee"));
    ann->setValueForProperty(var(phoneMulti({{kWCKLabelCategory, QStringLiteral("11")}, {kWCKLabelCategory, QStringLiteral("12")}})),
                             kWCKLabelProperty);
    ASSERT_EQ(ann->categoryIds().size(), 2);
    ann->removeValueForProperty(kWCKLabelProperty);
    EXPECT_TRUE(ann->categoryIds().isEmpty());
    EXPECT_TRUE(ann->primaryCategoryId().isEmpty());
    EXPECT_FALSE(ann->valueForProperty(kWCKLabelProperty).isValid());
}

TEST_F(PhoneStore, HomePageIsThePrimaryUrlAndKeepsTheOthers)
{
    WCKiPhonePerson *ann = newPerson(QStringLiteral("Ann"), QStringLiteral("Lee"));
    EXPECT_FALSE(ann->valueForProperty(kWCKHomePageProperty).isValid());
    ann->setValueForProperty(QStringLiteral("https://first.example"), kWCKHomePageProperty);
    auto urls = WCKiPhoneMultiValue::fromVariant(ann->valueForProperty(kWCKURLsProperty));
    ASSERT_TRUE(urls);
    ASSERT_EQ(urls->count(), 1);
    EXPECT_EQ(urls->labelAtIndex(0), kWCKWorkLabel);

    ann->setValueForProperty(var(phoneMulti({{kWCKHomeLabel, QStringLiteral("https://a.example")},
                                             {kWCKWorkLabel, QStringLiteral("https://b.example")},
                                             {kWCKOtherLabel, QStringLiteral("https://c.example")}})),
                             kWCKURLsProperty);
    ann->setValueForProperty(QStringLiteral("https://home.example"), kWCKHomePageProperty);
    EXPECT_EQ(ann->valueForProperty(kWCKHomePageProperty).toString(), QStringLiteral("https://home.example"));
    urls = WCKiPhoneMultiValue::fromVariant(ann->valueForProperty(kWCKURLsProperty));
    ASSERT_EQ(urls->count(), 3);
    EXPECT_EQ(urls->valueAtIndex(1).toString(), QStringLiteral("https://b.example"));

    ann->removeValueForProperty(kWCKHomePageProperty);
    EXPECT_FALSE(ann->valueForProperty(kWCKURLsProperty).isValid());
}

// Each kind of role row, alone on a person: what it gives, under which
// label, and that the one value given is the primary one.
TEST_F(PhoneStore, RelatedNamesComeFromNamesAndRecords)
{
    WCKiPhonePerson *bob = newPerson(QStringLiteral("Bob"), QStringLiteral("Ray"));
    WCKiPhoneGroup *team = WCKiPhoneGroup::create(book.get());
    team->setName(QStringLiteral("Team"));
    const struct {
        const char *what;
        QString label, relatedUniqueId, relatedName;
        const char *value; // nullptr: the row gives nothing
        QString shownLabel;
    } cases[] = {
        {"a free name", kWCKSpouseLabel, {}, QStringLiteral("Carl"), "Carl", kWCKSpouseLabel},
        {"a person of the store", kWCKFriendLabel, bob->uniqueId(), {}, "Bob Ray", kWCKFriendLabel},
        {"the id wins over the name", kWCKFriendLabel, bob->uniqueId(), QStringLiteral("Old"), "Bob Ray", kWCKFriendLabel},
        {"a group of the store", kWCKFriendLabel, team->uniqueId(), {}, "Team", kWCKFriendLabel},
        {"an id no record has", kWCKFriendLabel, QStringLiteral("gone:ABPerson"), QStringLiteral("Old"), nullptr, {}},
        {"neither id nor name", kWCKFriendLabel, {}, {}, nullptr, {}},
        {"a row without label", {}, {}, QStringLiteral("Dana"), "Dana", kWCKOtherLabel},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        WCKiPhonePerson *ann = newPerson(QStringLiteral("Ann"), QStringLiteral("Lee"));
        EXPECT_FALSE(ann->valueForProperty(kWCKRelatedNamesProperty).isValid());
        auto *role = ann->managedObjectContext()->insertNewObject<WCKiPhonePersonRole>(QStringLiteral("PersonRole"));
        role->setLabel(c.label);
        role->setRelatedUniqueId(c.relatedUniqueId);
        role->setRelatedName(c.relatedName);
        role->setOwner(ann);
        const auto names = WCKiPhoneMultiValue::fromVariant(ann->valueForProperty(kWCKRelatedNamesProperty));
        // Rows that give nothing still answer a multi-value, an empty one.
        ASSERT_TRUE(names);
        if (!c.value) {
            EXPECT_EQ(names->count(), 0);
            continue;
        }
        ASSERT_EQ(names->count(), 1);
        EXPECT_EQ(names->valueAtIndex(0).toString(), QString::fromUtf8(c.value));
        EXPECT_EQ(names->labelAtIndex(0), c.shownLabel);
        EXPECT_EQ(names->primaryIdentifier(), names->identifierAtIndex(0));
    }
}

// Writing related names replaces every role row by one free-name row per
// entry; removing them leaves no row behind.
TEST_F(PhoneStore, RelatedNamesWrittenReplaceTheRows)
{
    const auto roleRows = [this] { return objectsOfEntity(book->managedObjectContext(), QStringLiteral("PersonRole")); };
    WCKiPhonePerson *ann = newPerson(QStringLiteral("Ann"), QStringLiteral("Lee"));
    ann->setValueForProperty(var(phoneMulti({{kWCKSpouseLabel, QStringLiteral("Carl")}})), kWCKRelatedNamesProperty);
    ann->setValueForProperty(var(phoneMulti({{kWCKMotherLabel, QStringLiteral("Dana")}, {kWCKFatherLabel, QStringLiteral("Eve")}})),
                             kWCKRelatedNamesProperty);
    const QString id = ann->uniqueId();
    reopen();
    WCKiPhonePerson *again = personById(id);
    EXPECT_EQ(roleRows(), 2);
    const auto names = WCKiPhoneMultiValue::fromVariant(again->valueForProperty(kWCKRelatedNamesProperty));
    ASSERT_TRUE(names);
    QStringList entries;
    for (qint64 i = 0; i < names->count(); ++i)
        entries << names->labelAtIndex(i) + QLatin1Char('=') + names->valueAtIndex(i).toString();
    entries.sort();
    EXPECT_EQ(entries, (QStringList{kWCKFatherLabel + QStringLiteral("=Eve"), kWCKMotherLabel + QStringLiteral("=Dana")}));
    for (WCKiPhonePersonRole *role : WCKiPhoneObjectsOfClass<WCKiPhonePersonRole>(again->objectsForKey(QStringLiteral("relatedRoles"))))
        EXPECT_TRUE(role->relatedUniqueId().isEmpty());

    again->removeValueForProperty(kWCKRelatedNamesProperty);
    EXPECT_FALSE(again->valueForProperty(kWCKRelatedNamesProperty).isValid());
    ASSERT_TRUE(book->save());
    EXPECT_EQ(roleRows(), 0);
}

TEST_F(PhoneStore, PropertiesThePersonDoesNotHandle)
{
    WCKiPhonePerson *ann = newPerson(QStringLiteral("Ann"), QStringLiteral("Lee"));
    const QString unknown = QStringLiteral("NoSuchProperty");
    EXPECT_EQ(expectUnknownProperty([&] { ann->valueForProperty(unknown); }), QStringLiteral("Unknown Property!"));
    EXPECT_EQ(expectUnknownProperty([&] { ann->setValueForProperty(1, unknown); }), QStringLiteral("Unknown Property!"));
    EXPECT_EQ(expectUnknownProperty([&] { ann->removeValueForProperty(unknown); }), QStringLiteral("Unknown Property!"));
    EXPECT_EQ(expectUnknownProperty([&] { ann->setValueForProperty(QStringLiteral("x"), kWCKEmailProperty); }),
              QStringLiteral("Unknown MultiValue class!"));
    EXPECT_EQ(expectUnknownProperty([&] { ann->_makeMultiValue(WCKiPhoneMultiValue::create(), QStringLiteral("x")); }),
              QStringLiteral("Unknown Transient Key!"));
    EXPECT_EQ(expectUnknownProperty([&] { ann->setValueForIphoneOSProperty(1, kWCKFirstNameProperty); }),
              QStringLiteral("Not implemented method call exception"));
    // The dates read by name as they are written by name.
    EXPECT_EQ(ann->valueForProperty(kWCKModificationDateProperty).toDateTime(), ann->modificationDate());
    EXPECT_EQ(ann->valueForProperty(kWCKCreationDateProperty).toDateTime(), ann->creationDate());
}

TEST_F(PhoneStore, ChangesStampTheModificationDateButNilChangesNothing)
{
    const QDateTime past(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    WCKiPhonePerson *ann = newPerson(QStringLiteral("Ann"), QStringLiteral("Lee"));
    WCKiPhoneGroup *team = WCKiPhoneGroup::create(book.get());
    for (WCKiPhoneRecord *record : std::initializer_list<WCKiPhoneRecord *>{ann, team}) {
        record->setValueForProperty(past, kWCKModificationDateProperty);
        EXPECT_EQ(record->modificationDate(), past);
        record->setValueForProperty(QVariant(), kWCKUIDProperty);
        EXPECT_EQ(record->modificationDate(), past);
        EXPECT_FALSE(record->uniqueId().isEmpty());
    }
    ann->setValueForProperty(QStringLiteral("Anne"), kWCKFirstNameProperty);
    team->setValueForProperty(QStringLiteral("Team"), kWCKGroupNameProperty);
    EXPECT_GT(ann->modificationDate(), past);
    EXPECT_GT(team->modificationDate(), past);
}

TEST_F(PhoneStore, PictureIsStoredAndLargeOnesShrunk)
{
    WCKiPhonePerson *ann = newPerson(QStringLiteral("Ann"), QStringLiteral("Lee"));
    const QDateTime past(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    ann->setValueForProperty(past, kWCKModificationDateProperty);
    ann->setImageData({});
    EXPECT_GT(ann->modificationDate(), past);

    const QByteArray small("small picture bytes");
    ann->setImageData(small);
    EXPECT_EQ(ann->imageData(), small);

    // The same bytes again are no change.
    ann->setValueForProperty(past, kWCKModificationDateProperty);
    ann->setImageData(small);
    EXPECT_EQ(ann->modificationDate(), past);

    // Noise does not compress: a PNG of it this size is well over 100 KB.
    // Wide or tall, the stored JPEG fits inside 320 by 320 with the
    // picture's proportions.
    const struct {
        QSize given, stored;
    } sizes[] = {{{640, 480}, {320, 240}}, {{480, 640}, {240, 320}}};
    for (const auto &c : sizes) {
        SCOPED_TRACE(c.given.width());
        QImage noise(c.given, QImage::Format_RGB32);
        QRandomGenerator random(7);
        for (int y = 0; y < noise.height(); ++y)
            for (int x = 0; x < noise.width(); ++x)
                noise.setPixel(x, y, random.generate());
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(noise.save(&buffer, "PNG"));
        ASSERT_GT(png.size(), 102400);
        ann->setImageData(png);
        const QImage stored = QImage::fromData(ann->imageData(), "JPEG");
        ASSERT_FALSE(stored.isNull());
        EXPECT_EQ(stored.size(), c.stored);
    }

    const QString id = ann->uniqueId();
    const QByteArray jpeg = ann->imageData();
    reopen();
    EXPECT_EQ(personById(id)->imageData(), jpeg);
    personById(id)->setImageData({});
    EXPECT_TRUE(personById(id)->imageData().isEmpty());
}

// Oversized bytes that make no picture give nothing to store: the person's
// picture goes, as it does for nil, and the change is stamped.
TEST_F(PhoneStore, OversizedBytesThatAreNoPictureRemoveIt)
{
    WCKiPhonePerson *ann = newPerson(QStringLiteral("Ann"), QStringLiteral("Lee"));
    ann->setImageData(QByteArray("small picture bytes"));
    ASSERT_FALSE(ann->imageData().isEmpty());
    const QDateTime past(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    ann->setValueForProperty(past, kWCKModificationDateProperty);
    ann->setImageData(QByteArray(102401, 'x'));
    EXPECT_TRUE(ann->imageData().isEmpty());
    EXPECT_GT(ann->modificationDate(), past);
    ASSERT_TRUE(book->save());
    EXPECT_EQ(objectsOfEntity(book->managedObjectContext(), QStringLiteral("Image")), 0);
}

// ---- categories -------------------------------------------------------------

TEST_F(PhoneStore, CategoriesAreSharedObjectsWithAPrimaryOne)
{
    WCKiPhonePerson *ann = newPerson(QStringLiteral("Ann"), QStringLiteral("Lee"));
    WCKiPhoneGroup *team = WCKiPhoneGroup::create(book.get());
    EXPECT_FALSE(ann->valueForProperty(kWCKLabelProperty).isValid());
    ann->setCategoryIds({QStringLiteral("7"), QStringLiteral("9")});
    team->setCategoryIds({QStringLiteral("9")});
    EXPECT_FALSE(ann->primaryCategoryId().isEmpty());
    ann->setPrimaryCategoryId(QStringLiteral("9"));
    const QString annId = ann->uniqueId(), teamId = team->uniqueId();
    reopen();

    WCKiPhonePerson *again = personById(annId);
    EXPECT_EQ(again->categoryIds(), (QSet<QString>{"7", "9"}));
    EXPECT_EQ(again->primaryCategoryId(), QStringLiteral("9"));
    const auto list = WCKiPhoneMultiValue::fromVariant(again->valueForProperty(kWCKLabelProperty));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->count(), 2);
    EXPECT_EQ(list->labelAtIndex(0), kWCKLabelCategory);
    EXPECT_EQ(list->primaryValue().toString(), QStringLiteral("9"));
    auto *group = qobject_cast<WCKiPhoneGroup *>(book->recordForUniqueId(teamId));
    EXPECT_EQ(group->categoryIds(), QSet<QString>{"9"});
    // One category object per id, shared by the records.
    const auto categories = WFKManagedObjectContextAdditions::executeFetchRequestWithEntityName(
        book->managedObjectContext(), QStringLiteral("Category"), platform::Predicate());
    ASSERT_TRUE(categories);
    EXPECT_EQ(categories->size(), 2);
}

TEST_F(PhoneStore, NewCategoriesWaitForTheStoreSave)
{
    WCKiPhonePerson *ann = newPerson(QStringLiteral("Ann"), QStringLiteral("Lee"));
    ASSERT_TRUE(book->save());
    ann->setCategoryIds({QStringLiteral("5")});
    // Nothing was saved behind the caller's back.
    EXPECT_TRUE(book->hasUnsavedChanges());
    book->managedObjectContext()->rollback();
    EXPECT_TRUE(ann->categoryIds().isEmpty());
}

TEST_F(PhoneStore, CategoryEdits)
{
    WCKiPhonePerson *ann = newPerson(QStringLiteral("Ann"), QStringLiteral("Lee"));
    ann->setCategoryIds({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    ann->setPrimaryCategoryId(QStringLiteral("2"));

    ann->removeCategoriesIds({QStringLiteral("2")});
    EXPECT_EQ(ann->categoryIds(), (QSet<QString>{"1", "3"}));
    EXPECT_TRUE(ann->categoryIds().contains(ann->primaryCategoryId()));

    // A primary id that is set stays, even when it is not among the new ids.
    const QString primary = ann->primaryCategoryId();
    ann->setCategoryIds({QStringLiteral("8")});
    EXPECT_EQ(ann->primaryCategoryId(), primary);

    ann->addCategoriesIds({QStringLiteral("4")});
    EXPECT_EQ(ann->categoryIds(), (QSet<QString>{"8", "4"}));
    ann->addCategoriesIds({QStringLiteral("0")});
    EXPECT_TRUE(ann->categoryIds().isEmpty());
    EXPECT_EQ(ann->primaryCategoryId(), primary);

    ann->setCategoryIds({QStringLiteral("1"), QStringLiteral("2")});
    ann->setPrimaryCategoryId(QStringLiteral("0"));
    EXPECT_TRUE(ann->categoryIds().isEmpty());
    EXPECT_TRUE(ann->primaryCategoryId().isEmpty());

    ann->setCategoryIds({});
    EXPECT_TRUE(ann->categoryIds().isEmpty());
    EXPECT_TRUE(ann->primaryCategoryId().isEmpty());
}

TEST_F(PhoneStore, CategoryListWrittenByName)
{
    WCKiPhoneGroup *team = WCKiPhoneGroup::create(book.get());
    auto list = phoneMulti({{kWCKLabelCategory, QStringLiteral("11")}, {kWCKLabelCategory, QStringLiteral("12")}});
    list->setPrimaryIdentifier(list->identifierAtIndex(1));
    team->setValueForProperty(var(list), kWCKLabelProperty);
    EXPECT_EQ(team->categoryIds(), (QSet<QString>{"11", "12"}));
    EXPECT_EQ(team->primaryCategoryId(), QStringLiteral("12"));
}

// ---- groups -----------------------------------------------------------------

TEST_F(PhoneStore, GroupMembershipAndNesting)
{
    WCKiPhonePerson *ann = newPerson(QStringLiteral("Ann"), QStringLiteral("Lee"));
    WCKiPhoneGroup *team = WCKiPhoneGroup::create(book.get());
    WCKiPhoneGroup *all = WCKiPhoneGroup::create(book.get());
    EXPECT_TRUE(team->addMember(ann));
    EXPECT_FALSE(team->addMember(ann));
    EXPECT_EQ(team->members().size(), 1);
    EXPECT_EQ(ann->modificationDate(), team->modificationDate());
    EXPECT_TRUE(all->addMember(ann));
    EXPECT_EQ(ann->parentGroups().size(), 2);

    EXPECT_TRUE(all->addSubgroup(team));
    EXPECT_FALSE(all->addSubgroup(team));
    EXPECT_EQ(team->parentGroups(), QList<WCKiPhoneGroup *>{all});
    EXPECT_TRUE(all->parentGroups().isEmpty());
    const QString teamId = team->uniqueId(), allId = all->uniqueId(), annId = ann->uniqueId();
    reopen();

    auto *team2 = qobject_cast<WCKiPhoneGroup *>(book->recordForUniqueId(teamId));
    auto *all2 = qobject_cast<WCKiPhoneGroup *>(book->recordForUniqueId(allId));
    ASSERT_TRUE(team2 && all2);
    EXPECT_EQ(team2->parentGroup(), all2);
    EXPECT_TRUE(team2->removeMember(personById(annId)));
    EXPECT_FALSE(team2->removeMember(personById(annId)));
    EXPECT_TRUE(all2->removeSubgroup(team2));
    EXPECT_TRUE(team2->parentGroups().isEmpty());
    EXPECT_EQ(personById(annId)->parentGroups(), QList<WCKiPhoneGroup *>{all2});
}

TEST_F(PhoneStore, GroupIgnoresPropertiesItDoesNotHandle)
{
    WCKiPhoneGroup *team = WCKiPhoneGroup::create(book.get());
    EXPECT_NO_THROW(team->setValueForProperty(QStringLiteral("x"), kWCKFirstNameProperty));
    EXPECT_FALSE(team->valueForProperty(kWCKFirstNameProperty).isValid());
    EXPECT_NO_THROW(team->removeValueForProperty(kWCKFirstNameProperty));
}

// What a group's edits stamp: the group itself (not a subgroup), except a
// modification date given by name, which is kept as given.
TEST_F(PhoneStore, GroupEditsStampTheGroup)
{
    const QDateTime past(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    const QDateTime given(QDate(2005, 3, 4), QTime(5, 6), Qt::UTC);
    WCKiPhoneGroup *team = WCKiPhoneGroup::create(book.get());
    WCKiPhoneGroup *sub = WCKiPhoneGroup::create(book.get());
    const struct {
        const char *name;
        std::function<void()> call;
        bool stamped;
    } cases[] = {
        {"name", [&] { team->setValueForProperty(QStringLiteral("Team"), kWCKGroupNameProperty); }, true},
        {"creation date", [&] { team->setValueForProperty(given, kWCKCreationDateProperty); }, true},
        {"unhandled name", [&] { team->setValueForProperty(QStringLiteral("x"), kWCKNoteProperty); }, true},
        {"name removed", [&] { team->removeValueForProperty(kWCKGroupNameProperty); }, true},
        {"unhandled name removed", [&] { team->removeValueForProperty(kWCKNoteProperty); }, false},
        {"subgroup added", [&] { team->addSubgroup(sub); }, true},
        {"subgroup removed", [&] { team->removeSubgroup(sub); }, true},
        {"subgroup removed again", [&] { team->removeSubgroup(sub); }, false},
        {"categories", [&] { team->setCategoryIds({QStringLiteral("4")}); }, true},
    };
    for (const auto &c : cases) {
        team->setValueForProperty(past, kWCKModificationDateProperty);
        sub->setValueForProperty(past, kWCKModificationDateProperty);
        c.call();
        EXPECT_EQ(team->modificationDate() > past, c.stamped) << c.name;
        EXPECT_EQ(sub->modificationDate(), past) << c.name;
    }
    team->setValueForProperty(given, kWCKModificationDateProperty);
    EXPECT_EQ(team->modificationDate(), given);
    EXPECT_EQ(team->creationDate(), given);
    EXPECT_TRUE(team->name().isEmpty());
}

// ---- dictionary forms -------------------------------------------------------

TEST_F(PhoneStore, DictionaryFormsCopyRecords)
{
    WCKiPhonePerson *ann = newPerson(QStringLiteral("Ann"), QStringLiteral("Lee"));
    auto mails = phoneMulti({{kWCKWorkLabel, QStringLiteral("ann@work.example")}});
    ann->setValueForProperty(var(mails), kWCKEmailProperty);
    ann->setCategoryIds({QStringLiteral("3")});

    const QVariantMap dictionary = ann->dictionaryRepresentation();
    EXPECT_EQ(dictionary.value(kWCKFirstNameProperty).toString(), QStringLiteral("Ann"));
    EXPECT_EQ(dictionary.value(kWCKUIDProperty).toString(), ann->uniqueId());
    EXPECT_FALSE(dictionary.contains(kWCKMiddleNameProperty));
    const auto copied = WCKiPhoneMultiValue::fromVariant(dictionary.value(kWCKEmailProperty));
    ASSERT_TRUE(copied);
    EXPECT_NE(copied, mails);
    EXPECT_TRUE(copied->isEqualTo(*mails));
    for (const QString &key : dictionary.keys())
        EXPECT_TRUE(WCKiPhonePerson::properties().contains(key)) << key.toStdString();

    const QVariantMap osx = ann->osxDictionaryRepresentation();
    const auto ab = platform::ABMultiValue::fromVariant(osx.value(kWCKEmailProperty));
    ASSERT_TRUE(ab);
    EXPECT_EQ(ab->identifiers(), mails->allIdentifiers());
    EXPECT_EQ(ab->primaryIdentifier(), mails->primaryIdentifier());
    EXPECT_TRUE(platform::ABMultiValue::isMultiValue(osx.value(kWCKLabelProperty)));

    // Loading into another person gives the same dictionary back.
    WCKiPhonePerson *copy = newPerson(QStringLiteral("Zed"), QStringLiteral("Zo"));
    copy->setValueForProperty(QStringLiteral("Middle"), kWCKMiddleNameProperty);
    copy->loadFromDictionaryRepresentation(osx);
    EXPECT_FALSE(copy->valueForProperty(kWCKMiddleNameProperty).isValid());
    EXPECT_EQ(copy->valueForProperty(kWCKFirstNameProperty).toString(), QStringLiteral("Ann"));
    EXPECT_EQ(copy->categoryIds(), QSet<QString>{"3"});
    const auto copiedMails = WCKiPhoneMultiValue::fromVariant(copy->valueForProperty(kWCKEmailProperty));
    ASSERT_TRUE(copiedMails);
    EXPECT_TRUE(copiedMails->isEqualTo(*mails));
}

TEST_F(PhoneStore, MergingLeavesAbsentKeysAndHomePage)
{
    WCKiPhonePerson *ann = newPerson(QStringLiteral("Ann"), QStringLiteral("Lee"));
    ann->mergeWithDictionaryRepresentation({{kWCKLastNameProperty, QStringLiteral("Lane")},
                                            {kWCKHomePageProperty, QStringLiteral("https://x.example")}});
    EXPECT_EQ(ann->valueForProperty(kWCKFirstNameProperty).toString(), QStringLiteral("Ann"));
    EXPECT_EQ(ann->valueForProperty(kWCKLastNameProperty).toString(), QStringLiteral("Lane"));
    EXPECT_FALSE(ann->valueForProperty(kWCKURLsProperty).isValid());
}

TEST_F(PhoneStore, GroupDictionaryForms)
{
    WCKiPhoneGroup *team = WCKiPhoneGroup::create(book.get());
    team->setValueForProperty(QStringLiteral("Team"), kWCKGroupNameProperty);
    const QVariantMap dictionary = team->dictionaryRepresentation();
    EXPECT_EQ(dictionary.keys(), (QStringList{kWCKGroupNameProperty, kWCKUIDProperty}));
    EXPECT_EQ(team->objectForKey(QVariant(kWCKGroupNameProperty)).toString(), QStringLiteral("Team"));
    EXPECT_THROW(team->objectForKey(QVariant(42)), WCKiPhoneException);
    EXPECT_THROW(team->setObjectForKey(QStringLiteral("x"), QVariant(42)), WCKiPhoneException);

    QVariantMap withoutName = dictionary;
    withoutName.remove(kWCKGroupNameProperty);
    team->loadFromDictionaryRepresentation(withoutName);
    EXPECT_TRUE(team->name().isEmpty());
    EXPECT_EQ(team->uniqueId(), dictionary.value(kWCKUIDProperty).toString());
}

// ---- display ----------------------------------------------------------------

TEST_F(PhoneStore, DisplayNames)
{
    const QString noName = WCKLocalizedString(QStringLiteral("No Name"));
    const QString noOrganization = WCKLocalizedString(QStringLiteral("No Organization Name"));
    const struct {
        const char *first, *middle, *last;
        const char *firstFirst, *lastFirst;
    } cases[] = {
        {"Ann", "Mary", "Lee", "Ann Mary Lee", "Lee Ann Mary"},
        {"Ann", "", "Lee", "Ann Lee", "Lee Ann"},
        {"Ann", "Mary", "", "Ann Mary", "Ann Mary"},
        {"", "Mary", "Lee", "Mary Lee", "Lee Mary"},
        {"", "", "Lee", "Lee", "Lee"},
    };
    for (const auto &c : cases) {
        WCKiPhonePerson *person = WCKiPhonePerson::create(book.get());
        for (const auto &[value, property] : {std::pair{c.first, kWCKFirstNameProperty},
                                              {c.middle, kWCKMiddleNameProperty}, {c.last, kWCKLastNameProperty}}) {
            if (*value)
                person->setValueForProperty(QString::fromUtf8(value), property);
        }
        EXPECT_EQ(person->displayFullName(), QString::fromUtf8(c.firstFirst));
        EXPECT_EQ(person->displayFullNameStartingWithName(), QString::fromUtf8(c.lastFirst));
    }
    WCKiPhonePerson *nobody = WCKiPhonePerson::create(book.get());
    EXPECT_EQ(nobody->displayName(), noName);
    EXPECT_EQ(nobody->displayFullNameWithOrgName(), noName);
    EXPECT_EQ(nobody->displayOrgNameWithFullName(), noOrganization);

    WCKiPhonePerson *company = WCKiPhonePerson::create(book.get());
    company->setValueForProperty(qlonglong(1), kWCKPersonFlags);
    EXPECT_EQ(company->displayName(), noOrganization);
    company->setValueForProperty(QStringLiteral("Acme"), kWCKOrganizationProperty);
    company->setValueForProperty(QStringLiteral("Ann"), kWCKFirstNameProperty);
    EXPECT_EQ(company->displayName(), QStringLiteral("Acme"));
    EXPECT_EQ(company->displayFullNameWithOrgName(), QStringLiteral("Ann - Acme"));
    EXPECT_EQ(company->displayOrgNameWithFullName(), QStringLiteral("Acme - Ann"));
}

TEST_F(PhoneStore, SameDisplayNamesAreOrderedByUniqueId)
{
    WCKiPhonePerson *a = newPerson(QStringLiteral("ann"), QStringLiteral("lee"));
    WCKiPhonePerson *b = newPerson(QStringLiteral("Ann"), QStringLiteral("Lee"));
    const int byId = a->uniqueId() < b->uniqueId() ? -1 : 1;
    EXPECT_EQ(WCKiPhonePersonCompareDisplayName(a, b), byId);
    EXPECT_EQ(WCKiPhonePersonCompareDisplayName(b, a), -byId);
    WCKiPhonePerson *zed = newPerson(QStringLiteral("Zed"), QStringLiteral("Zo"));
    EXPECT_EQ(WCKiPhonePersonCompareDisplayName(a, zed), -1);
    EXPECT_EQ(a->compare(a), 0);
}
