#include "WABKCountryCodes.h"
#include "WABKDetailsLogic.h"

#include "WCKGlobals.h"
#include "WCKPerson.h"
#include "platform/addressbook/ABGlobals.h"

#include <gtest/gtest.h>

using namespace WABKDetails;
using namespace platform;
using platform::ABMutableMultiValue;

namespace {

ABMutableMultiValue list(const QList<QPair<QString, QString>> &entries, int primary)
{
    ABMutableMultiValue mv;
    for (const auto &[label, value] : entries)
        mv.addValue(value, label);
    mv.setPrimaryIdentifier(mv.identifierAtIndex(primary));
    return mv;
}

QStringList shown(const ABMutableMultiValue &mv, Ordering ordering)
{
    QStringList values;
    for (int index : displayOrder(mv, ordering))
        values.append(mv.valueAtIndex(index).toString());
    return values;
}

} // namespace

TEST(DetailsOrder, ScreenOrderPutsThePrimaryOnTopAndLeavesTheStoredListAlone)
{
    struct Case {
        const char *name;
        QList<QPair<QString, QString>> entries;
        int primary;
        Ordering ordering;
        QStringList expected;
    };
    const QList<Case> cases{
        {"home primary above work", {{kABHomeLabel, "A"}, {kABWorkLabel, "B"}}, 0, Ordering::WorkHomeOther, {"A", "B"}},
        {"custom fields by name", {{"b", "1"}, {"A", "2"}, {"c", "3"}}, 2, Ordering::ByLabel, {"3", "2", "1"}},
        {"related names by value", {{kABFriendLabel, "Zoe"}, {kABMotherLabel, "anna"}, {kABSisterLabel, "Mia"}},
         0, Ordering::ByValue, {"Zoe", "anna", "Mia"}},
        {"unordered shows last first", {{"x", "1"}, {"y", "2"}, {"z", "3"}}, 0, Ordering::None, {"3", "2", "1"}},
    };
    for (const Case &c : cases) {
        const ABMutableMultiValue mv = list(c.entries, c.primary);
        const ABMutableMultiValue before = mv;
        EXPECT_EQ(shown(mv, c.ordering), c.expected) << c.name;
        EXPECT_EQ(mv.identifiers(), before.identifiers()) << c.name;
        EXPECT_EQ(mv.values(), before.values()) << c.name;
        EXPECT_EQ(mv.primaryIdentifier(), before.primaryIdentifier()) << c.name;
    }
}

TEST(DetailsOrder, OfferedLabelsKeepDefaultsThenUsedThenStoredOnce)
{
    EXPECT_EQ(offeredLabels(emailLabels(), {kABHomeLabel, "gym", ""}, {"gym", "club"}),
              (QStringList{kABWorkLabel, kABHomeLabel, kABOtherLabel, "gym", "club"}));
    EXPECT_EQ(phoneLabels().size(), 11);
    EXPECT_EQ(relatedNameLabels().first(), kABMotherLabel);
}

TEST(DetailsEmail, TypingCheckAndRefusalAlert)
{
    struct Case { const char *value; bool typing; bool refused; const char *alertPart; };
    const Case cases[] = {
        {"ann@x.org", true, false, ""},
        {"ann @x.org", false, false, ""},     // accepted at the end: it holds "@"
        {"ann;x.org", false, true, "forbidden"},
        {"ann x.org", false, true, "forbidden"},
        {"ann.x.org", false, true, "does not contain"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(emailAcceptableWhileTyping(c.value), c.typing) << c.value;
        const auto refusal = emailRefusal(c.value);
        EXPECT_EQ(refusal.has_value(), c.refused) << c.value;
        if (refusal) {
            EXPECT_TRUE(refusal->contains(c.alertPart)) << c.value;
        }
    }
}

TEST(DetailsActions, EachActionIndexTableWithItsDoNothingValues)
{
    struct Case { const char *table; Action (*fn)(qint64); QList<QPair<qint64, Action>> rows; };
    const QList<Case> cases{
        {"MailActionIndex", mailAction,
         {{-1, Action::NewMessage}, {0, Action::NewMessage}, {1, Action::NewMessage}, {2, Action::LargeType},
          {3, Action::NewMessage}, {4, Action::Copy}, {9, Action::NewMessage}}},
        {"PhoneActionIndex", phoneAction,
         {{-1, Action::Dial}, {0, Action::Dial}, {1, Action::LargeType}, {2, Action::None}, {3, Action::Copy},
          {4, Action::Fax}, {5, Action::None}}},
        {"URLActionIndex", urlAction,
         {{-3, Action::OpenWebSite}, {0, Action::OpenWebSite}, {1, Action::LargeType}, {2, Action::None},
          {3, Action::Copy}, {4, Action::None}}},
        {"AddressActionIndex", addressAction,
         {{-1, Action::MapOf}, {0, Action::MapOf}, {1, Action::WebMap}, {2, Action::LargeType},
          {3, Action::MailingLabel}, {4, Action::None}, {5, Action::Copy}, {6, Action::None}}},
        {"DateActionIndex", dateAction,
         {{-1, Action::RememberAsTask}, {0, Action::RememberAsTask}, {1, Action::LargeType}, {2, Action::None},
          {3, Action::Copy}, {5, Action::None}}},
        {"CustomFieldActionIndex", customFieldAction,
         {{-1, Action::Copy}, {0, Action::LargeType}, {1, Action::Copy}, {2, Action::None}}},
    };
    for (const Case &c : cases) {
        for (const auto &[index, action] : c.rows)
            EXPECT_EQ(c.fn(index), action) << c.table << " " << index;
    }
    struct ChatCase { const char *service; qint64 index; Action action; };
    const ChatCase chat[] = {
        {"aim", -1, Action::OpenServiceUrl}, {"aim", 0, Action::ChatText}, {"aim", 3, Action::MountIDisk},
        {"aim", 5, Action::None}, {"aim", 6, Action::Copy}, {"aim", 7, Action::None},
        {"skype", 2, Action::ChatVideo}, {"skype", 4, Action::None}, {"skype", 5, Action::Copy},
        {"skype", 6, Action::None}, {"msn", 0, Action::StartChat}, {"msn", 2, Action::None},
        {"msn", 3, Action::Copy}, {"msn", 4, Action::None}, {"msn", -1, Action::OpenServiceUrl},
    };
    for (const ChatCase &c : chat)
        EXPECT_EQ(chatAction(c.service, c.index), c.action) << c.service << " " << c.index;
}

TEST(DetailsActions, WebPagesOpenOnlyHttpHttpsAndMailto)
{
    struct Case { const char *value; const char *expected; };
    const Case cases[] = {
        {"www.norvale.example", "http://www.norvale.example"},
        {"https://a.example/x?q=1", "https://a.example/x?q=1"},
        {"mailto:ann@x.org", "mailto:ann@x.org"},
        {"x-book://host/ABPerson/www.b.example/p", "http://www.b.example/p"},
        {"localhost:8080/admin", "http://localhost:8080/admin"},
        {"ftp://files.example", nullptr},
        {"file:///etc/passwd", nullptr},
        {"javascript:alert(1)", nullptr},
        {"", nullptr},
    };
    for (const Case &c : cases) {
        const auto url = webPageUrl(QString::fromUtf8(c.value));
        if (c.expected) {
            EXPECT_EQ(url ? url->toString() : QString(), QString::fromUtf8(c.expected)) << c.value;
        } else {
            EXPECT_FALSE(url.has_value()) << c.value;
        }
    }
}

TEST(DetailsActions, ChatUrlsAndWebMapQueriesAreEncodedPartByPart)
{
    EXPECT_EQ(chatUrl("msn", "ann").toString(), "msn://ann");
    EXPECT_EQ(chatUrl("msn", "ann@hotmail.example").toString(), "msn://ann@hotmail.example");
    // What would start a path, query or fragment never does.
    const QUrl tricky = chatUrl("aim", "a/b?c#d");
    EXPECT_TRUE(tricky.path().isEmpty() && !tricky.hasQuery() && !tricky.hasFragment());
    EXPECT_TRUE(chatUrl("aim", "").isEmpty());

    const QVariantMap paris{{kABAddressStreetKey, "12 Rue Haute"}, {kABAddressZIPKey, "75001"},
                            {kABAddressCityKey, "Paris"}, {kABAddressCountryKey, "France"}};
    EXPECT_EQ(webMapQuery(paris), "12+Rue+Haute+++75001+Paris++France");
    EXPECT_EQ(webMapQuery({{kABAddressCityKey, "Paris"}, {kABAddressCountryKey, "France"}}), "++++Paris++France");
    // Text that would start another query part stays text; line breaks are escaped.
    EXPECT_EQ(webMapQuery({{kABAddressStreetKey, "1 A&q=x\nB"}}), "1+A%26q%3Dx%0AB++++++");
    const QUrl url = webMapUrl(paris, "maps.example");
    EXPECT_EQ(url.toString(QUrl::FullyEncoded), "https://maps.example/maps?f=q&hl=en&q=12+Rue+Haute+++75001+Paris++France");
}

TEST(DetailsActions, MailingLabelDropsOneLeadingBlank)
{
    EXPECT_EQ(mailingLabel("Ann Lee", "1 Main St"), "Ann Lee\n1 Main St");
    EXPECT_EQ(mailingLabel("", "1 Main St"), "\n1 Main St");
    EXPECT_EQ(mailingLabel(" Ann", "x"), "Ann\nx");
    EXPECT_EQ(withoutLeadingBlank("  two"), " two");
}

TEST(DetailsDates, BirthdayAgeAroundToday)
{
    const QDate today(2026, 12, 14);
    struct Case { QDate birthday; int age; };
    const Case cases[] = {
        {QDate(1990, 12, 14), 36},  // today: the new age
        {QDate(1990, 12, 15), 35},  // tomorrow: one less
        {QDate(2026, 3, 1), 0},
        {QDate(2025, 12, 15), 0},   // less than a year ago
        {QDate(2027, 6, 1), 0},     // less than a year ahead
        {QDate(2026, 12, 15), 0},   // tomorrow, this year
        {QDate(2028, 3, 1), -1},    // more than a year ahead
        {QDate(2000, 2, 29), 26},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ageOn(c.birthday, today), c.age) << c.birthday.toString().toStdString();
    EXPECT_TRUE(birthdayText(QDate(1990, 12, 14), today).endsWith("36 years old"));
    EXPECT_TRUE(birthdayText(QDate(), today).isEmpty());
}

TEST(DetailsCompany, OneCompanyTestAndOnlyTheShowAsBitsChange)
{
    EXPECT_FALSE(isCompanyFlags(0));
    EXPECT_TRUE(isCompanyFlags(1));
    EXPECT_TRUE(isCompanyFlags(1 | 0x20));
    EXPECT_FALSE(isCompanyFlags(0x20)); // a name-order bit alone
    EXPECT_FALSE(isCompanyFlags(3));
    EXPECT_EQ(flagsWithCompany(0x20, true), 0x21);
    EXPECT_EQ(flagsWithCompany(0x21, false), 0x20);
}

TEST(DetailsTemplate, AttributesDecideTheOptionalRows)
{
    const QSet<QString> emailOnly = rowsHiddenByTemplate(QStringList{"withEmail"});
    EXPECT_FALSE(emailOnly.contains(kABEmailProperty));
    for (const QString &key : {kABPhoneProperty, kABNicknameProperty, kWCKRatingProperty, kWCKIdceeProperty})
        EXPECT_TRUE(emailOnly.contains(key)) << key.toStdString();
    EXPECT_FALSE(emailOnly.contains(kABNoteProperty));

    QStringList full;
    for (const auto &row : templateRows())
        full.append(row.second);
    full.removeDuplicates();
    EXPECT_EQ(full.size(), 15);
    EXPECT_TRUE(rowsHiddenByTemplate(QStringList{"withAll"}).isEmpty());
    EXPECT_TRUE(rowsHiddenByTemplate(full).isEmpty());
    EXPECT_EQ(rowsHiddenByTemplate(std::nullopt).size(), templateRows().size());
}

TEST(DetailsIdentity, LinesFlowLikeWordsAndTheRowIsAtLeast75High)
{
    std::array<IdentityFieldInfo, IdentityFieldCount> fields;
    for (int i = 0; i < IdentityFieldCount; ++i)
        fields[i] = {0, i <= Suffix ? 23.0 : 17.0, true};
    fields[FirstName] = {60, 23, false};
    fields[LastName] = {80, 23, false};

    // Room: 300 - 76 = 224; first and last share a line.
    IdentityLayout layout = identityLayout(fields, 300, false, false);
    EXPECT_EQ(layout.origins[FirstName], QPointF(71, 0));
    EXPECT_EQ(layout.origins[LastName], QPointF(131, 0));
    EXPECT_EQ(layout.rowHeight, 75);

    // Narrow: the last name goes to the next line at x 71; a field alone
    // wider than the room still opens its line.
    layout = identityLayout(fields, 200, false, false); // room 124: 60 + 80 is not < 124
    EXPECT_EQ(layout.origins[LastName], QPointF(71, 23));
    fields[FirstName].width = 500;
    layout = identityLayout(fields, 200, false, false);
    EXPECT_EQ(layout.origins[FirstName], QPointF(71, 0));
    EXPECT_EQ(layout.origins[LastName], QPointF(71, 23));

    // The sticker takes 80 points of room: 300 - 76 - 80 = 144 is not > 60 + 80 + 10.
    fields[FirstName].width = 60;
    fields[Suffix] = {10, 23, false};
    EXPECT_EQ(identityLayout(fields, 300, false, false).origins[Suffix], QPointF(211, 0));
    EXPECT_EQ(identityLayout(fields, 300, false, true).origins[Suffix], QPointF(71, 23));

    // Company: the company line on top, the job block, then the names.
    fields[Company] = {100, 23, false};
    fields[JobTitle] = {50, 17, false};
    layout = identityLayout(fields, 300, true, false);
    EXPECT_EQ(layout.origins[Company], QPointF(71, 0));
    EXPECT_EQ(layout.origins[JobTitle], QPointF(71, 23));
    EXPECT_EQ(layout.origins[FirstName], QPointF(71, 40));
    EXPECT_EQ(layout.contentHeight, 63);
    EXPECT_EQ(layout.rowHeight, 75);
    layout = identityLayout(fields, 300, false, false);
    EXPECT_EQ(layout.origins[Company], QPointF(71, 40));

    EXPECT_EQ(identityKeyOrder(true).first(), Company);
    EXPECT_EQ(identityKeyOrder(false).last(), Company);
}

TEST(DetailsIdentity, FieldVisibilityFollowsEditModeEmptinessAndTemplate)
{
    const QStringList noMiddle{"withPrefix"};
    EXPECT_FALSE(identityFieldVisible(MiddleName, false, false, noMiddle));
    EXPECT_TRUE(identityFieldVisible(MiddleName, true, false, noMiddle));
    EXPECT_TRUE(identityFieldVisible(MiddleName, false, false, std::nullopt));
    EXPECT_TRUE(identityFieldVisible(FirstName, false, false, noMiddle));
    EXPECT_FALSE(identityFieldVisible(FirstName, false, true, std::nullopt));
    EXPECT_TRUE(identityFieldVisible(FirstName, true, true, noMiddle));
}

TEST(DetailsAddress, TheLayoutsStackLinesFromTheBottom)
{
    std::array<AddressFieldInfo, AddressFieldCount> fields;
    for (auto &f : fields)
        f = {60, 20, false};
    const qreal X = 95;

    // Wide enough: 80 points, country at 18, ZIP and City at 38, street at 58.
    auto layout = addressLayout("Street\nZIP City\nCountry", fields, X, 200, 16);
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->rowHeight, 80);
    EXPECT_EQ(*layout->origins[Country], QPointF(X, 18));
    EXPECT_EQ(*layout->origins[ZIP], QPointF(X, 38));
    EXPECT_EQ(*layout->origins[City], QPointF(X + 60, 38));
    EXPECT_EQ(*layout->origins[Street], QPointF(X, 58));
    EXPECT_FALSE(layout->origins[State].has_value());
    EXPECT_EQ(layout->keyOrder, (QList<AddressField>{Street, ZIP, City, Country}));
    EXPECT_EQ(layout->method, "_formatUsingStreetReturnZIPSpaceCityReturnCountry");

    // Exactly fitting still fits; narrower puts ZIP above City, 100 high.
    EXPECT_EQ(addressLayout("Street\nZIP City\nCountry", fields, X, 120, 16)->rowHeight, 80);
    layout = addressLayout("Street\nZIP City\nCountry", fields, X, 119, 16);
    EXPECT_EQ(layout->rowHeight, 100);
    EXPECT_EQ(*layout->origins[ZIP], QPointF(X, 58));
    EXPECT_EQ(*layout->origins[City], QPointF(X, 38));

    // A hidden field counts no width but keeps its line's height.
    fields[State].hidden = true;
    layout = addressLayout("Street\nCity\nState\nZIP\nCountry", fields, X, 200, 16);
    EXPECT_EQ(layout->rowHeight, 120);

    // Three on a line: whole, then two and one, then one each.
    fields[State].hidden = false;
    const QString usLike = "Street\nCity State ZIP\nCountry";
    EXPECT_EQ(addressLayout(usLike, fields, X, 180, 16)->rowHeight, 80);
    layout = addressLayout(usLike, fields, X, 150, 16);
    EXPECT_EQ(layout->rowHeight, 100);
    EXPECT_EQ(*layout->origins[State], QPointF(X + 60, 58));
    EXPECT_EQ(*layout->origins[ZIP], QPointF(X, 38));
    EXPECT_EQ(addressLayout(usLike, fields, X, 100, 16)->rowHeight, 120);

    // Japan's split puts City above State; the key order stays ZIP, State, City.
    layout = addressLayout("ZIP\nState City\nStreet\nCountry", fields, X, 100, 16);
    EXPECT_GT(layout->origins[City]->y(), layout->origins[State]->y());
    EXPECT_EQ(layout->keyOrder, (QList<AddressField>{ZIP, State, City, Street, Country}));

    // Country-ZIP: the street is the lowest line; a taller ZIP makes the top line taller.
    fields[ZIP].height = 30;
    layout = addressLayout("Country ZIP\nState City\nStreet", fields, X, 200, 16);
    EXPECT_EQ(*layout->origins[Street], QPointF(X, 18));
    EXPECT_EQ(layout->origins[Country]->y() + 20, layout->origins[ZIP]->y() + 30);
    EXPECT_EQ(layout->rowHeight, 16 + 4 + 20 + 20 + 30);
}

TEST(DetailsAddress, FormatsOutsideTheTableAreLaidOutByTheirOwnLines)
{
    std::array<AddressFieldInfo, AddressFieldCount> fields;
    for (auto &f : fields)
        f = {60, 20, false};
    // China's format is none of the twelve layouts.
    const auto layout = addressLayout("Country\nState City\nStreet\nZIP", fields, 95, 200, 16);
    ASSERT_TRUE(layout);
    EXPECT_TRUE(layout->method.isEmpty());
    EXPECT_EQ(layout->rowHeight, 100);
    EXPECT_EQ(*layout->origins[ZIP], QPointF(95, 18));
    EXPECT_EQ(*layout->origins[Country], QPointF(95, 78));
    EXPECT_EQ(layout->keyOrder, (QList<AddressField>{Country, State, City, Street, ZIP}));
    EXPECT_FALSE(addressLayout("Region\n", fields, 95, 200, 16).has_value());
}

TEST(Countries, EveryCodeHasAnAddressFormatAndTitlesMapBack)
{
    const auto &codes = WABKCountryCodes::dictionary();
    ASSERT_TRUE(codes.contains("us"));
    const QVariantMap formats = WCKPerson::addressRepresentationDictionary();
    for (auto it = codes.begin(); it != codes.end(); ++it) {
        EXPECT_TRUE(formats.contains(it.key())) << it.key().toStdString();
        EXPECT_EQ(WABKCountryCodes::codeForTitle(it.value()), it.key());
    }
    const QStringList titles = WABKCountryCodes::orderedTitles();
    EXPECT_TRUE(std::is_sorted(titles.begin(), titles.end()));
    EXPECT_TRUE(WABKCountryCodes::codeForTitle("Atlantis").isEmpty());
    EXPECT_EQ(WABKCountryCodes::formatForCode("fr"), "Street\nZIP City\nCountry");
}

TEST(DetailsAddress, EveryKnownFormatHasItsLayoutAndFitsOneLinePerFormatLineWhenWide)
{
    struct Case { const char *format; const char *method; int lines; };
    const Case cases[] = {
        {"Street\nZIP City\nCountry", "_formatUsingStreetReturnZIPSpaceCityReturnCountry", 3},
        {"Street\nZIP City\nState\nCountry", "_formatUsingStreetReturnZIPSpaceCityReturnStateReturnCountry", 4},
        {"Street\nZIP City State\nCountry", "_formatUsingStreetReturnZIPSpaceCitySpaceStateReturnCountry", 3},
        {"ZIP\nState City\nStreet\nCountry", "_formatUsingZIPReturnStateSpaceCityReturnStreetReturnCountry", 4},
        {"Street\nState\nCity ZIP\nCountry", "_formatUsingStreetReturnStateReturnCitySpaceZIPReturnCountry", 4},
        {"Street\nCity ZIP\nCountry", "_formatUsingStreetReturnCitySpaceZIPReturnCountry", 3},
        {"Street\nCity State ZIP\nCountry", "_formatUsingStreetReturnCitySpaceStateSpaceZIPReturnCountry", 3},
        {"Street\nCity State\nZIP\nCountry", "_formatUsingStreetReturnCitySpaceStateReturnZIPReturnCountry", 4},
        {"Street\nState City\nZIP\nCountry", "_formatUsingStreetReturnCitySpaceStateReturnZIPReturnCountry", 4},
        {"City\nStreet\nZIP\nCountry", "_formatUsingCityReturnStreetReturnZIPReturnCountry", 4},
        {"Country ZIP\nState City\nStreet", "_formatUsingCountrySpaceZIPReturnStateSpaceCityReturnStreet", 3},
        {"Street\nCity\nState\nZIP\nCountry", "_formatUsingStreetReturnCityReturnStateReturnZIPReturnCountry", 5},
        {"Street\nCity\nState ZIP\nCountry", "_formatUsingStreetReturnCityReturnStateSpaceZIPReturnCountry", 4},
        {"Street\nCity Region State\nZIP\nCountry", "_formatUsingStreetReturnCitySpaceStateReturnZIPReturnCountry", 4},
    };
    std::array<AddressFieldInfo, AddressFieldCount> fields;
    for (auto &f : fields)
        f = {50, 20, false};
    for (const Case &c : cases) {
        const auto layout = addressLayout(c.format, fields, 95, 400, 16);
        ASSERT_TRUE(layout) << c.format;
        EXPECT_EQ(layout->method, c.method) << c.format;
        EXPECT_EQ(layout->rowHeight, 20 + 20 * c.lines) << c.format;
        // The key loop names each field once.
        EXPECT_EQ(QSet<AddressField>(layout->keyOrder.begin(), layout->keyOrder.end()).size(),
                  layout->keyOrder.size()) << c.format;

        // A street wrapped to a taller field grows the row by the extra height
        // and raises every line above the street by it; lines below stay.
        auto wrapped = fields;
        wrapped[Street].height = 35;
        const auto taller = addressLayout(c.format, wrapped, 95, 400, 16);
        ASSERT_TRUE(taller) << c.format;
        EXPECT_EQ(taller->rowHeight, layout->rowHeight + 15) << c.format;
        const qreal streetY = layout->origins[Street]->y();
        EXPECT_EQ(taller->origins[Street]->y(), streetY) << c.format;
        for (AddressField f : layout->keyOrder) {
            if (f == Street)
                continue;
            const qreal raise = layout->origins[f]->y() > streetY ? 15 : 0;
            EXPECT_EQ(taller->origins[f]->y(), layout->origins[f]->y() + raise) << c.format << " field " << f;
        }
    }
    // "State City" lines show City first.
    const auto layout = addressLayout("Street\nState City\nZIP\nCountry", fields, 95, 400, 16);
    EXPECT_LT(layout->origins[City]->x(), layout->origins[State]->x());
}
