// Phone multi-values: entries, primary entry, value kinds and argument
// conditions; the rating and address texts of the phone store.

#include "WCKGlobals.h"
#include "WCKiPhoneException.h"
#include "WCKiPhoneFunctions.h"
#include "WCKiPhoneMultiValue.h"

#include "platform/addressbook/ABMultiValue.h"

#include <QDateTime>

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
    EXPECT_EQ(mv->count(), 3);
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

    EXPECT_THROW(WCKiPhoneMultiValue::initWithMultiValue(*WCKiPhoneMultiValue::create()), WCKiPhoneException);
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

    // A part holding a word of the layout is printed as it stands.
    QVariantMap tricky = address;
    tricky.insert(kWCKAddressStreetKey, QStringLiteral("City Street"));
    EXPECT_TRUE(WCKiPhonePrettyPrintAddress(tricky).startsWith(QStringLiteral("City Street\n")));

    EXPECT_EQ(WCKiPhonePrettyPrintAddress({{kWCKAddressCityKey, QStringLiteral("Paris")}}), QStringLiteral("\nParis \n"));
    EXPECT_TRUE(WCKiPhoneAddressRepresentationDictionary().contains(QStringLiteral("fr")));
}
