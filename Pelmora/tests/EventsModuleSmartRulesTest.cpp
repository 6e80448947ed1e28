// Event smart-filter rule rows and the predicate text they become.

#include "WABEventSmartListDatasource.h"
#include "WABEventSmartRules.h"

#include "WFKPredicateAdditions.h"

#include "platform/foundation/Predicate.h"
#include "WTKSmartListDatasource.h"

#include <gtest/gtest.h>

#include "CalendarModuleTestSupport.h"

namespace {

QVariantMap rule(const QString &key, int code, const QVariant &value = {}, const QVariant &units = {})
{
    return calendarmoduletest::storedRule(key, code, value, units);
}

QVariantMap choice(const QString &uid)
{
    return calendarmoduletest::ruleChoice(uid);
}

const QDateTime kNow(QDate(2026, 5, 10), QTime(9, 0));

platform::Predicate resolved(const QString &text)
{
    return WFKPredicateAdditions::predicateWithFormatByReplacingRelativeDatePatternsWithRealDates(text, {}, kNow);
}

} // namespace

TEST(EventsModuleSmartRules, RuleTextTable)
{
    using namespace WABEventSmartRules;
    struct Case
    {
        QVariantMap row;
        QString text;
    };
    const Case cases[] = {
        {rule("summary", Contains, "abc"), R"(summary CONTAINS[cd] "abc")"},
        {rule("location", NotEqual, "x"), R"(location != "x")"},
        {rule("location", NotBeginsWith, "x"), R"(NOT (location BEGINSWITH[cd] "x"))"},
        {rule("url", NotEndsWith, "org"), R"(NOT (url ENDSWITH[cd] "org"))"},
        {rule("dtend", Equal, 1, 2), "dtend >= $30_start AND dtend <= $30_end"},
        {rule("dtend", Equal, 1, 3), "dtend >= $365_start AND dtend <= $365_end"},
        {rule("dtstamp", GreaterOrEqual, -3, 0), "dtstamp >= $-3_start"},
        {rule("dtstart", Less, 2, 1), "dtstart < $14_end"},
        {rule("dtstart", NotEqual, 3, 0), "dtstart != $3_start"},
        {rule("dtstart", IsToday), "dtstart >= $0_start AND dtstart <= $0_end"},
        {rule("dtstart", IsThisWeek), "dtstart >= $-7_start AND dtstart <= $0_end"},
        {rule("dtstart", IsLastWeek), "dtstart >= $-15_start AND dtstart <= $-8_end"},
        {rule("status", Equal, choice("10033")), "status == 10033"},
        {rule("status", NotEqual, choice("10033")), "status != 10033"},
        {rule("type", Equal, choice("_<?!Meeting!?>_Board")), R"(type == "_<?!Meeting!?>_Board")"},
        {rule("Event", IsInvitation), "isInvitation == 1"},
        {rule("Event", HasNoAttachments), "attachments = nil"},
        {rule("categories", Equal, choice("A")), R"(ANY showCategories.uniqueId == "A")"},
        {rule("categories", NotEqual, choice("A")), R"(NOT (ANY showCategories.uniqueId == "A"))"},
        // A count that starts with no number is 0.
        {rule("dtstart", Equal, "soon", 0), "dtstart >= $0_start AND dtstart <= $0_end"},
        // Left out: unknown key, the tasks' own criteria, no category chosen.
        {rule("colour", Equal, "x"), ""},
        {rule("priority", Equal, 3), ""},
        {rule("due", IsToday), ""},
        {rule("categories", Equal), ""},
        {rule("Task", IsInvitation), ""},
    };
    for (const Case &c : cases) {
        const QString text = ruleText(c.row);
        if (c.text.isEmpty()) {
            EXPECT_TRUE(text.isEmpty()) << text.toStdString();
            continue;
        }
        // The parser's own text may differ in the case of operators: compare parsed forms.
        EXPECT_FALSE(resolved(text).predicateFormat().isEmpty()) << text.toStdString();
        EXPECT_EQ(resolved(text).predicateFormat(), resolved(c.text).predicateFormat()) << text.toStdString();
    }
}

TEST(EventsModuleSmartRules, JoiningFollowsAnyOrAll)
{
    using namespace WABEventSmartRules;
    const QVariantList rows{rule("status", Equal, choice("10033")), rule("Event", IsInvitation),
                            rule("colour", Equal, "skipped")};
    EXPECT_EQ(predicateText(rows, false), QStringLiteral("(status == 10033) OR (isInvitation == 1)"));
    EXPECT_EQ(predicateText(rows, true), QStringLiteral("(status == 10033) AND (isInvitation == 1)"));
    EXPECT_EQ(predicateText({rows.first()}, true), QStringLiteral("status == 10033"));
    EXPECT_TRUE(predicateText({}, true).isEmpty());
}

// "Last week" and "this week" never share a day: an event on the day "this
// week" begins is in this week only.
TEST(EventsModuleSmartRules, LastWeekEndsWhereThisWeekBegins)
{
    const platform::Predicate thisWeek = resolved(WABEventSmartRules::ruleText(rule("dtstart", WABEventSmartRules::IsThisWeek)));
    const platform::Predicate lastWeek = resolved(WABEventSmartRules::ruleText(rule("dtstart", WABEventSmartRules::IsLastWeek)));
    for (int daysAgo = 0; daysAgo <= 16; ++daysAgo) {
        const QVariantMap event{{QStringLiteral("dtstart"), QDateTime(kNow.date().addDays(-daysAgo), QTime(12, 0))}};
        const bool inThis = thisWeek.evaluateWithObject(event);
        const bool inLast = lastWeek.evaluateWithObject(event);
        EXPECT_FALSE(inThis && inLast) << daysAgo;
        EXPECT_EQ(inThis, daysAgo <= 7) << daysAgo;
        EXPECT_EQ(inLast, daysAgo >= 8 && daysAgo <= 15) << daysAgo;
    }
}

// An event holding the category beside another is not matched by "could
// not be".
TEST(EventsModuleSmartRules, CouldNotBeExcludesAnEventHoldingTheCategory)
{
    const platform::Predicate predicate = platform::Predicate::predicateWithFormat(
        WABEventSmartRules::ruleText(rule("categories", WABEventSmartRules::NotEqual, choice("A"))));
    ASSERT_TRUE(predicate.isValid());
    const auto categories = [](const QStringList &ids) {
        QVariantList list;
        for (const QString &id : ids)
            list << QVariantMap{{QStringLiteral("uniqueId"), id}};
        return QVariantMap{{QStringLiteral("showCategories"), list}};
    };
    EXPECT_FALSE(predicate.evaluateWithObject(categories({"A", "B"})));
    EXPECT_TRUE(predicate.evaluateWithObject(categories({"B"})));
    EXPECT_TRUE(predicate.evaluateWithObject(categories({})));
}

// Quotes and backslashes in a value stay values: the stored text reads back
// to a predicate that matches exactly that text.
TEST(EventsModuleSmartRules, ValuesWithQuotesAndBackslashesMatchLiterally)
{
    for (const QString &value : {QStringLiteral(R"(say "hi")"), QStringLiteral(R"(C:\temp\)"),
                                 QStringLiteral(R"(a" OR summary != ")"), QStringLiteral(R"(\")")}) {
        const QString text = WABEventSmartRules::ruleText(rule("summary", WABEventSmartRules::Equal, value));
        const platform::Predicate predicate = platform::Predicate::predicateWithFormat(text);
        ASSERT_TRUE(predicate.isValid()) << text.toStdString();
        EXPECT_TRUE(predicate.evaluateWithObject(QVariantMap{{QStringLiteral("summary"), value}})) << text.toStdString();
        EXPECT_FALSE(predicate.evaluateWithObject(QVariantMap{{QStringLiteral("summary"), QStringLiteral("other")}}))
            << text.toStdString();
    }
}

TEST(EventsModuleSmartRules, EditorRulesArchiveAndReload)
{
    using namespace WABEventSmartRules;
    const QVariantList editorRules{
        QVariantMap{{QStringLiteral("dataKey"), QStringLiteral("dtend")},
                    {QStringLiteral("ruleData"), QVariantMap{{QStringLiteral("key"), 0}}},
                    {QStringLiteral("value"), 2},
                    {QStringLiteral("unit"), 1}},
        QVariantMap{{QStringLiteral("dataKey"), QStringLiteral("Event")},
                    {QStringLiteral("ruleData"), QVariantMap{{QStringLiteral("key"), 18}}},
                    {QStringLiteral("unit"), 0}},
    };
    const QVariantList rows = storedRowsFromEditorRules(editorRules);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_FALSE(rows[1].toMap().contains(QStringLiteral("value")));
    EXPECT_EQ(unarchiveRows(archiveRows(rows)), rows);
    EXPECT_EQ(predicateText(unarchiveRows(archiveRows(rows)), true),
              QStringLiteral("(dtend >= $14_start AND dtend <= $14_end) AND (isInvitation == 1)"));
    EXPECT_TRUE(unarchiveRows(QByteArray("not an archive")).isEmpty());
}

// The editor's OK hands over what the any/all pop-up holds: only "any" (0)
// joins with OR, and the stored choice is "all" for 1 alone.
TEST(EventsModuleSmartRules, ConfirmingHandsOverTheRulesJoinedByTheAnyOrAllChoice)
{
    struct Listener : WTKSmartListDelegate
    {
        void smartPanelClosedWithDataAndConjonctionAndPredicateStream(const QVariant &data, bool isAll,
                                                                      const QString &text) override
        {
            ++calls;
            archive = data.toByteArray();
            all = isAll;
            predicate = text;
        }
        int calls = 0;
        QByteArray archive;
        bool all = false;
        QString predicate;
    };
    const auto editorRule = [](const char *key, int code, const QVariant &value) {
        return QVariantMap{{QStringLiteral("dataKey"), QString::fromLatin1(key)},
                           {QStringLiteral("ruleData"), QVariantMap{{QStringLiteral("key"), code}}},
                           {QStringLiteral("value"), value},
                           {QStringLiteral("unit"), 0}};
    };
    const QVariantList rules{editorRule("status", WABEventSmartRules::Equal, choice("10033")),
                             editorRule("summary", WABEventSmartRules::Contains, QStringLiteral("abc"))};
    struct Case
    {
        int anyOrAll;
        bool all;
        const char *joiner;
    };
    for (const Case &c : {Case{0, false, " OR "}, Case{1, true, " AND "}, Case{2, false, " AND "}}) {
        Listener listener;
        WABEventSmartListDatasource source(&listener, QVariantList{});
        source.setRules({{QStringLiteral("Rules"), rules}, {QStringLiteral("AnyOrAnd"), c.anyOrAll}});
        source.rulesSet();
        ASSERT_EQ(listener.calls, 1) << c.anyOrAll;
        EXPECT_EQ(listener.all, c.all) << c.anyOrAll;
        const QString expected = QStringLiteral("(status == 10033)") + QLatin1String(c.joiner)
            + QStringLiteral("(summary CONTAINS[cd] \"abc\")");
        EXPECT_EQ(resolved(listener.predicate).predicateFormat(), resolved(expected).predicateFormat())
            << listener.predicate.toStdString();
        const QVariantList rows = WABEventSmartRules::unarchiveRows(listener.archive);
        ASSERT_EQ(rows.size(), 2);
        EXPECT_EQ(rows[1].toMap().value(QStringLiteral("value")).toString(), QStringLiteral("abc"));
    }
}
