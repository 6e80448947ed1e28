// Phone multi-values: entries, primary entry, value kinds and argument
// conditions; the rating and address texts of the phone store.

#include "WCKGlobals.h"
#include "WCKiPhoneException.h"
#include "WCKiPhoneFunctions.h"
#include "WCKiPhoneMultiValue.h"

#include "platform/addressbook/ABMultiValue.h"

#include <QDateTime>

#include <functional>

#include <gtest/gtest.h>

namespace {

const QString kHome = QStringLiteral("_$!<Home>!$_");
const QString kWork = QStringLiteral("_$!<Work>!$_");

WCKiPhoneMultiValuePtr threeMails()
{
    auto mv = WCKiPhoneMultiValue::create();
    mv->addValue(QStringLiteral("a@x"), kHome);
    mv->addValue(QStringLiteral("b@x"), kWork);
    mv->addValue(QStringLiteral("c@x"), kHome);
    return mv;
}

} // namespace

TEST(PhoneMultiValue, FirstValueGivesTypeAndPrimary)
{
    auto mv = WCKiPhoneMultiValue::create();
    EXPECT_EQ(mv->count(), 0);
    EXPECT_EQ(mv->propertyType(), 0);
    EXPECT_FALSE(mv->hasChanged());
    const QString id = mv->addValue(QStringLiteral("a@x"), kHome);
    EXPECT_EQ(id.size(), 36);
    EXPECT_EQ(mv->count(), 1);
    EXPECT_EQ(mv->propertyType(), 1);
    EXPECT_EQ(mv->primaryIdentifier(), id);
    EXPECT_EQ(mv->primaryValue().toString(), QStringLiteral("a@x"));
    EXPECT_EQ(mv->primaryLabel(), kHome);
    EXPECT_TRUE(mv->hasChanged());
}

TEST(PhoneMultiValue, ValueOfAnotherKindIsRefusedAndNotAdded)
{
    auto mv = WCKiPhoneMultiValue::create();
    mv->addValue(QStringLiteral("a@x"), kHome);
    try {
        mv->addValue(QDateTime::currentDateTimeUtc(), kWork);
        FAIL() << "a date went into a string list";
    } catch (const WCKiPhoneException &e) {
        EXPECT_EQ(e.name(), WCKiPhoneException::InvalidArgument);
        EXPECT_EQ(e.reason(), QStringLiteral("Adding an incompatible value type! expected type:1 - added value type:4"));
    }
    EXPECT_EQ(mv->count(), 1);
    EXPECT_THROW(mv->insertValue(42, kWork, 0), WCKiPhoneException);
    EXPECT_EQ(mv->count(), 1);
}

TEST(PhoneMultiValue, KindsOfValues)
{
    const struct {
        QVariant value;
        qint64 kind;
    } cases[] = {
        {QStringLiteral("text"), 1},
        {QVariant(int(3)), 2},
        {QVariant(qlonglong(3)), 2},
        {QVariant(2.5), 3},
        {QDateTime::currentDateTimeUtc(), 4},
        {QVariantList{1, 2}, 5},
        {QVariantMap{{QStringLiteral("City"), QStringLiteral("Paris")}}, 6},
        {QByteArray("bytes"), 7},
        {QVariant(true), 0},
        {QVariant::fromValue(short(1)), 0},
        {QVariant::fromValue(char(1)), 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(WCKiPhoneMultiValue::typeOfValue(c.value), c.kind) << c.value.typeName();
}

TEST(PhoneMultiValue, RemovingThePrimaryEntryMovesPrimaryToTheFirst)
{
    auto mv = threeMails();
    ASSERT_TRUE(mv->setPrimaryIdentifier(mv->identifierAtIndex(1)));
    const QString first = mv->identifierAtIndex(0);
    mv->removeValueAndLabelAtIndex(1);
    EXPECT_EQ(mv->primaryIdentifier(), first);
    mv->removeValueAndLabelAtIndex(0);
    mv->removeValueAndLabelAtIndex(0);
    EXPECT_EQ(mv->count(), 0);
    EXPECT_TRUE(mv->primaryIdentifier().isEmpty());
    EXPECT_FALSE(mv->primaryValue().isValid());
}

TEST(PhoneMultiValue, UnknownIdentifierChangesNothing)
{
    auto mv = threeMails();
    const QString primary = mv->primaryIdentifier();
    EXPECT_FALSE(mv->setPrimaryIdentifier(QStringLiteral("none")));
    EXPECT_EQ(mv->primaryIdentifier(), primary);
    EXPECT_EQ(mv->indexForIdentifier(QStringLiteral("none")), WCKiPhoneMultiValue::NotFound);
    EXPECT_EQ(mv->indexForIdentifier(mv->identifierAtIndex(2)), 2);
}

TEST(PhoneMultiValue, ArgumentConditionsAreAssertionFailures)
{
    auto mv = threeMails();
    auto empty = WCKiPhoneMultiValue::create();
    auto expectAssertion = [](const std::function<void()> &call, const char *condition) {
        try {
            call();
            ADD_FAILURE() << "no assertion for " << condition;
        } catch (const WCKiPhoneException &e) {
            EXPECT_EQ(e.name(), WCKiPhoneException::InternalInconsistency);
            EXPECT_EQ(e.reason(), QStringLiteral("Invalid parameter not satisfying: %1").arg(QString::fromLatin1(condition)));
        }
    };
    const char *insertCondition = "value != nil && label != nil && [label length] > 0 && index < [self count]";
    expectAssertion([&] { mv->insertValue(QStringLiteral("d@x"), kHome, mv->count()); }, insertCondition);
    expectAssertion([&] { empty->insertValue(QStringLiteral("d@x"), kHome, 0); }, insertCondition);
    expectAssertion([&] { mv->addValue(QStringLiteral("d@x"), QString()); },
                    "value != nil && label != nil && [label length] > 0");
    expectAssertion([&] { mv->addValue(QVariant(), kHome); }, "value != nil && label != nil && [label length] > 0");
    expectAssertion([&] { mv->valueAtIndex(3); }, "index < [self count]");
    expectAssertion([&] { mv->replaceValueAtIndex(0, QVariant()); }, "index < [self count] && value != nil");
    expectAssertion([&] { mv->indexForIdentifier(QString()); }, "identifier != nil");
    expectAssertion([&] { mv->labelAtIndex(3); }, "index < [self count]");
    expectAssertion([&] { mv->identifierAtIndex(3); }, "index < [self count]");
    expectAssertion([&] { mv->removeValueAndLabelAtIndex(3); }, "index < [self count]");
    expectAssertion([&] { mv->replaceLabelAtIndex(0, QString()); },
                    "index < [self count] && label != nil && [label length] > 0");
    EXPECT_EQ(mv->count(), 3);
    EXPECT_EQ(mv->labelAtIndex(0), kHome);
}

// A multi-value needs a type: made from an untyped one, from no rows or from
// no person, it is an assertion failure.
TEST(PhoneMultiValue, BuildingWithoutATypeIsAnAssertionFailure)
{
    const struct {
        const char *name;
        std::function<void()> call;
        QString message;
    } cases[] = {
        {"untyped multi-value", [] { WCKiPhoneMultiValue::initWithMultiValue(*WCKiPhoneMultiValue::create()); },
         QStringLiteral("Property type of the multi value is invalid!")},
        {"no rows", [] { WCKiPhoneMultiValue::initWithPersistentValues({}); },
         QStringLiteral("Property type of the multi value is invalid!")},
        {"no person", [] { WCKiPhoneMultiValue::initWithPerson(nullptr, QStringLiteral("emailAddresses")); },
         QStringLiteral("Can't initialize a MultiValue from a nil person!")},
    };
    for (const auto &c : cases) {
        try {
            c.call();
            ADD_FAILURE() << "no assertion for " << c.name;
        } catch (const WCKiPhoneException &e) {
            EXPECT_EQ(e.name(), WCKiPhoneException::InternalInconsistency) << c.name;
            EXPECT_EQ(e.reason(), c.message) << c.name;
        }
    }
}

// Each change marks the multi-value; reading, and a refused primary, do not.
TEST(PhoneMultiValue, ChangesMarkItChanged)
{
    const QString other = QStringLiteral("_$!<Other>!$_");
    const struct {
        const char *name;
        std::function<void(WCKiPhoneMultiValue &)> call;
        bool changes;
    } cases[] = {
        {"addValue", [](WCKiPhoneMultiValue &mv) { mv.addValue(QStringLiteral("d@x"), kWork); }, true},
        {"insertValue", [](WCKiPhoneMultiValue &mv) { mv.insertValue(QStringLiteral("d@x"), kWork, 1); }, true},
        {"removeValueAndLabelAtIndex", [](WCKiPhoneMultiValue &mv) { mv.removeValueAndLabelAtIndex(2); }, true},
        {"replaceValueAtIndex", [](WCKiPhoneMultiValue &mv) { mv.replaceValueAtIndex(0, QStringLiteral("e@x")); }, true},
        {"replaceLabelAtIndex", [&](WCKiPhoneMultiValue &mv) { mv.replaceLabelAtIndex(0, other); }, true},
        {"setPrimaryIdentifier", [](WCKiPhoneMultiValue &mv) { mv.setPrimaryIdentifier(mv.identifierAtIndex(2)); }, true},
        {"_moveContentsAt", [](WCKiPhoneMultiValue &mv) { mv._moveContentsAt(0, 2); }, true},
        {"_sortLabelsUsing", [](WCKiPhoneMultiValue &mv) { mv._sortLabelsUsing({kWork}); }, true},
        {"_appendValue", [](WCKiPhoneMultiValue &mv) { mv._appendValue(QStringLiteral("f@x"), kHome, QStringLiteral("f")); },
         true},
        {"unknown primary", [](WCKiPhoneMultiValue &mv) { mv.setPrimaryIdentifier(QStringLiteral("none")); }, false},
        {"reading",
         [](WCKiPhoneMultiValue &mv) {
             mv.valueAtIndex(0);
             mv.indexForIdentifier(mv.identifierAtIndex(1));
             mv.primaryValue();
             mv.description();
         },
         false},
    };
    for (const auto &c : cases) {
        const auto mv = threeMails()->copy();
        ASSERT_FALSE(mv->hasChanged());
        c.call(*mv);
        EXPECT_EQ(mv->hasChanged(), c.changes) << c.name;
        mv->setHasChanged(false);
        EXPECT_FALSE(mv->hasChanged()) << c.name;
    }
}

// Appending keeps the given identifier, checks no kind and leaves the
// primary entry alone; a copy takes the kind of its last value as type.
TEST(PhoneMultiValue, AppendingKeepsTheIdentifierWithoutKindCheck)
{
    auto mv = WCKiPhoneMultiValue::create();
    const QDateTime day(QDate(2010, 6, 1), QTime(12, 0), Qt::UTC);
    mv->_appendValue(QStringLiteral("a@x"), kHome, QStringLiteral("id-a"));
    EXPECT_EQ(mv->propertyType(), 1);
    EXPECT_NO_THROW(mv->_appendValue(day, kWork, QStringLiteral("id-b")));
    EXPECT_EQ(mv->allIdentifiers(), (QStringList{"id-a", "id-b"}));
    EXPECT_EQ(mv->propertyType(), 1);
    EXPECT_TRUE(mv->primaryIdentifier().isEmpty());
    EXPECT_FALSE(mv->primaryValue().isValid());
    EXPECT_EQ(mv->copy()->propertyType(), 4);
    EXPECT_EQ(WCKiPhoneMultiValue::create()->copy()->propertyType(), 0);

    // A moved entry lands at its index among the others.
    mv->_appendValue(QStringLiteral("c@x"), kHome, QStringLiteral("id-c"));
    mv->_moveContentsAt(0, 2);
    EXPECT_EQ(mv->allIdentifiers(), (QStringList{"id-b", "id-c", "id-a"}));
    EXPECT_EQ(mv->labels(), (QStringList{kWork, kHome, kHome}));
}

TEST(PhoneMultiValue, InsertionKeepsThePrimary)
{
    auto mv = threeMails();
    const QString primary = mv->primaryIdentifier();
    const QString id = mv->insertValue(QStringLiteral("z@x"), kWork, 0);
    EXPECT_EQ(mv->identifierAtIndex(0), id);
    EXPECT_EQ(mv->primaryIdentifier(), primary);
}

TEST(PhoneMultiValue, GroupingByLabels)
{
    auto mv = WCKiPhoneMultiValue::create();
    const QString other = QStringLiteral("_$!<Other>!$_");
    for (const auto &[label, value] : {std::pair{other, "o1"}, {kHome, "h1"}, {kWork, "w1"}, {kHome, "h2"}, {other, "o2"}})
        mv->addValue(QString::fromLatin1(value), label);
    mv->_sortLabelsUsing({kWork, kHome});
    QStringList values;
    for (const QVariant &v : mv->values())
        values << v.toString();
    EXPECT_EQ(values, (QStringList{"w1", "h1", "h2", "o1", "o2"}));
}

TEST(PhoneMultiValue, CopyAndConversionsKeepEntries)
{
    auto mv = threeMails();
    mv->setPrimaryIdentifier(mv->identifierAtIndex(2));
    auto copy = mv->copy();
    EXPECT_TRUE(copy->isEqualTo(*mv));
    EXPECT_FALSE(copy->hasChanged());
    EXPECT_EQ(copy->propertyType(), 1);
    copy->addValue(QStringLiteral("d@x"), kWork);
    EXPECT_EQ(mv->count(), 3);

    const platform::ABMultiValue ab = mv->toABMultiValue();
    EXPECT_EQ(ab.identifiers(), mv->allIdentifiers());
    EXPECT_EQ(ab.primaryIdentifier(), mv->primaryIdentifier());
    auto back = WCKiPhoneMultiValue::initWithMultiValue(ab);
    EXPECT_TRUE(back->isEqualTo(*mv));
    EXPECT_EQ(back->propertyType(), ab.propertyType());

}

TEST(PhoneMultiValue, DescriptionListsEntriesAndMarksThePrimary)
{
    auto mv = WCKiPhoneMultiValue::create();
    const QString a = mv->addValue(QStringLiteral("a@x"), kHome);
    const QString b = mv->addValue(QStringLiteral("b@x"), kWork);
    const QStringList lines = mv->description().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[1], QStringLiteral("%1 : a@x : %2*").arg(kHome, a));
    EXPECT_EQ(lines[2], QStringLiteral("%1 : b@x : %2").arg(kWork, b));

    // An address shows its parts, not an empty text.
    auto addresses = WCKiPhoneMultiValue::create();
    addresses->addValue(QVariantMap{{kWCKAddressCityKey, QStringLiteral("Lyon")}}, kHome);
    const QStringList addressLines = addresses->description().split(QLatin1Char('\n'));
    ASSERT_EQ(addressLines.size(), 2);
    EXPECT_TRUE(addressLines[1].contains(QStringLiteral("Lyon"))) << addressLines[1].toStdString();
}

TEST(PhoneStoreTexts, RatingIsClamped)
{
    EXPECT_EQ(WCKiPhonePrettyPrintRating(-3), WCKiPhonePrettyPrintRating(0));
    EXPECT_EQ(WCKiPhonePrettyPrintRating(9), WCKiPhonePrettyPrintRating(5));
    EXPECT_NE(WCKiPhonePrettyPrintRating(3), QStringLiteral("RATING_3"));
    EXPECT_NE(WCKiPhonePrettyPrintRating(2), WCKiPhonePrettyPrintRating(3));
}

TEST(PhoneStoreTexts, UnknownKeyComesBackUnchanged)
{
    EXPECT_EQ(WCKiPhoneLocalizedPropertyOrLabel(QStringLiteral("NoSuchKey")), QStringLiteral("NoSuchKey"));
    EXPECT_EQ(WCKiPhoneLocalizedPropertyOrLabel(kWork), QStringLiteral("work"));
}

TEST(PhoneStoreTexts, AddressesFollowTheirCountry)
{
    const QVariantMap address{{kWCKAddressStreetKey, QStringLiteral("1 Main St")},
                              {kWCKAddressCityKey, QStringLiteral("Springfield")},
                              {kWCKAddressStateKey, QStringLiteral("IL")},
                              {kWCKAddressZIPKey, QStringLiteral("62701")},
                              {kWCKAddressCountryKey, QStringLiteral("USA")}};
    const QString us = WCKiPhonePrettyPrintAddress(address);
    EXPECT_EQ(us, QStringLiteral("1 Main St\nSpringfield IL 62701\nUSA"));
    QVariantMap unknown = address;
    unknown.insert(kWCKAddressCountryCodeKey, QStringLiteral("zz"));
    EXPECT_EQ(WCKiPhonePrettyPrintAddress(unknown), us);
    unknown.insert(kWCKAddressCountryCodeKey, QStringLiteral("f"));
    EXPECT_EQ(WCKiPhonePrettyPrintAddress(unknown), us);

    // The table is keyed by lower-case codes; an upper-case one finds its
    // country all the same.
    const QVariantMap paris{{kWCKAddressStreetKey, QStringLiteral("3 rue Haute")},
                            {kWCKAddressCityKey, QStringLiteral("Paris")},
                            {kWCKAddressZIPKey, QStringLiteral("75001")},
                            {kWCKAddressCountryKey, QStringLiteral("France")}};
    for (const char *code : {"fr", "FR"}) {
        QVariantMap address = paris;
        address.insert(kWCKAddressCountryCodeKey, QString::fromLatin1(code));
        EXPECT_EQ(WCKiPhonePrettyPrintAddress(address), QStringLiteral("3 rue Haute\n75001 Paris\nFrance")) << code;
    }

    // A part holding a word of the layout is printed as it stands.
    QVariantMap tricky = address;
    tricky.insert(kWCKAddressStreetKey, QStringLiteral("City Street"));
    EXPECT_TRUE(WCKiPhonePrettyPrintAddress(tricky).startsWith(QStringLiteral("City Street\n")));

    EXPECT_EQ(WCKiPhonePrettyPrintAddress({{kWCKAddressCityKey, QStringLiteral("Paris")}}), QStringLiteral("\nParis \n"));
    EXPECT_TRUE(WCKiPhoneAddressRepresentationDictionary().contains(QStringLiteral("fr")));
}
