#include "ABTestBook.h"

#include "platform/addressbook/ABUuid.h"

#include <array>

using namespace platform;
using namespace abtest;

namespace {

ABMutableMultiValue phones()
{
    ABMutableMultiValue mv;
    mv.addValue(QStringLiteral("+33 1 00 00 00 01"), kABWorkLabel);
    mv.addValue(QStringLiteral("+33 6 00 00 00 02"), kABPhoneMobileLabel);
    mv.addValue(QStringLiteral("+33 1 00 00 00 03"), kABHomeLabel);
    mv.setPrimaryIdentifier(mv.identifierAtIndex(1));
    return mv;
}

} // namespace

TEST(ABMultiValue, EntriesGetUuidIdentifiersAndFirstEntryIsPrimary)
{
    ABMutableMultiValue mv;
    const QString id = mv.addValue(QStringLiteral("a@b.example"), kABHomeLabel);
    EXPECT_EQ(id.size(), 36);
    EXPECT_EQ(id, id.toUpper());
    EXPECT_EQ(mv.primaryIdentifier(), id);
    EXPECT_EQ(mv.propertyType(), kABMultiStringProperty);
    EXPECT_TRUE(mv.addValue(42, kABWorkLabel).isEmpty()) << "values of one kind only";
    EXPECT_TRUE(mv.addValue(QStringLiteral("x"), QString()).isEmpty()) << "a label is needed";
    EXPECT_TRUE(mv.insertValue(QStringLiteral("x"), kABWorkLabel, 5).isEmpty());
    EXPECT_FALSE(mv.setPrimaryIdentifier(QStringLiteral("unknown")));
    EXPECT_FALSE(mv.valueAtIndex(7).isValid());
    EXPECT_EQ(mv.indexForIdentifier(QStringLiteral("unknown")), -1);

    // Removing the primary entry makes the first remaining one primary.
    auto p = phones();
    const QString first = p.identifierAtIndex(0);
    ASSERT_TRUE(p.removeValueAndLabelAtIndex(1));
    EXPECT_EQ(p.primaryIdentifier(), first);

    // A list can be left without a primary entry; the next entry added
    // becomes primary, as the first one does.
    p.clearPrimaryIdentifier();
    EXPECT_TRUE(p.primaryIdentifier().isEmpty());
    EXPECT_FALSE(p.primaryValue().isValid());
    EXPECT_EQ(p.count(), 2);
    const QString added = p.addValue(QStringLiteral("+1 555 0199"), kABPhoneMobileLabel);
    EXPECT_EQ(p.primaryIdentifier(), added);
}

TEST(ABUuid, BytesAreWrittenAsUpperCaseGroupsWithTheRecordType)
{
    struct Case
    {
        const char *name;
        std::array<uchar, 16> bytes;
        QString recordType;
        QString text;
    };
    const Case cases[] = {
        {"zeros", {}, {}, QStringLiteral("00000000-0000-0000-0000-000000000000")},
        {"ascending",
         {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff},
         {},
         QStringLiteral("00112233-4455-6677-8899-AABBCCDDEEFF")},
        {"digits apart",
         {0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef, 0xf0, 0x0f, 0xa5, 0x5a, 0x10, 0x01, 0x9e, 0xe9},
         QStringLiteral("ABPerson"),
         QStringLiteral("01234567-89AB-CDEF-F00F-A55A10019EE9:ABPerson")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(abUuidString(c.bytes.data(), c.recordType), c.text) << c.name;
}

TEST(ABMultiValue, OneEntryMultiValuesOfOneLabelAreEditedApart)
{
    // Multi-values made one after the other with the same first label:
    // editing one leaves the others as they were.
    ABMutableMultiValue a, b, c;
    a.addValue(QStringLiteral("a@home.example"), kABHomeLabel);
    b.addValue(QStringLiteral("b@home.example"), kABHomeLabel);
    c.addValue(QStringLiteral("c@home.example"), kABHomeLabel);
    ASSERT_TRUE(b.replaceLabelAtIndex(0, kABWorkLabel));
    ASSERT_FALSE(c.addValue(QStringLiteral("c@work.example"), kABWorkLabel).isEmpty());
    EXPECT_EQ(a.labels(), QStringList{kABHomeLabel});
    EXPECT_EQ(b.labels(), QStringList{kABWorkLabel});
    EXPECT_EQ(c.labels(), (QStringList{kABHomeLabel, kABWorkLabel}));
    EXPECT_EQ(c.values(), (QVariantList{QStringLiteral("c@home.example"), QStringLiteral("c@work.example")}));

    ABMutableMultiValue d;
    d.addValue(QStringLiteral("d@home.example"), kABHomeLabel);
    d.removeAll();
    ASSERT_FALSE(d.addValue(QStringLiteral("d@other.example"), kABOtherLabel).isEmpty());
    EXPECT_EQ(d.labels(), QStringList{kABOtherLabel});
    EXPECT_EQ(d.primaryIdentifier(), d.identifierAtIndex(0));
    EXPECT_EQ(a.labels(), QStringList{kABHomeLabel});
}

TEST(ABMultiValue, MutableCopyAndReorderKeepIdentifiers)
{
    const ABMultiValue original = phones();
    ABMutableMultiValue copy = original.mutableCopy();
    EXPECT_EQ(copy.identifiers(), original.identifiers());
    EXPECT_EQ(copy.primaryIdentifier(), original.primaryIdentifier());

    const QStringList before = copy.identifiers();
    ASSERT_TRUE(copy.moveIndex(2, 0));
    EXPECT_EQ(copy.identifiers(), (QStringList{before[2], before[0], before[1]}));
    EXPECT_EQ(copy.primaryIdentifier(), original.primaryIdentifier());
    EXPECT_EQ(copy.valueAtIndex(0).toString(), QStringLiteral("+33 1 00 00 00 03"));
    EXPECT_EQ(original.identifierAtIndex(0), before[0]) << "the original is untouched";

    ASSERT_TRUE(copy.replaceLabelAtIndex(0, QStringLiteral("Gym")));
    EXPECT_EQ(original.labelAtIndex(2), kABHomeLabel);

    const auto fromDict = ABMultiValue::fromDictionary(copy.dictionary());
    ASSERT_TRUE(fromDict);
    EXPECT_EQ(*fromDict, copy);
    EXPECT_FALSE(ABMultiValue::fromParts({QStringLiteral("a"), QStringLiteral("a")}, {QStringLiteral("l"), QStringLiteral("l")},
                                         {1, 2}, QString()))
        << "identifiers must be unique";
}

TEST_F(SeededBook, MultiValueIdentifiersSurviveStoringReorderingAndReopening)
{
    ASSERT_TRUE(carol->setValueForProperty(QVariant::fromValue(phones()), kABPhoneProperty));
    ASSERT_TRUE(book->save());
    const ABMultiValue stored = *ABMultiValue::fromVariant(carol->valueForProperty(kABPhoneProperty));

    ABMutableMultiValue edited = stored.mutableCopy();
    edited.moveIndex(0, 2);
    edited.addValue(QStringLiteral("+1 555 0100"), kABPhonePagerLabel);
    ASSERT_TRUE(carol->setValueForProperty(QVariant::fromValue(edited), kABPhoneProperty));
    ASSERT_TRUE(book->save());

    auto again = reopen();
    const auto reread = ABMultiValue::fromVariant(again->recordForUniqueId(carol->uniqueId())->valueForProperty(kABPhoneProperty));
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread->identifiers(), edited.identifiers());
    EXPECT_EQ(reread->labels(), edited.labels());
    EXPECT_EQ(reread->values(), edited.values());
    EXPECT_EQ(reread->primaryIdentifier(), stored.primaryIdentifier());
    for (const QString &id : stored.identifiers())
        EXPECT_GE(reread->indexForIdentifier(id), 0);
}

TEST_F(SeededBook, AddressDictionariesAndDatesRoundTripThroughTheFile)
{
    ABMutableMultiValue addresses;
    addresses.addValue(QVariantMap{{kABAddressStreetKey, QStringLiteral("1 Main St\nApt 2")},
                                   {kABAddressCityKey, QStringLiteral("Springfield")},
                                   {kABAddressCountryCodeKey, QStringLiteral("us")}},
                       kABHomeLabel);
    ABMutableMultiValue dates;
    dates.addValue(QDate(2001, 2, 3), kABAnniversaryLabel);
    ASSERT_TRUE(dave->setValueForProperty(QVariant::fromValue(addresses), kABAddressProperty));
    ASSERT_TRUE(dave->setValueForProperty(QVariant::fromValue(dates), kABOtherDatesProperty));
    ASSERT_TRUE(dave->setValueForProperty(QDate(1970, 1, 2), kABBirthdayProperty));
    ASSERT_TRUE(dave->setValueForProperty(kABShowAsCompany, kABPersonFlags));
    ASSERT_TRUE(book->save());
    auto d = reopen()->recordForUniqueId(dave->uniqueId());
    EXPECT_EQ(*ABMultiValue::fromVariant(d->valueForProperty(kABAddressProperty)), addresses);
    EXPECT_EQ(*ABMultiValue::fromVariant(d->valueForProperty(kABOtherDatesProperty)), dates);
    EXPECT_EQ(d->valueForProperty(kABBirthdayProperty).toDate(), QDate(1970, 1, 2));
    EXPECT_EQ(d->valueForProperty(kABPersonFlags).toInt(), kABShowAsCompany);
}

// Lists read back from the store are checked for missing and repeated
// identifiers, short ones and long ones alike, and keep their primary only
// when one of them bears it.
TEST(ABMultiValueParts, IdentifiersAreCheckedAndThePrimaryKeptOnlyWhenPresent)
{
    const auto ids = [](int count) {
        QStringList list;
        for (int i = 0; i < count; ++i)
            list << QStringLiteral("id%1").arg(i);
        return list;
    };
    struct Case
    {
        const char *what;
        QStringList identifiers;
        QString primary;
        bool valid;
        QString keptPrimary;
    };
    const Case cases[] = {
        {"empty list", {}, QString(), true, QString()},
        {"short, primary present", ids(3), QStringLiteral("id2"), true, QStringLiteral("id2")},
        {"short, primary absent", ids(3), QStringLiteral("other"), true, QString()},
        {"short, repeated", ids(3) << QStringLiteral("id0"), QString(), false, QString()},
        {"short, missing identifier", ids(2) << QString(), QString(), false, QString()},
        {"long, primary present", ids(40), QStringLiteral("id39"), true, QStringLiteral("id39")},
        {"long, repeated at the end", ids(40) << QStringLiteral("id17"), QString(), false, QString()},
        {"long, missing identifier", ids(40) << QString(), QString(), false, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QStringList labels;
        QVariantList values;
        for (qsizetype i = 0; i < c.identifiers.size(); ++i) {
            labels << kABHomeLabel;
            values << QStringLiteral("value %1").arg(i);
        }
        const auto list = ABMultiValue::fromParts(c.identifiers, labels, values, c.primary);
        ASSERT_EQ(list.has_value(), c.valid);
        if (list) {
            EXPECT_EQ(list->count(), int(c.identifiers.size()));
            EXPECT_EQ(list->primaryIdentifier(), c.keptPrimary);
        }
    }
}
