// Contact records made from the service's answers: the white and yellow
// pages differences, the last-part rule, street joining, postcodes and
// country names.

#include "WABPJAnswer.h"

#include "WCKGlobals.h"
#include "WCKMultiValue.h"

#include <gtest/gtest.h>

using WABPJAnswer::Kind;

namespace {

QByteArray item(const QByteArray &inner)
{
    return "<anyType xsi:type=\"ResultItem\">" + inner + "</anyType>";
}

WCKPersonPtr one(const QByteArray &inner, Kind kind, const QString &country = QStringLiteral("us"))
{
    const QList<WCKPersonPtr> made
        = WABPJAnswer::records(QString::fromUtf8("<total>1</total>" + item(inner)), {kind, country}, 100);
    return made.size() == 1 ? made.first() : nullptr;
}

std::optional<platform::ABMultiValue> multi(const WCKPersonPtr &p, const QString &property)
{
    return WCKMultiValue::fromVariant(p->valueForProperty(property));
}

QVariantMap addressOf(const WCKPersonPtr &p)
{
    const auto list = multi(p, kWCKAddressProperty);
    return list ? list->valueAtIndex(0).toMap() : QVariantMap();
}

TEST(AnswerTest, HeadValuesAreReadThePlatformWay)
{
    EXPECT_EQ(WABPJAnswer::integerValue(QStringLiteral("  -12abc")), -12);
    EXPECT_EQ(WABPJAnswer::integerValue(QStringLiteral("x1")), 0);
    EXPECT_EQ(WABPJAnswer::integerValue(QStringLiteral("+7")), 7);
    for (const char *yes : {"Y", " yes", "true", "T", "1", "9"})
        EXPECT_TRUE(WABPJAnswer::boolValue(QLatin1String(yes))) << yes;
    for (const char *no : {"", "no", "false", "0", " N"})
        EXPECT_FALSE(WABPJAnswer::boolValue(QLatin1String(no))) << no;
    const auto head = WABPJAnswer::readHead(QStringLiteral("<count>20</count><rurl>u</rurl>"));
    EXPECT_FALSE(head.total.has_value());
    EXPECT_EQ(head.count, 20);
    EXPECT_TRUE(head.moreResultsUrl.isEmpty()); // read only when restricted
}

TEST(AnswerTest, WhiteAndYellowPagesDiffer)
{
    const QByteArray record = "<last>Doe</last><first>J&amp;ane</first><fullname>Jane &quot;J&quot; Doe</fullname>"
                              "<businessname>Shops>Bakery &amp; Co</businessname>"
                              "<phone>Tel:>555-1234</phone><email></email><url></url>";
    const WCKPersonPtr white = one(record, Kind::White);
    const WCKPersonPtr yellow = one(record, Kind::Yellow);
    ASSERT_TRUE(white && yellow);

    EXPECT_EQ(white->valueForProperty(kWCKLastNameProperty).toString(), QStringLiteral("Jane \"J\" Doe"));
    EXPECT_EQ(yellow->valueForProperty(kWCKLastNameProperty).toString(), QStringLiteral("Doe"));
    EXPECT_EQ(white->valueForProperty(kWCKFirstNameProperty).toString(), QStringLiteral("J&ane"));
    // Only the yellow pages cut the business name at its last ">".
    EXPECT_EQ(white->valueForProperty(kWCKOrganizationProperty).toString(), QStringLiteral("Shops>Bakery & Co"));
    EXPECT_EQ(yellow->valueForProperty(kWCKOrganizationProperty).toString(), QStringLiteral("Bakery & Co"));
    EXPECT_FALSE(white->isCompany());
    EXPECT_TRUE(yellow->isCompany());

    EXPECT_EQ(multi(white, kWCKPhoneProperty)->labelAtIndex(0), kWCKPhoneHomeLabel);
    EXPECT_EQ(multi(yellow, kWCKPhoneProperty)->labelAtIndex(0), kWCKPhoneWorkLabel);
    EXPECT_EQ(multi(white, kWCKPhoneProperty)->valueAtIndex(0).toString(), QStringLiteral("555-1234"));

    // Empty e-mail and web address: dropped by the white pages, kept by the yellow.
    EXPECT_FALSE(white->valueForProperty(kWCKEmailProperty).isValid());
    EXPECT_FALSE(white->valueForProperty(kWCKURLsProperty).isValid());
    ASSERT_TRUE(multi(yellow, kWCKEmailProperty));
    EXPECT_EQ(multi(yellow, kWCKEmailProperty)->labelAtIndex(0), kWCKEmailWorkLabel);
    ASSERT_TRUE(multi(yellow, kWCKURLsProperty));

    EXPECT_EQ(multi(white, kWCKAddressProperty)->labelAtIndex(0), kWCKAddressHomeLabel);
    EXPECT_EQ(multi(yellow, kWCKAddressProperty)->labelAtIndex(0), kWCKAddressWorkLabel);
}

TEST(AnswerTest, EmptyPhoneIsKeptOnlyByTheYellowPages)
{
    EXPECT_FALSE(one("<last>A</last><phone></phone>", Kind::White)->valueForProperty(kWCKPhoneProperty).isValid());
    const auto yellow = multi(one("<last>A</last><phone></phone>", Kind::Yellow), kWCKPhoneProperty);
    ASSERT_TRUE(yellow);
    EXPECT_EQ(yellow->valueAtIndex(0).toString(), QString());
    EXPECT_FALSE(one("<last>A</last>", Kind::Yellow)->valueForProperty(kWCKPhoneProperty).isValid());
}

TEST(AnswerTest, AddressTable)
{
    struct Case
    {
        const char *name;
        Kind kind;
        QByteArray record;
        QString country;
        QVariantMap expected;
    };
    const QString street = kWCKAddressStreetKey, city = kWCKAddressCityKey, zip = kWCKAddressZIPKey,
                  state = kWCKAddressStateKey, code = kWCKAddressCountryCodeKey, name = kWCKAddressCountryKey;
    const QList<Case> cases{
        {"address1 and address3 joined", Kind::White, "<address1>1 Main</address1><address3>Apt 2</address3>",
         QStringLiteral("us"),
         {{street, QStringLiteral("1 Main Apt 2")}, {code, QStringLiteral("us")}, {name, QStringLiteral("United States")}}},
        {"no street line at all", Kind::White, "<city>Springfield</city>", QString(),
         {{street, QString()}, {city, QStringLiteral("Springfield")}}},
        {"white: last part of the joined street", Kind::White, "<address1>a>b</address1><address2>c</address2>",
         QString(), {{street, QStringLiteral("b c")}}},
        {"yellow: joined lines keep their >", Kind::Yellow, "<address1>a>b</address1><address2>c</address2>",
         QString(), {{street, QStringLiteral("a>b c")}}},
        {"address wins over its lines, last part", Kind::Yellow,
         "<address>x>1 High St</address><address1>ignored</address1>", QString(),
         {{street, QStringLiteral("1 High St")}}},
        {"city keeps the text after its last >", Kind::White, "<city>County>Area>Town</city><state>IL</state>",
         QString(), {{street, QString()}, {city, QStringLiteral("Town")}, {state, QStringLiteral("IL")}}},
        {"postcode attribute without zipcode", Kind::White, "<place postcode=\"75001\"/>", QString(),
         {{street, QString()}, {zip, QStringLiteral("75001")}}},
        {"zipcode wins over postcode", Kind::White, "<zipcode>02139</zipcode><place postcode=\"75001\"/>", QString(),
         {{street, QString()}, {zip, QStringLiteral("02139")}}},
        {"unknown country code has no name", Kind::White, "", QStringLiteral("zz"),
         {{street, QString()}, {code, QStringLiteral("zz")}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const WCKPersonPtr p = one(c.record, c.kind, c.country);
        ASSERT_TRUE(p);
        EXPECT_EQ(addressOf(p), c.expected);
    }
}

TEST(AnswerTest, AnswerWithoutRecordsOrWithTooManyIsBounded)
{
    EXPECT_TRUE(WABPJAnswer::records(QStringLiteral("<total>3</total>"), {Kind::White, {}}, 100).isEmpty());
    QByteArray many = "<total>9</total>";
    for (int i = 0; i < 9; ++i)
        many += item("<last>x</last>");
    EXPECT_EQ(WABPJAnswer::records(QString::fromUtf8(many), {Kind::White, {}}, 5).size(), 5);
}

} // namespace
