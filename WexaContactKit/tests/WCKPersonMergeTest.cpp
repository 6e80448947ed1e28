// Merging an existing contact (T) with an incoming one (O), storing the
// result, and the sort functions of contacts.

#include "WCKEditableCopyPerson.h"
#include "WCKPersonCompare.h"
#include "WCKPersonSortValues.h"
#include "WCKPersonMerge.h"
#include "WCKRemotePerson.h"
#include "WCKTestBook.h"

#include "platform/foundation/UserDefaults.h"

#include <QDateTime>
#include <QLocale>

#include <numeric>
#include <thread>

using namespace wcktest;

namespace {

WCKPersonPtr mergeCard(const QVariantMap &values)
{
    QVariantMap dictionary = values;
    if (!dictionary.contains(kABUIDProperty))
        dictionary.insert(kABUIDProperty, abNewUniqueString() + QStringLiteral(":ABPerson"));
    return WCKEditableCopyPerson::personWithDictionary(dictionary);
}

QStringList valuesOrZips(const QVariant &stored)
{
    QStringList out;
    if (auto mv = ABMultiValue::fromVariant(stored))
        for (const QVariant &v : mv->values())
            out << (v.metaType().id() == QMetaType::QVariantMap ? v.toMap().value(kABAddressZIPKey).toString()
                                                                  : v.toString());
    return out;
}

// The flags of a merged list, in the list's order.
QVariantList entryFlags(const QVariant &stored, const QVariantMap &flags)
{
    QVariantList out;
    if (auto mv = ABMultiValue::fromVariant(stored))
        for (const QString &id : mv->identifiers())
            out << flags.value(id).toInt();
    return out;
}

QVariantMap address(const QString &street, const QString &zip, const QString &state = {},
                    const QString &country = {})
{
    QVariantMap a{{kABAddressStreetKey, street}, {kABAddressZIPKey, zip}};
    if (!state.isEmpty())
        a.insert(kABAddressStateKey, state);
    if (!country.isEmpty())
        a.insert(kABAddressCountryKey, country);
    return a;
}

struct SortCase
{
    const char *name;
    WCKPersonCompareFunction function;
    QString context;
    QStringList order; // of the unique ids
};

// Each case sorts the same list, given in the order shown.
template<size_t N>
void checkSortCases(const QList<WCKPersonPtr> &people, const SortCase (&cases)[N])
{
    for (const SortCase &c : cases) {
        QList<WCKPersonPtr> sorted = people;
        WCKSortPersons(sorted, c.function, &c.context);
        QStringList ids;
        for (const auto &p : sorted)
            ids << p->uniqueId();
        EXPECT_EQ(ids, c.order) << c.name;
    }
}

} // namespace

TEST(WCKPersonMerge, SingleValuesBirthdaysAndNotes)
{
    const QDateTime morning(QDate(1980, 2, 3), QTime(8, 0)), evening(QDate(1980, 2, 3), QTime(22, 0));
    struct Case {
        const char *name;
        QString property;
        QVariant mine, theirs, expected;
        int flag;
    } cases[] = {
        {"different last names: theirs", kABLastNameProperty, "Lee", "Li", "Li", 2},
        {"only ours", kABNicknameProperty, "Bo", {}, "Bo", 0},
        {"only theirs", kABJobTitleProperty, {}, "Chef", "Chef", 1},
        {"related-property kept", kABDepartmentProperty, "R&D", {}, "R&D", 0},
        {"same birthday day: ours", kABBirthdayProperty, morning, evening, morning, 0},
        {"other birthday: theirs", kABBirthdayProperty, morning, morning.addDays(3), morning.addDays(3), 2},
        {"birthday only theirs", kABBirthdayProperty, {}, evening, evening, 1},
        {"birthday only ours", kABBirthdayProperty, morning, {}, morning, 0},
        {"notes joined", kABNoteProperty, "abc", "def", "abc\ndef", 2},
        {"equal notes once", kABNoteProperty, "abc", "abc", "abc", 2},
        {"note only theirs", kABNoteProperty, {}, "def", "def", 1},
        {"note only ours", kABNoteProperty, "abc", {}, "abc", 0},
    };
    for (const Case &c : cases) {
        QVariantMap t, o;
        if (c.mine.isValid())
            t.insert(c.property, c.mine);
        if (c.theirs.isValid())
            o.insert(c.property, c.theirs);
        QVariantMap flags;
        const auto merged = mergeCard(t)->mergeWithPerson(*mergeCard(o), &flags);
        EXPECT_EQ(merged->valueForProperty(c.property), c.expected) << c.name;
        EXPECT_EQ(flags.value(c.property).toInt(), c.flag) << c.name;
    }
}

TEST(WCKPersonMerge, Lists)
{
    struct Case {
        const char *name;
        QString property;
        QVariant mine, theirs;
        QStringList values;
        QVariantList flags;
        QString primaryValue;
    } cases[] = {
        {"e-mails: ours then their new ones", kABEmailProperty,
         multi({{kABHomeLabel, "x"}, {kABWorkLabel, "y"}}, 1), multi({{kABHomeLabel, "y"}, {kABWorkLabel, "z"}}),
         {"x", "y", "z"}, {0, 0, 1}, "y"},
        {"e-mails only theirs keep their primary", kABEmailProperty, {},
         multi({{kABHomeLabel, "p"}, {kABWorkLabel, "q"}}, 1), {"p", "q"}, {1, 1}, "q"},
        {"addresses: a partly changed one is replaced", kABAddressProperty,
         multi({{kABHomeLabel, address("1 Main", "111")}}), multi({{kABHomeLabel, address("1 Main", "222")}}),
         {"222"}, {2}, "222"},
        {"addresses: an entirely different one is added", kABAddressProperty,
         multi({{kABHomeLabel, address("1 Main", "111", "S1", "C1")}}),
         multi({{kABHomeLabel, address("9 Side", "999", "S9", "C9")}}), {"111", "999"}, {0, 1}, "111"},
        {"addresses: identical kept once", kABAddressProperty, multi({{kABHomeLabel, address("1 Main", "111")}}),
         multi({{kABHomeLabel, address("1 Main", "111")}}), {"111"}, {0}, "111"},
        {"addresses only ours keep their primary", kABAddressProperty,
         multi({{kABHomeLabel, address("1 Main", "111")}, {kABWorkLabel, address("2 Dock", "222")}}, 1), {},
         {"111", "222"}, {0, 0}, "222"},
        // Their card holds the label twice: no single one of theirs to
        // compare ours with, so ours stay and theirs come as new ones.
        {"addresses: a label theirs holds twice replaces none of ours", kABAddressProperty,
         multi({{kABHomeLabel, address("1 Main", "111")}, {kABHomeLabel, address("2 Dock", "222")}}),
         multi({{kABHomeLabel, address("1 Main", "333")}, {kABHomeLabel, address("2 Dock", "444")}}),
         {"111", "222", "333", "444"}, {0, 0, 1, 1}, "111"},
        // The new addresses are those of the incoming card that are none of
        // ours, in its order: one it holds twice comes twice.
        {"addresses: new ones in their order, a repeated one twice", kABAddressProperty,
         multi({{kABHomeLabel, address("1 Main", "111", "S1", "C1")}}),
         multi({{kABWorkLabel, address("9 Side", "999")}, {kABOtherLabel, address("1 Main", "111", "S1", "C1")},
                {kABWorkLabel, address("5 Loop", "555")}, {kABWorkLabel, address("9 Side", "999")}}),
         {"111", "999", "555", "999"}, {0, 1, 1, 1}, "111"},
    };
    for (const Case &c : cases) {
        QVariantMap flags;
        const auto merged = mergeCard({{c.property, c.mine}})->mergeWithPerson(*mergeCard({{c.property, c.theirs}}), &flags);
        const QVariant list = merged->valueForProperty(c.property);
        EXPECT_EQ(valuesOrZips(list), c.values) << c.name;
        EXPECT_EQ(entryFlags(list, flags.value(c.property).toMap()), c.flags) << c.name;
        const auto mv = ABMultiValue::fromVariant(list);
        ASSERT_TRUE(mv) << c.name;
        const QVariant primary = mv->primaryValue();
        EXPECT_EQ(primary.metaType().id() == QMetaType::QVariantMap ? primary.toMap().value(kABAddressZIPKey).toString()
                                                                      : primary.toString(),
                  c.primaryValue)
            << c.name;
    }
}

TEST(WCKPersonMerge, EveryPropertyOfTheListSurvives)
{
    const auto t = mergeCard({{kABRelatedNamesProperty, multi({{kABSpouseLabel, "Sam"}})},
                         {kWCKCustomFieldProperty, multi({{QStringLiteral("Size"), "L"}})},
                         {kWCKLabelProperty, multi({{kWCKLabelCategory, "4"}})},
                         {kWCKIndustryProperty, QStringLiteral("Textiles")},
                         {kWCKRatingProperty, 3}});
    const auto merged = t->mergeWithPerson(*mergeCard({{kABFirstNameProperty, QStringLiteral("Kim")}}));
    for (const QString &property : {kABRelatedNamesProperty, kWCKCustomFieldProperty, kWCKLabelProperty,
                                    kWCKIndustryProperty, kWCKRatingProperty, kABFirstNameProperty})
        EXPECT_TRUE(merged->valueForProperty(property).isValid()) << property.toStdString();
}

TEST_F(SeededStore, ReplacingKeepsWhatTheBookRefusesAndHonoursWithheldPictures)
{
    WCKPersonPtr stored = person(carol);
    ASSERT_TRUE(stored->setImageData(QByteArray("jpeg-bytes")));
    auto incoming = WCKRemotePerson::personFromDictionary(
        {{kABUIDProperty, carol->uniqueId()},
         {kABFirstNameProperty, QStringLiteral("Carola")},
         {kABLastNameProperty, QStringLiteral("Durand")},
         {kABBirthdayProperty, QStringLiteral("not a date")}});
    incoming->setImageData(QByteArray("")); // the peer withheld the picture
    stored->replaceWithWCKPerson(*incoming);
    EXPECT_EQ(stored->valueForProperty(kABFirstNameProperty).toString(), QStringLiteral("Carola"));
    EXPECT_FALSE(stored->valueForProperty(kABOrganizationProperty).isValid()) << "absent in the other: removed";
    EXPECT_FALSE(stored->valueForProperty(kABBirthdayProperty).isValid()) << "refused by the book: not cached";
    EXPECT_EQ(stored->imageData(), QByteArray("jpeg-bytes"));

    incoming->setImageData(QByteArray()); // no picture at all
    stored->replaceWithWCKPerson(*incoming);
    EXPECT_TRUE(stored->imageData().isEmpty());
}

// An imported card merged into a stored contact and stored there: the
// contact keeps the date it was created, in the book as well.
TEST_F(SeededStore, StoringAMergeKeepsTheContactsCreationDate)
{
    WCKPersonPtr stored = person(carol);
    const QDateTime created = stored->valueForProperty(kABCreationDateProperty).toDateTime();
    ASSERT_TRUE(created.isValid());
    const auto imported = WCKEditableCopyPerson::personWithDictionary(
        {{kABUIDProperty, QStringLiteral("imported:ABPerson")}, {kABFirstNameProperty, QStringLiteral("Carola")}});
    stored->replaceWithWCKPerson(*stored->mergeWithPerson(*imported));
    ASSERT_TRUE(book->save());
    EXPECT_EQ(stored->valueForProperty(kABFirstNameProperty).toString(), QStringLiteral("Carola"));
    EXPECT_EQ(stored->valueForProperty(kABCreationDateProperty).toDateTime(), created);
    EXPECT_EQ(carol->valueForProperty(kABCreationDateProperty).toDateTime(), created);
    EXPECT_TRUE(stored->valueForProperty(kABModificationDateProperty).isValid());
}

TEST(WCKPersonCompare, SortTables)
{
    const auto a = mergeCard({{kABUIDProperty, "A:ABPerson"}, {kABNicknameProperty, "zed"},
                         {kABEmailProperty, multi({{kABHomeLabel, "b@x"}})}});
    const auto b = mergeCard({{kABUIDProperty, "B:ABPerson"}, {kABNicknameProperty, "Ace"},
                         {kABPersonFlags, kABShowAsCompany}, {kABOrganizationProperty, "Org"}});
    const auto cc = mergeCard({{kABUIDProperty, "C:ABPerson"}, {kABEmailProperty, multi({{kABHomeLabel, "A@x"}})},
                         {kABFirstNameProperty, "Ann"}});
    const auto d = mergeCard({{kABUIDProperty, "D:ABPerson"},
                         {kABAddressProperty, multi({{kABHomeLabel, address("2 Rue", "75001")}})}});
    const SortCase cases[] = {
        {"single value: missing first", WCKPersonCompareABProperty, kABNicknameProperty,
         {"C:ABPerson", "D:ABPerson", "B:ABPerson", "A:ABPerson"}},
        {"e-mail: case-insensitive, missing last", WCKPersonCompareABProperty, kABEmailProperty,
         {"C:ABPerson", "A:ABPerson", "B:ABPerson", "D:ABPerson"}},
        {"persons before companies", WCKPersonCompareABProperty, kABPersonFlags,
         {"A:ABPerson", "C:ABPerson", "D:ABPerson", "B:ABPerson"}},
        {"street of the primary address", WCKPersonCompareABProperty, kABAddressStreetKey,
         {"D:ABPerson", "A:ABPerson", "B:ABPerson", "C:ABPerson"}},
        {"display name (\"No Name\" sorts as a text)", WCKPersonCompareDisplayName, {}, {"C:ABPerson", "A:ABPerson", "D:ABPerson", "B:ABPerson"}},
    };
    checkSortCases({d, cc, b, a}, cases);
}

// A sort by values read once orders as the compare functions do, in the C
// locale (texts compared ignoring case) and in a localized one (collation
// keys): accents, case, missing and empty values, equal texts.
TEST(WCKPersonCompare, SortByValuesOrdersAsTheCompareFunctions)
{
    QList<WCKPersonPtr> people;
    const char *nicknames[] = {"émile", "Emile", "eve", "Zoe", "zoé", "adam", "Ádám", "", nullptr, "EVE", "ß", "ss", "Ω"};
    int n = 0;
    for (const char *nickname : nicknames) {
        QVariantMap values{{kABUIDProperty, QStringLiteral("%1:ABPerson").arg(QChar(u'Z' - n))},
                           {kABFirstNameProperty, QString::fromUtf8(nicknames[(n + 3) % std::size(nicknames)])}};
        if (nickname)
            values.insert(kABNicknameProperty, QString::fromUtf8(nickname));
        if (n % 3 == 0)
            values.insert(kABOrganizationProperty, QStringLiteral("Org %1").arg(n % 2));
        if (n % 4 == 1)
            values.insert(kABEmailProperty, multi({{kABHomeLabel, QString::fromUtf8(nickname ? nickname : "")}}));
        if (n % 5 == 2)
            values.insert(kABPersonFlags, kABShowAsCompany);
        people << mergeCard(values);
        ++n;
    }
    struct Case {
        const char *name;
        WCKPersonCompareFunction function;
        QString context;
        WCKPersonSortValue value;
    };
    const Case cases[] = {
        {"nickname", WCKPersonCompareABProperty, kABNicknameProperty, *WCKPersonSortValueForABProperty(kABNicknameProperty)},
        {"organization", WCKPersonCompareABProperty, kABOrganizationProperty,
         *WCKPersonSortValueForABProperty(kABOrganizationProperty)},
        {"e-mail", WCKPersonCompareABProperty, kABEmailProperty, *WCKPersonSortValueForABProperty(kABEmailProperty)},
        {"display name", WCKPersonCompareDisplayName, {}, WCKPersonSortValueDisplayName()},
        {"full name", WCKPersonCompareFullName, {}, WCKPersonSortValueFullName()},
    };
    const auto ids = [](const QList<WCKPersonPtr> &list) {
        QStringList out;
        for (const WCKPersonPtr &p : list)
            out << p->uniqueId();
        return out;
    };
    const auto check = [&] {
        for (const Case &c : cases) {
            QList<WCKPersonPtr> compared = people;
            WCKSortPersons(compared, c.function, &c.context);
            QList<WCKPersonSortItem> items;
            for (const WCKPersonPtr &p : people)
                items << WCKPersonSortItemOf(p, c.value);
            EXPECT_EQ(ids(WCKSortPersonsByValue(items, c.value.presentFirst)), ids(compared))
                << c.name << " in " << QLocale().name().toStdString();
            // The first persons sorted, the others after them as they come:
            // sorting the rest and merging gives the order of the whole.
            for (const qsizetype sortedCount : {qsizetype(1), items.size() / 2, items.size() - 1}) {
                const QList<WCKPersonSortItem> head = items.first(sortedCount);
                std::vector<qsizetype> order(static_cast<size_t>(sortedCount), 0);
                std::iota(order.begin(), order.end(), qsizetype(0));
                WCKSortOrderByValue(head, c.value.presentFirst, order);
                for (qsizetype i = sortedCount; i < items.size(); ++i)
                    order.push_back(i);
                WCKSortOrderByValue(items, c.value.presentFirst, order, sortedCount);
                QList<WCKPersonPtr> merged;
                for (const qsizetype i : order)
                    merged << items[i].person;
                EXPECT_EQ(ids(merged), ids(compared)) << c.name << " merged after " << sortedCount;
            }
        }
    };
    check();
    // A new thread makes its collator for the default locale of the time.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    std::thread(check).join();
    QLocale::setDefault(before);
    EXPECT_FALSE(WCKPersonSortValueForABProperty(kABPersonFlags)) << "ordered by kind, not by a value";
}

TEST(WCKPersonDisplay, FullNames)
{
    struct Case {
        QString first, middle, last;
        const char *firstFirst;
        const char *lastFirst;
    } cases[] = {
        {"Ann", {}, "Lee", "Ann Lee", "Lee Ann"},
        {"Ann", "May", "Lee", "Ann May Lee", "Lee Ann May"},
        {"Ann", "May", {}, "Ann May", "Ann May"},
        {{}, "May", "Lee", "May Lee", "Lee May"},
        {{}, "May", {}, "May", "May"},
        {{}, {}, {}, "No Name", "No Name"},
    };
    for (const Case &c : cases) {
        QVariantMap values;
        if (!c.first.isEmpty())
            values.insert(kABFirstNameProperty, c.first);
        if (!c.middle.isEmpty())
            values.insert(kABMiddleNameProperty, c.middle);
        if (!c.last.isEmpty())
            values.insert(kABLastNameProperty, c.last);
        const auto p = mergeCard(values);
        EXPECT_EQ(p->displayFullNameStartingWithFirstName(), QString::fromUtf8(c.firstFirst));
        EXPECT_EQ(p->displayFullNameStartingWithName(), QString::fromUtf8(c.lastFirst));
    }
    const auto nobody = mergeCard({});
    EXPECT_EQ(nobody->displayFullNameWithOrgName(), QStringLiteral("No Name"));
    EXPECT_EQ(nobody->displayOrgNameWithFullName(), QStringLiteral("No Organization Name"));
    const auto worker = mergeCard({{kABFirstNameProperty, "Ann"}, {kABOrganizationProperty, "Acme"},
                              {kWCKDivisionProperty, "East"}});
    EXPECT_EQ(worker->displayFullNameWithOrgName(), QStringLiteral("Ann - Acme"));
    EXPECT_EQ(worker->displayOrganizationAndUnitName(), QStringLiteral("Acme - East"));
}

TEST(WCKPersonDisplay, AddressLayouts)
{
    QVariantMap a = address("1 High St", "SW1");
    a.insert(kABAddressCityKey, QStringLiteral("London"));
    a.insert(kABAddressCountryCodeKey, QStringLiteral("uk"));
    EXPECT_EQ(WCKPerson::prettyPrintFormattedAddress(a), QStringLiteral("1 High St\nLondon\nSW1\n"));
    a.insert(kABAddressCountryCodeKey, QStringLiteral("x")); // too short: the "us" layout
    EXPECT_EQ(WCKPerson::prettyPrintAddress(a), QStringLiteral("1 High St London SW1 "));
}

// Where the merged card's picture, kind, rating, other dates and categories
// come from.
TEST(WCKPersonMerge, PictureKindRatingDatesAndCategories)
{
    const QDateTime noon(QDate(2001, 5, 6), QTime(12, 0));
    const auto t = mergeCard({{kABPersonFlags, kABShowAsPerson},
                              {kWCKRatingProperty, 2},
                              {kABOtherDatesProperty, multi({{kABAnniversaryLabel, noon}})},
                              {kWCKLabelProperty, multi({{kWCKLabelCategory, "4"}})}});
    const auto o = mergeCard({{kABPersonFlags, kABShowAsCompany},
                              {kWCKRatingProperty, 5},
                              {kABOtherDatesProperty, multi({{kABOtherLabel, noon.addSecs(3600)},
                                                             {kABOtherLabel, noon.addDays(1)}})},
                              {kWCKLabelProperty, multi({{kWCKLabelCategory, "4"}, {kWCKLabelCategory, "9"}})}});
    ASSERT_TRUE(t->setImageData(QByteArray("ours")));
    QVariantMap flags;
    const auto merged = t->mergeWithPerson(*o, &flags);
    EXPECT_FALSE(merged->isCompany()) << "the kind of the existing card stays";
    EXPECT_EQ(merged->valueForProperty(kWCKRatingProperty).toInt(), 5);
    EXPECT_FALSE(flags.contains(kWCKRatingProperty));
    // A date on a day we hold already is not taken again.
    const auto dates = ABMultiValue::fromVariant(merged->valueForProperty(kABOtherDatesProperty));
    ASSERT_TRUE(dates);
    EXPECT_EQ(dates->values(), (QVariantList{noon, noon.addDays(1)}));
    EXPECT_FALSE(flags.contains(kABOtherDatesProperty));
    EXPECT_EQ(valuesOrZips(merged->valueForProperty(kWCKLabelProperty)), (QStringList{"4", "9"}));
    EXPECT_FALSE(flags.contains(kWCKLabelProperty));
    EXPECT_EQ(merged->imageData(), QByteArray("ours")) << "theirs has none";

    ASSERT_TRUE(o->setImageData(QByteArray("theirs")));
    const auto again = t->mergeWithPerson(*o);
    EXPECT_EQ(again->imageData(), QByteArray("theirs"));
    const auto unrated = mergeCard({})->mergeWithPerson(*mergeCard({}));
    EXPECT_FALSE(unrated->valueForProperty(kWCKRatingProperty).isValid());
}

// Sorting by the name with the organization, by a custom field and by the
// postal address, and an address sort asked for a property of no address.
TEST(WCKPersonCompare, NamesCustomFieldsAndAddresses)
{
    const auto acme = mergeCard({{kABUIDProperty, "A:ABPerson"}, {kABPersonFlags, kABShowAsCompany},
                                 {kABOrganizationProperty, "Zeta"}, {kABFirstNameProperty, "Abe"},
                                 {kWCKCustomFieldProperty, multi({{QStringLiteral("Size"), "Apple"},
                                                                  {QStringLiteral("Color"), "red"}})},
                                 {kABAddressProperty, multi({{kABHomeLabel, address("9 Rue", "75009")}})}});
    const auto bob = mergeCard({{kABUIDProperty, "B:ABPerson"}, {kABFirstNameProperty, "Bob"},
                                {kABOrganizationProperty, "Acme"},
                                {kWCKCustomFieldProperty, multi({{QStringLiteral("Color"), "Blue"}})},
                                {kABAddressProperty, multi({{kABWorkLabel, address("1 Main", "10001")}})}});
    const auto cy = mergeCard({{kABUIDProperty, "C:ABPerson"}, {kABLastNameProperty, "Cy"}});
    const SortCase cases[] = {
        // "Bob - Acme", "Cy", and the company as "Zeta - Abe".
        {"full name, a company by its organization", WCKPersonCompareFullName, {},
         {"B:ABPerson", "C:ABPerson", "A:ABPerson"}},
        {"custom field of a label, missing last", WCKPersonCompareCustomFieldWithLabel, QStringLiteral("Color"),
         {"B:ABPerson", "A:ABPerson", "C:ABPerson"}},
        {"primary custom field", WCKPersonCompareCustomFieldWithLabel, QStringLiteral("Primary"),
         {"A:ABPerson", "B:ABPerson", "C:ABPerson"}},
        {"custom field no one has: by id", WCKPersonCompareCustomFieldWithLabel, QStringLiteral("Shoe"),
         {"A:ABPerson", "B:ABPerson", "C:ABPerson"}},
        {"printed primary address, missing last", WCKPersonCompareABProperty, kABAddressProperty,
         {"B:ABPerson", "A:ABPerson", "C:ABPerson"}},
        {"ZIP of the primary address", WCKPersonCompareABProperty, kABAddressZIPKey,
         {"B:ABPerson", "A:ABPerson", "C:ABPerson"}},
        // Refused and logged: the order of the unique ids, nothing thrown.
        {"address sort of a property of no address", WCKPersonCompareABAddressProperty, kABNicknameProperty,
         {"A:ABPerson", "B:ABPerson", "C:ABPerson"}},
    };
    checkSortCases({cy, acme, bob}, cases);
}

TEST(WCKPersonDisplay, PhoneticNamesAndFlatText)
{
    const auto p = mergeCard({{kABUIDProperty, "P:ABPerson"},
                              {kABFirstNameProperty, "Ann"},
                              {kABFirstNamePhoneticProperty, "An"},
                              {kABLastNamePhoneticProperty, "Li"},
                              {kABBirthdayProperty, QDateTime(QDate(1980, 2, 3), QTime(8, 0))},
                              {kABEmailProperty, multi({{kABHomeLabel, "ann@x.example"}})},
                              {kABAddressProperty, multi({{kABHomeLabel, address("1 Main", "111")}})}});
    // First name first whatever the order chosen for full names.
    EXPECT_EQ(p->displayPhoneticFullName(), QStringLiteral("An Li"));
    EXPECT_EQ(mergeCard({})->displayPhoneticFullName(), QStringLiteral("No Name"));

    const QString flat = p->flatStringRepresentation();
    EXPECT_TRUE(flat.startsWith(QStringLiteral("Ann\n"))) << flat.toStdString();
    const QStringList lines = flat.split(QLatin1Char('\n'));
    for (const char *value : {"An", "Li", "ann@x.example", "1 Main", "111"})
        EXPECT_TRUE(lines.contains(QString::fromLatin1(value))) << value;
    // Dates give nothing.
    EXPECT_FALSE(flat.contains(QStringLiteral("1980"))) << flat.toStdString();
}

TEST(WCKPersonDisplay, AddressTablesAndForms)
{
    const QVariantMap table = WCKPerson::addressRepresentationDictionary();
    for (const char *code : {"us", "uk", "cs", "ja"})
        EXPECT_TRUE(table.value(QString::fromLatin1(code)).toMap().contains(QStringLiteral("FORMAT"))) << code;
    EXPECT_EQ(table.value(QStringLiteral("cs")), table.value(QStringLiteral("cz")));
    EXPECT_EQ(table.value(QStringLiteral("ja")), table.value(QStringLiteral("jp")));
    const QVariantMap uk = table.value(QStringLiteral("uk")).toMap();
    EXPECT_EQ(uk.value(QStringLiteral("FORMAT")).toString(), QStringLiteral("Street\nCity\nState\nZIP\nCountry"));
    EXPECT_EQ(uk.value(QStringLiteral("State")).toString(), QStringLiteral("County"));
    EXPECT_EQ(uk.value(QStringLiteral("ZIP")).toString(), QStringLiteral("Postcode"));

    const QVariantMap byFormat = WCKPerson::formatToCountryCodeDictionary();
    const QStringList ukLike = byFormat.value(uk.value(QStringLiteral("FORMAT")).toString()).toStringList();
    EXPECT_TRUE(ukLike.contains(QStringLiteral("uk")) && ukLike.contains(QStringLiteral("ru"))) << ukLike.join(',').toStdString();
    for (auto it = byFormat.cbegin(); it != byFormat.cend(); ++it)
        for (const QString &code : it.value().toStringList())
            EXPECT_EQ(table.value(code).toMap().value(QStringLiteral("FORMAT")).toString(), it.key()) << code.toStdString();

    QVariantMap paris = address("1   Rue", "75001");
    paris.insert(kABAddressCityKey, QStringLiteral("Paris"));
    // Without a country code of its own, the address takes the default one.
    auto &defaults = platform::UserDefaults::standardUserDefaults();
    const QString key = QStringLiteral("DefaultAddressCountryCode");
    const QVariant before = defaults.objectForKey(key);
    defaults.setObject(QStringLiteral("fr"), key);
    EXPECT_EQ(WCKPerson::prettyPrintFormattedAddress(paris), QStringLiteral("1 Rue\n75001 Paris\n"));
    EXPECT_EQ(WCKPerson::prettyPrintHtmlAddress(paris), QStringLiteral("1 Rue<br>75001 Paris<br>"));
    defaults.removeObjectForKey(key);
    EXPECT_EQ(WCKPerson::prettyPrintAddress(paris), QStringLiteral("1 Rue Paris 75001 "));
    if (before.isValid())
        defaults.setObject(before, key);
}
