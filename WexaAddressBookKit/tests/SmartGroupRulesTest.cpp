// Smart-group rules: the rule table, both directions between rules and
// search elements, what the written elements find, and the data source
// between the editor and its delegate.

#include "SmartGroupFixture.h"

#include "WABSmartListConversion.h"
#include "WABSmartListDatasource.h"
#include "WABSmartListRuleTable.h"

#include "WCKGlobals.h"
#include "WCKLocalizedPropertyOrLabel.h"
#include "WCKPerson.h"
#include "WTKSmartListMaker.h"
#include "WTKSmartListRowController.h"

#include "platform/addressbook/ABMultiValue.h"
#include "platform/addressbook/ABPerson.h"
#include "platform/addressbook/ABSearchElementFields.h"
#include "platform/ui/Alert.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QTimeZone>
#include <QLineEdit>

#include <gtest/gtest.h>

using namespace platform;
using namespace WABSmartListConversion;
namespace table = WABSmartListRuleTable;

namespace {

const QDateTime kNow(QDate(2026, 12, 14), QTime(10, 0), Qt::UTC);

QVariantMap descriptionAt(const QVariantList &t, const QString &title)
{
    for (const QVariant &d : t)
        if (d.toMap().value("title").toString() == title)
            return d.toMap();
    ADD_FAILURE() << "no property " << title.toStdString();
    return {};
}

QVariantMap conditionOf(const QVariantMap &description, int code)
{
    for (const QVariant &c : description.value("conditions").toList())
        if (c.toMap().value("key").toInt() == code)
            return c.toMap();
    ADD_FAILURE() << "no condition " << code;
    return {};
}

// The rule the editor writes for a property title, a condition code and a value.
QVariantMap rule(const QString &title, int code, const QVariant &value = {}, int unit = 0)
{
    const QVariantMap d = descriptionAt(table::createDefaultABArray(kNow), title);
    const QVariantMap c = conditionOf(d, code);
    QVariantMap r{{"dataKey", d.value("key")}, {"ruleData", c}, {"selectionType", c.value("selectionType")},
                  {"unit", unit}};
    if (d.contains("property"))
        r.insert("property", d.value("property"));
    if (value.isValid())
        r.insert("value", value);
    return r;
}

ABSearchElement simple(const QString &property, const QVariant &value, int comparison, const QString &label = {},
                       const QString &key = {})
{
    return ABSearchElement::searchElementForProperty(kABPersonRecordType, property, label, key, value, comparison);
}

ABSearchElement group(int conjunction, QList<ABSearchElement> children, bool ruleGrouping = true)
{
    return ABSearchElementFields::withRuleGrouping(ABSearchElement::searchElementForConjunction(conjunction, children),
                                                  ruleGrouping);
}

QList<ABSearchElement> over(const QStringList &properties, const QVariant &value, int comparison,
                            const QString &key = {})
{
    QList<ABSearchElement> out;
    for (const QString &p : properties)
        out.append(key.isEmpty() ? simple(p, value, comparison) : simple(kABAddressProperty, value, comparison, {}, p));
    return out;
}

const QStringList kNames{kABFirstNameProperty,         kABMiddleNameProperty,        kABLastNameProperty,
                         kABFirstNamePhoneticProperty, kABMiddleNamePhoneticProperty, kABLastNamePhoneticProperty};
const QStringList kChats{kABICQInstantProperty, kABAIMInstantProperty, kABMSNInstantProperty,
                         kABJabberInstantProperty, kABYahooInstantProperty};
const QStringList kAddressKeys{kABAddressStreetKey, kABAddressCityKey, kABAddressStateKey, kABAddressZIPKey,
                               kABAddressCountryKey};

QVariantMap entry(const char *uid, const char *title)
{
    return {{"uid", uid}, {"title", title}};
}

class SmartGroupRules : public ::testing::Test
{
protected:
    SmartGroupCategoryStore store;
};

} // namespace

TEST_F(SmartGroupRules, TableOffersTheSearchableProperties)
{
    const QVariantList t = table::createDefaultABArray(kNow);
    ASSERT_EQ(t.size(), 28);
    EXPECT_EQ(t.first().toMap().value("key"), "Card");
    EXPECT_EQ(t.last().toMap().value("key"), kWCKLabelProperty);
    // Rows sharing a key differ by their sub-property.
    EXPECT_EQ(descriptionAt(t, "Anniversary").value("property"), kABAnniversaryLabel);
    EXPECT_FALSE(descriptionAt(t, "Dates").contains("property"));
    EXPECT_EQ(descriptionAt(t, "ZIP").value("property"), kABAddressZIPKey);
    EXPECT_EQ(descriptionAt(t, "Birthday").value("units").toList().size(), 4);
    EXPECT_FALSE(descriptionAt(t, "Organization").contains("units"));

    // Every presence condition: "is set" 1 / "is not set" 0, no value.
    int presence = 0;
    for (const QVariant &d : t)
        for (const QVariant &cv : d.toMap().value("conditions").toList()) {
            const QVariantMap c = cv.toMap();
            const QString title = c.value("title").toString();
            if (title == "is set" || title == "is not set") {
                ++presence;
                EXPECT_EQ(c.value("key").toInt(), title == "is set" ? 1 : 0);
                EXPECT_EQ(c.value("selectionType").toInt(), 4);
                EXPECT_EQ(c.value("values").toList(), QVariantList{"<NULL>"});
            }
        }
    EXPECT_GT(presence, 0);

    // Condition sets by code and kind, in menu order.
    auto codesAndKinds = [&](const QString &title) {
        QList<QPair<int, int>> out;
        for (const QVariant &c : descriptionAt(t, title).value("conditions").toList())
            out.append({c.toMap().value("key").toInt(), c.toMap().value("selectionType").toInt()});
        return out;
    };
    using P = QList<QPair<int, int>>;
    EXPECT_EQ(codesAndKinds("Card"), (P{{8, 0}, {13, 0}, {19, 2}, {17, 2}, {5, 3}, {3, 3}}));
    EXPECT_EQ(codesAndKinds("Email"), (P{{1, 4}, {0, 4}, {6, 0}, {14, 0}, {10, 0}, {16, 0}, {8, 0}, {13, 0}}));
    EXPECT_EQ(codesAndKinds("Comments"), (P{{1, 4}, {0, 4}, {6, 0}, {14, 0}, {8, 0}, {13, 0}}));
    EXPECT_EQ(codesAndKinds("Birthday"), (P{{22, 2}, {18, 2}, {20, 2}, {1, 4}, {0, 4}}));
    EXPECT_EQ(codesAndKinds(WCKLocalizedPropertyOrLabel(kWCKRatingProperty)), (P{{0, 5}, {1, 5}}));

    const QVariantMap card = descriptionAt(t, "Card");
    EXPECT_EQ(conditionOf(card, 5).value("values").toList(), QVariantList{kNow});
    EXPECT_EQ(conditionOf(card, 5).value("property"), kABModificationDateProperty);
    EXPECT_EQ(conditionOf(card, 17).value("values").toList(), QVariantList{QString()});
    EXPECT_FALSE(conditionOf(card, 8).contains("property"));

    const QVariantList type = conditionOf(descriptionAt(t, "Type"), 0).value("popupvalues").toList();
    ASSERT_EQ(type.size(), 2);
    EXPECT_EQ(type.at(0).toMap().value("title"), "Person");
    EXPECT_EQ(type.at(0).toMap().value("value"), false);
    EXPECT_EQ(type.at(1).toMap().value("value"), true);
    // An untranslated title shows its key.
    EXPECT_EQ(descriptionAt(t, "Department").value("key"), kABDepartmentProperty);
    // The second department is named as the contact kit names it.
    EXPECT_EQ(descriptionAt(t, WCKLocalizedPropertyOrLabel(kWCKUnitTwoProperty)).value("key"), kWCKUnitTwoProperty);
}

TEST_F(SmartGroupRules, CategoryConditionsOfferThePersonCategoriesSorted)
{
    const QString title = WCKLocalizedPropertyOrLabel(kWCKLabelProperty);
    const QVariantMap d = descriptionAt(table::createDefaultABArray(kNow), title);
    const QVariantList expected{QVariantMap{{"title", "No Category"}, {"uid", "0"}},
                                QVariantMap{{"title", "Friends"}, {"uid", "friends"}},
                                QVariantMap{{"title", "Work"}, {"uid", "work"}}};
    EXPECT_EQ(conditionOf(d, 0).value("popupvalues").toList(), expected);
    EXPECT_EQ(conditionOf(d, 1).value("popupvalues").toList(), expected);

    store.setCategories({});
    const QVariantMap none = descriptionAt(table::createDefaultABArray(kNow), title);
    EXPECT_TRUE(conditionOf(none, 0).value("popupvalues").toList().isEmpty());
}

TEST_F(SmartGroupRules, RulesBecomeElements)
{
    const QString rating = WCKLocalizedPropertyOrLabel(kWCKRatingProperty);
    struct Case
    {
        const char *name;
        QVariantMap rule;
        ABSearchElement expected;
    };
    const QList<Case> cases{
        {"organization contains", rule("Organization", 8, "acme"), simple(kABOrganizationProperty, "acme", 8)},
        {"card contains", rule("Card", 8, "x"), simple({}, "x", 8)},
        {"card changed in 10 days", rule("Card", 17, "10", Days), simple(kABModificationDateProperty, 864000LL, 17)},
        {"card updated after", rule("Card", 5, kNow), simple(kABModificationDateProperty, kNow, 5)},
        // A number counts seconds from 2001-01-01.
        {"card updated before, number", rule("Card", 3, 86400.0),
         simple(kABModificationDateProperty, QDateTime(QDate(2001, 1, 2), QTime(0, 0), Qt::UTC), 3)},
        {"type is company", rule("Type", 0, QVariantMap{{"title", "Company"}, {"value", true}}),
         ABSearchElementFields::withValueMask(simple(kABPersonFlags, kABShowAsCompany, 0), kABShowAsMask)},
        {"name contains", rule("Name", 8, "an"), group(kABSearchOr, over(kNames, "an", 8))},
        {"name does not contain", rule("Name", 13, "an"), group(kABSearchAnd, over(kNames, "an", 13))},
        {"name is set", rule("Name", 1, "<NULL>"), group(kABSearchOr, over(kNames, {}, 1))},
        {"name is not set", rule("Name", 0, "<NULL>"), group(kABSearchAnd, over(kNames, {}, 0))},
        {"chat begins with", rule("IM Service", 10, "jo"), group(kABSearchOr, over(kChats, "jo", 10))},
        {"chat ends with", rule("IM Service", 16, "jo"), group(kABSearchOr, over(kChats, "jo", 16))},
        {"chat is not", rule("IM Service", 14, "jo"), group(kABSearchAnd, over(kChats, "jo", 14))},
        {"address is", rule("Address", 6, "Paris"), group(kABSearchOr, over(kAddressKeys, "Paris", 6, "k"))},
        {"address is not set", rule("Address", 0), simple(kABAddressProperty, {}, 0)},
        {"city contains", rule("City", 8, "Par"), simple(kABAddressProperty, "Par", 8, {}, kABAddressCityKey)},
        {"zip is set", rule("ZIP", 1), simple(kABAddressProperty, {}, 1, {}, kABAddressZIPKey)},
        {"birthday within 2 weeks", rule("Birthday", 18, "2", Weeks), simple(kABBirthdayProperty, 1209600LL, 18)},
        {"birthday within 3 months", rule("Birthday", 18, "3", Months), simple(kABBirthdayProperty, 8035200LL, 18)},
        {"birthday within 1 year", rule("Birthday", 18, "1", Years), simple(kABBirthdayProperty, 31536000LL, 18)},
        // Beyond 32 bits of seconds: 70 years.
        {"birthday next 70 years", rule("Birthday", 22, "70", Years),
         simple(kABBirthdayProperty, 70LL * 31536000LL, 22)},
        {"birthday is set", rule("Birthday", 1), simple(kABBirthdayProperty, {}, 1)},
        {"anniversary in the next 5 days", rule("Anniversary", 22, "5"),
         simple(kABOtherDatesProperty, 432000LL, 22, kABAnniversaryLabel)},
        {"dates not within 1 day", rule("Dates", 20, "1"), simple(kABOtherDatesProperty, 86400LL, 20)},
        {"rating is 4", rule(rating, 0, 4), simple(kWCKRatingProperty, 4, 0)},
        {"rating is 0", rule(rating, 0, 0),
         group(kABSearchOr, {simple(kWCKRatingProperty, 0, 0), simple(kWCKRatingProperty, {}, 0)}, false)},
        {"rating is not 0", rule(rating, 1, 0),
         group(kABSearchAnd, {simple(kWCKRatingProperty, 0, 1), simple(kWCKRatingProperty, {}, 1)}, false)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RuleError error = RuleError::IntervalOutOfRange;
        EXPECT_EQ(elementForRule(c.rule, &error).toMap(), c.expected.toMap());
        EXPECT_EQ(error, RuleError::None);
    }

    QVariantMap unknown = rule("Organization", 8, "x");
    unknown.insert("dataKey", "Nickname");
    EXPECT_TRUE(elementForRule(unknown).isNull());
}

TEST_F(SmartGroupRules, CategoryRulesWidenTheNoCategoryEntryEveryTime)
{
    const QString title = WCKLocalizedPropertyOrLabel(kWCKLabelProperty);
    const ABSearchElement widenedIs =
        group(kABSearchOr, {simple(kWCKLabelProperty, "0", 0), simple(kWCKLabelProperty, {}, 0)}, false);
    EXPECT_EQ(elementForRule(rule(title, 0, entry("work", "Work"))).toMap(), simple(kWCKLabelProperty, "work", 0).toMap());
    EXPECT_EQ(elementForRule(rule(title, 0, entry("0", "No Category"))).toMap(), widenedIs.toMap());
    EXPECT_EQ(elementForRule(rule(title, 1, entry("0", "No Category"))).toMap(),
              group(kABSearchAnd, {simple(kWCKLabelProperty, "0", 1), simple(kWCKLabelProperty, {}, 1)}, false).toMap());
    // A category that is no longer a person category searches for the
    // no-category entry.
    EXPECT_EQ(elementForRule(rule(title, 0, entry("site", "Site"))).toMap(), widenedIs.toMap());

    // Two rules on it in one confirmation: both widened.
    const QVariantMap rules{{"Rules", QVariantList{rule(title, 0, entry("0", "")), rule(title, 0, entry("0", ""))}},
                            {"AnyOrAnd", 1}};
    EXPECT_EQ(elementForRules(rules).toMap(), group(kABSearchAnd, {widenedIs, widenedIs}, false).toMap());
}

TEST_F(SmartGroupRules, IntervalsConvertBetweenSecondsAndCounts)
{
    const QList<QPair<qint64, CountAndUnit>> reading{
        {1209600, {"14", Days}},   {2678400, {"31", Days}},   {5356800, {"2", Months}}, {31536000, {"365", Days}},
        {63072000, {"2", Years}},  {66960000, {"25", Months}}, {0, {"0", Days}},
        {70LL * 31536000, {"70", Years}}};
    for (const auto &[seconds, expected] : reading) {
        SCOPED_TRACE(seconds);
        EXPECT_EQ(countAndUnitForSeconds(seconds), expected);
    }
    EXPECT_EQ(secondsForCount(kMaxIntervalCount, Years), kMaxIntervalCount * 31536000LL);
    EXPECT_FALSE(secondsForCount(kMaxIntervalCount + 1, Days));
    EXPECT_FALSE(secondsForCount(-1, Days));
    EXPECT_EQ(intervalCount(" 12 days"), 12);
    EXPECT_EQ(intervalCount("abc"), 0);
    EXPECT_EQ(intervalCount("99999999999999999999999"), 0); // no wrap-around

    RuleError error = RuleError::None;
    EXPECT_TRUE(elementForRule(rule("Birthday", 18, "100000"), &error).isNull());
    EXPECT_EQ(error, RuleError::IntervalOutOfRange);
    const QVariantMap rules{{"Rules", QVariantList{rule("Organization", 8, "x"), rule("Birthday", 18, "-2")}}};
    EXPECT_TRUE(elementForRules(rules, &error).isNull());
    EXPECT_EQ(error, RuleError::IntervalOutOfRange);
}

TEST_F(SmartGroupRules, ElementsBecomeRows)
{
    using R = QVariantList;
    struct Case
    {
        const char *name;
        ABSearchElement element;
        QVariantList rows;
    };
    const QVariantMap friends{{"uid", "friends"}, {"name", "Friends"}};
    const QVariantMap none{{"uid", "0"}, {"name", "No Category"}};
    const QList<Case> cases{
        {"name grouping", group(kABSearchOr, over(kNames, "an", 8)),
         R{QVariantMap{{"comparison_key", 8}, {"key", "WCKFullName"}, {"value", "an"}}}},
        {"chat grouping", group(kABSearchAnd, over(kChats, {}, 0)),
         R{QVariantMap{{"comparison_key", 0}, {"key", "WCKInstantMessage"}}}},
        {"address grouping", group(kABSearchOr, over(kAddressKeys, "x", 6, "k")),
         R{QVariantMap{{"comparison_key", 6}, {"key", kABAddressProperty}, {"value", "x"}}}},
        {"city", simple(kABAddressProperty, "P", 8, {}, kABAddressCityKey),
         R{QVariantMap{{"comparison_key", 8}, {"key", kABAddressProperty}, {"value", "P"},
                       {"property", kABAddressCityKey}}}},
        {"card contains", simple({}, "x", 13), R{QVariantMap{{"comparison_key", 13}, {"key", "Card"}, {"value", "x"}}}},
        {"card changed", simple(kABModificationDateProperty, 864000, 17),
         R{QVariantMap{{"comparison_key", 17}, {"key", "Card"}, {"value", "10"}, {"units", 0}}}},
        {"card updated after", simple(kABModificationDateProperty, kNow, 5),
         R{QVariantMap{{"comparison_key", 5}, {"key", "Card"}, {"value", kNow}}}},
        {"anniversary", simple(kABOtherDatesProperty, 63072000, 22, kABAnniversaryLabel),
         R{QVariantMap{{"comparison_key", 22}, {"key", kABOtherDatesProperty}, {"value", "2"}, {"units", 3},
                       {"property", kABAnniversaryLabel}}}},
        // The Type rule keeps its value.
        {"type company", ABSearchElementFields::withValueMask(simple(kABPersonFlags, 1, 0), kABShowAsMask),
         R{QVariantMap{{"comparison_key", 0}, {"key", kABPersonFlags},
                       {"value", QVariantMap{{"title", "Company"}, {"value", true}}}}}},
        {"organization is set", simple(kABOrganizationProperty, {}, 1),
         R{QVariantMap{{"comparison_key", 1}, {"key", kABOrganizationProperty}}}},
        {"rating 0 at top level", group(kABSearchOr, {simple(kWCKRatingProperty, 0, 0), simple(kWCKRatingProperty, {}, 0)}, false),
         R{QVariantMap{{"comparison_key", 0}, {"key", kWCKRatingProperty}, {"value", 0}}}},
        {"no category at top level",
         group(kABSearchOr, {simple(kWCKLabelProperty, "0", 0), simple(kWCKLabelProperty, {}, 0)}, false),
         R{QVariantMap{{"comparison_key", 0}, {"key", kWCKLabelProperty}, {"value", none}}}},
        {"category", simple(kWCKLabelProperty, "friends", 1),
         R{QVariantMap{{"comparison_key", 1}, {"key", kWCKLabelProperty}, {"value", friends}}}},
        {"category of another kind", simple(kWCKLabelProperty, "site", 0),
         R{QVariantMap{{"comparison_key", 0}, {"key", kWCKLabelProperty}, {"value", none}}}},
        {"two equal children", group(kABSearchAnd, {simple(kABNoteProperty, "a", 8), simple(kABNoteProperty, "a", 8)}, false),
         R{QVariantMap{{"comparison_key", 8}, {"key", kABNoteProperty}, {"value", "a"}}}},
        {"compound child read from its first child",
         group(kABSearchAnd, {simple(kABNoteProperty, "a", 8), group(kABSearchOr, over(kNames, "b", 10))}, false),
         R{QVariantMap{{"comparison_key", 8}, {"key", kABNoteProperty}, {"value", "a"}},
           QVariantMap{{"comparison_key", 10}, {"key", "WCKFullName"}, {"value", "b"}}}},
        // A comparison the table does not offer gives an incomplete row.
        {"case-sensitive contains", simple(kABNoteProperty, "a", 7), R{QVariantMap{}}},
        {"null", ABSearchElement(), R{}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rowsForElement(c.element), c.rows);
    }
    EXPECT_FALSE(rowForSimpleElement(simple(kWCKRatingProperty, {}, 0)));
    EXPECT_TRUE(matchesAll(group(kABSearchAnd, {simple(kABNoteProperty, "a", 8)}, false)));
    EXPECT_FALSE(matchesAll(group(kABSearchAnd, over(kNames, "a", 13))));
    EXPECT_FALSE(matchesAll(simple(kABNoteProperty, "a", 8)));
}

// Every condition of every property: rule -> element -> rows in the editor
// -> the editor's rule -> the same element.
TEST_F(SmartGroupRules, EveryRuleOfTheTableSurvivesTheEditor)
{
    const QVariantList t = table::createDefaultABArray(kNow);
    int checked = 0;
    for (const QVariant &dv : t) {
        const QVariantMap d = dv.toMap();
        for (const QVariant &cv : d.value("conditions").toList()) {
            const QVariantMap c = cv.toMap();
            QVariant value;
            switch (c.value("selectionType").toInt()) {
            case 0: value = "ab"; break;
            case 1: value = c.value("popupvalues").toList().value(1); break;
            case 2: value = "3"; break;
            case 3: value = kNow; break;
            case 5: value = 3; break;
            default: break;
            }
            const QString title = d.value("title").toString();
            SCOPED_TRACE((title + " " + c.value("title").toString()).toStdString());
            const QVariantMap r = rule(title, c.value("key").toInt(), value, c.value("selectionType") == 2 ? Months : 0);
            const ABSearchElement written = elementForRule(r);
            ASSERT_FALSE(written.isNull());
            WABSmartListDatasource source(kNow);
            source.setEditionData(written);
            EXPECT_FALSE(source.loadedElementIsIncomplete());
            const QVariantList editorRules = source.smartListMaker()->rules().value("Rules").toList();
            ASSERT_EQ(editorRules.size(), 1);
            EXPECT_EQ(elementForRule(editorRules.first().toMap()).toMap(), written.toMap());
            ++checked;
        }
    }
    EXPECT_GT(checked, 100);
}

namespace {

ABPersonPtr person(const QString &first, const QString &last, std::initializer_list<std::pair<QString, QVariant>> more = {})
{
    auto p = ABPerson::create();
    p->setValueForProperty(first, kABFirstNameProperty);
    p->setValueForProperty(last, kABLastNameProperty);
    for (const auto &[property, value] : more)
        EXPECT_TRUE(p->setValueForProperty(value, property)) << property.toStdString();
    return p;
}

QVariant dates(std::initializer_list<std::pair<QString, QVariant>> entries)
{
    ABMutableMultiValue mv;
    for (const auto &[label, value] : entries)
        mv.addValue(value, label);
    return mv.toVariant();
}

} // namespace

// The written elements over a few people, with a fixed today.
TEST_F(SmartGroupRules, WrittenElementsFindTheExpectedContacts)
{
    ABPerson::addPropertiesAndTypes(WCKPerson::ownPropertiesAndTypes());
    const QDate today(2026, 12, 14);
    const QList<ABPersonPtr> people{
        person("Anna", "Berg", {{kABBirthdayProperty, QDateTime(QDate(1980, 12, 20), QTime(12, 0))}, {kWCKRatingProperty, 4},
                                {kWCKLabelProperty, dates({{kWCKLabelCategory, "work"}})}}),
        person("Bob", "Stone", {{kABBirthdayProperty, QDateTime(QDate(1975, 1, 10), QTime(12, 0))}, {kABPersonFlags, kABShowAsCompany | kABLastNameFirst}}),
        person("Carl", "Marin", {{kABBirthdayProperty, QDateTime(QDate(1990, 12, 1), QTime(12, 0))},
                                 {kABOtherDatesProperty, dates({{kABAnniversaryLabel, QDateTime(QDate(2010, 12, 26), QTime(12, 0))}})},
                                 {kWCKLabelProperty, dates({{kWCKLabelCategory, "0"}})}}),
        person("Dora", "Quist", {{kABNoteProperty, "met at the fair"}}),
    };
    auto found = [&](const QVariantMap &r) {
        const ABSearchElement e = elementForRule(r);
        QStringList names;
        for (const auto &p : people)
            if (ABSearchElementFields::matchesRecord(e, p.get(), today))
                names.append(p->valueForProperty(kABFirstNameProperty).toString());
        return names;
    };
    const QString rating = WCKLocalizedPropertyOrLabel(kWCKRatingProperty);
    const QString category = WCKLocalizedPropertyOrLabel(kWCKLabelProperty);
    struct Case
    {
        const char *name;
        QVariantMap rule;
        QStringList expected;
    };
    const QList<Case> cases{
        {"name contains AR", rule("Name", 8, "AR"), {"Carl"}},
        {"name does not contain ar", rule("Name", 13, "ar"), {"Anna", "Bob", "Dora"}},
        {"birthday within two weeks", rule("Birthday", 18, "2", Weeks), {"Anna", "Carl"}},
        {"birthday in the next two weeks", rule("Birthday", 22, "2", Weeks), {"Anna"}},
        // Across the new year.
        {"birthday in the next 30 days", rule("Birthday", 22, "30"), {"Anna", "Bob"}},
        {"birthday not within 30 days", rule("Birthday", 20, "30"), {}},
        {"birthday is not set", rule("Birthday", 0), {"Dora"}},
        {"anniversary in the next 2 weeks", rule("Anniversary", 22, "2", Weeks), {"Carl"}},
        {"type company despite the name order bit", rule("Type", 0, QVariantMap{{"title", "Company"}, {"value", true}}), {"Bob"}},
        {"type person", rule("Type", 0, QVariantMap{{"title", "Person"}, {"value", false}}), {"Anna", "Carl", "Dora"}},
        {"rating is 0 includes no rating", rule(rating, 0, 0), {"Bob", "Carl", "Dora"}},
        {"rating is not 0", rule(rating, 1, 0), {"Anna"}},
        {"category work", rule(category, 0, entry("work", "Work")), {"Anna"}},
        {"no category includes none at all", rule(category, 0, entry("0", "No Category")), {"Bob", "Carl", "Dora"}},
        {"card contains fair", rule("Card", 8, "FAIR"), {"Dora"}},
        {"card does not contain an", rule("Card", 13, "an"), {"Bob", "Carl", "Dora"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(found(c.rule), c.expected);
    }
}

namespace {

class RecordingDelegate : public WTKSmartListDelegate
{
public:
    QList<ABSearchElement> received;
    void smartPanelClosedWithData(const QVariant &data) override { received.append(data.value<ABSearchElement>()); }
};

} // namespace

TEST_F(SmartGroupRules, DataSourceHandsTheDelegateOneElement)
{
    RecordingDelegate delegate;
    WABSmartListDatasource source(kNow);
    source.setDelegate(&delegate);

    const QVariantMap org = rule("Organization", 8, "acme"), note = rule("Comments", 13, "x");
    // One rule: the element itself, whatever the choice.
    for (int anyOrAll : {0, 1}) {
        source.setRules({{"Rules", QVariantList{org}}, {"AnyOrAnd", anyOrAll}});
        source.rulesSet();
    }
    source.setRules({{"Rules", QVariantList{org, note}}, {"AnyOrAnd", 0}});
    source.rulesSet();
    source.setRules({{"Rules", QVariantList{org, note}}, {"AnyOrAnd", 1}});
    source.rulesSet();
    ASSERT_EQ(delegate.received.size(), 4);
    EXPECT_EQ(delegate.received.at(0).toMap(), simple(kABOrganizationProperty, "acme", 8).toMap());
    EXPECT_EQ(delegate.received.at(1).toMap(), delegate.received.at(0).toMap());
    const ABSearchElement any = delegate.received.at(2), all = delegate.received.at(3);
    EXPECT_EQ(ABSearchElementFields::conjunction(any), kABSearchOr);
    EXPECT_FALSE(ABSearchElementFields::isRuleGrouping(any));
    EXPECT_EQ(ABSearchElementFields::children(any).value(1).toMap(), simple(kABNoteProperty, "x", 13).toMap());
    EXPECT_EQ(ABSearchElementFields::conjunction(all), kABSearchAnd);

    // No element: the delegate hears nothing.
    QVariantMap unknown = org;
    unknown.insert("dataKey", "Nickname");
    for (const QVariantList &rules : {QVariantList{}, QVariantList{unknown}}) {
        source.setRules({{"Rules", rules}, {"AnyOrAnd", 0}});
        source.rulesSet();
    }
    EXPECT_EQ(delegate.received.size(), 4);

    // A count out of range is refused with an alert, nothing sent.
    QStringList alerts;
    Alert::setResponder([&](const AlertRequest &r) {
        alerts.append(r.messageText);
        return AlertAnswer{0, false};
    });
    source.setRules({{"Rules", QVariantList{rule("Birthday", 18, "123456")}}, {"AnyOrAnd", 0}});
    source.rulesSet();
    QCoreApplication::processEvents();
    Alert::setResponder({});
    EXPECT_EQ(delegate.received.size(), 4);
    EXPECT_EQ(alerts.size(), 1);

    // Without a delegate the element is built and nothing sent.
    WABSmartListDatasource alone(kNow);
    alone.setRules({{"Rules", QVariantList{org}}, {"AnyOrAnd", 0}});
    alone.rulesSet();
    EXPECT_FALSE(alone.lastElement().isNull());
}

TEST_F(SmartGroupRules, EditingLoadsRowsAndTheChoice)
{
    {
        WABSmartListDatasource source(kNow);
        source.setEditionData(group(kABSearchOr, over(kNames, "an", 8)));
        ASSERT_EQ(source.smartListMaker()->rowsArray().size(), 1);
        EXPECT_EQ(source.smartListMaker()->rowsArray().first()->propertyTitle(), "Name");
        EXPECT_EQ(source.smartListMaker()->anyOrAllIndex(), 0);
    }
    {
        WABSmartListDatasource source(kNow);
        source.setEditionData(group(kABSearchAnd, {simple(kABOrganizationProperty, "a", 8),
                                                   ABSearchElementFields::withValueMask(simple(kABPersonFlags, 1, 0), kABShowAsMask)},
                                    false));
        WTKSmartListMaker *maker = source.smartListMaker();
        ASSERT_EQ(maker->rowsArray().size(), 2);
        EXPECT_EQ(maker->anyOrAllIndex(), 1);
        // The Type row shows "Company", so OK keeps the smart group.
        EXPECT_EQ(maker->rowsArray().at(1)->listPopUp()->currentText(), "Company");
        EXPECT_FALSE(source.loadedElementIsIncomplete());
    }
}

TEST_F(SmartGroupRules, WarningForPropertiesTheSystemBookCannotEdit)
{
    WABSmartListDatasource source(kNow);
    EXPECT_TRUE(source.shouldShowWarningForProperties({"Organization", "Type"}));
    EXPECT_TRUE(source.shouldShowWarningForProperties({kABAddressCountryKey}));
    EXPECT_TRUE(source.shouldShowWarningForProperties({WCKLocalizedPropertyOrLabel(kWCKRatingProperty)}));
    EXPECT_FALSE(source.shouldShowWarningForProperties({"Organization", "Name"}));

    WTKSmartListMaker *maker = source.smartListMaker();
    WTKSmartListRowController *row = maker->rowsArray().first();
    row->dataPopUp()->setCurrentIndex(1); // Type
    source.propertyActivated();
    EXPECT_TRUE(maker->isWarningShown());
    row->dataPopUp()->setCurrentIndex(3); // Organization
    source.propertyActivated();
    EXPECT_FALSE(maker->isWarningShown());

    // An element the rows cannot show in full warns before OK replaces it:
    // an interval of 100000 seconds reads back as one day.
    WABSmartListDatasource lossy(kNow);
    lossy.setEditionData(simple(kABBirthdayProperty, 100000, 18));
    lossy.propertyActivated();
    EXPECT_TRUE(lossy.loadedElementIsIncomplete());
    EXPECT_TRUE(lossy.smartListMaker()->isWarningShown());

    // The editor's count field takes no count beyond the range.
    WTKSmartListRowController *birthday = lossy.smartListMaker()->rowsArray().first();
    ASSERT_NE(birthday->unitValueField()->validator(), nullptr);
    QString text = "123456";
    int pos = 0;
    EXPECT_NE(birthday->unitValueField()->validator()->validate(text, pos), QValidator::Acceptable);
}

TEST(SmartGroupElements, StoredElementsKeepTheirNewFieldsAndOldOnesStayReadable)
{
    const ABSearchElement e = group(kABSearchOr, {ABSearchElementFields::withValueMask(simple(kABPersonFlags, 1, 0), 7),
                                                   simple({}, "x", 8)});
    const auto back = ABSearchElement::fromMap(e.toMap());
    ASSERT_TRUE(back);
    EXPECT_TRUE(ABSearchElementFields::isRuleGrouping(*back));
    EXPECT_EQ(ABSearchElementFields::valueMask(ABSearchElementFields::children(*back).first()), 7);
    EXPECT_EQ(back->toMap(), e.toMap());
    // A stored element of before has neither field.
    const QVariantMap old{{"conjunction", 1},
                          {"children", QVariantList{QVariantMap{{"recordClass", "ABPerson"}, {"property", "First"},
                                                                {"value", "a"}, {"comparison", 8}}}}};
    const auto read = ABSearchElement::fromMap(old);
    ASSERT_TRUE(read);
    EXPECT_FALSE(ABSearchElementFields::isRuleGrouping(*read));
    EXPECT_EQ(ABSearchElementFields::property(ABSearchElementFields::children(*read).first()), "First");
    EXPECT_EQ(ABSearchElementFields::valueMask(ABSearchElementFields::children(*read).first()), 0);
}

// The warning goes by the title a row shows, so every title of the table
// must agree with the name the check compares: choosing any row's property
// warns exactly for the nine the system book cannot edit.
TEST_F(SmartGroupRules, EveryPropertyOfTheTableWarnsExactlyWhenTheSystemBookCannotEditIt)
{
    const QStringList warnedKeys{kABPersonFlags,          kWCKRatingProperty,      kWCKLabelProperty,
                                 kWCKUnitTwoProperty,     kWCKUnitThreeProperty,   kWCKCustomFieldProperty,
                                 kWCKIdceeProperty,       kABJobTitleProperty};
    WABSmartListDatasource source(kNow);
    WTKSmartListMaker *maker = source.smartListMaker();
    WTKSmartListRowController *row = maker->rowsArray().first();
    const QVariantList table = source.dataArray();
    ASSERT_EQ(row->dataPopUp()->count(), table.size());
    int warned = 0;
    for (int i = 0; i < table.size(); ++i) {
        const QVariantMap d = table.at(i).toMap();
        SCOPED_TRACE(d.value("title").toString().toStdString());
        row->dataPopUp()->setCurrentIndex(i);
        source.propertyActivated();
        const bool expected = warnedKeys.contains(d.value("key").toString())
                              || (d.value("key") == kABAddressProperty && d.value("property") == kABAddressCountryKey);
        EXPECT_EQ(maker->isWarningShown(), expected);
        warned += expected;
    }
    EXPECT_EQ(warned, 9);
}
