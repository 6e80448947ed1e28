// Smart-filter rule rows and the predicate text they become.

#include "WABTaskSmartRules.h"

#include "WFKPredicateAdditions.h"

#include "platform/foundation/Predicate.h"

#include <QTimeZone>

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

} // namespace

TEST(TasksModuleSmartRules, RuleTextTable)
{
    using namespace WABTaskSmartRules;
    struct Case
    {
        QVariantMap row;
        QString text;
    };
    const Case cases[] = {
        {rule("summary", Contains, "abc"), R"(summary CONTAINS[cd] "abc")"},
        {rule("summary", NotEqual, "abc"), R"(summary != "abc")"},
        {rule("note", NotBeginsWith, "x"), R"(NOT (note BEGINSWITH[cd] "x"))"},
        {rule("due", Equal, 2, 1), "due >= $14_start AND due <= $14_end"},
        {rule("due", Less, 3, 0), "due < $3_end"},
        {rule("due", Greater, 3, 0), "due > $3_start"},
        {rule("dtstamp", Equal, -1, 2), "dtstamp >= $-30_start AND dtstamp <= $-30_end"},
        {rule("due", IsThisWeek), "due >= $-7_start AND due <= $0_end"},
        {rule("due", IsLastWeek), "due >= $-15_start AND due <= $-8_end"},
        {rule("due", Equal, 2, 9), "due >= $0_start AND due <= $0_end"},
        // A count left blank is 0; one followed by other text is its number.
        {rule("due", Equal, "", 1), "due >= $0_start AND due <= $0_end"},
        {rule("due", Less, " 4 days", 0), "due < $4_end"},
        {rule("status", Equal, choice("10032")), "status == 10032"},
        {rule("priority", GreaterOrEqual, 3), "priority >= 3"},
        {rule("Task", HasAttachments), "attachments > 0"},
        {rule("categories", Equal, choice("A")), R"(ANY showCategories.uniqueId == "A")"},
        {rule("categories", NotEqual, choice("A")), R"(NOT (ANY showCategories.uniqueId == "A"))"},
        // Left out: an unknown key, a priority that is no number.
        {rule("colour", Equal, "x"), ""},
        {rule("priority", Equal, "high"), ""},
    };
    for (const Case &c : cases) {
        const QString text = ruleText(c.row);
        // The parser's own text may differ in case of operators; compare parsed forms.
        if (c.text.isEmpty()) {
            EXPECT_TRUE(text.isEmpty()) << text.toStdString();
            continue;
        }
        const QDateTime now(QDate(2026, 5, 10), QTime(9, 0));
        const auto parse = [&](const QString &format) {
            return WFKPredicateAdditions::predicateWithFormatByReplacingRelativeDatePatternsWithRealDates(format, {},
                                                                                                          now)
                .predicateFormat();
        };
        EXPECT_EQ(parse(text), parse(c.text)) << text.toStdString();
        EXPECT_FALSE(parse(text).isEmpty()) << text.toStdString();
    }
}

TEST(TasksModuleSmartRules, JoiningFollowsAnyOrAll)
{
    using namespace WABTaskSmartRules;
    const QVariantList rows{rule("priority", Greater, 3), rule("status", Equal, choice("10032"))};
    EXPECT_EQ(predicateText(rows, true), QStringLiteral("(priority > 3) AND (status == 10032)"));
    EXPECT_EQ(predicateText(rows, false), QStringLiteral("(priority > 3) OR (status == 10032)"));
    EXPECT_EQ(predicateText({rows.first()}, true), QStringLiteral("priority > 3"));
    EXPECT_TRUE(predicateText({}, true).isEmpty());
}

// A task holding the category and another is not matched by "could not be".
TEST(TasksModuleSmartRules, CouldNotBeExcludesATaskHoldingTheCategory)
{
    const QString text = WABTaskSmartRules::ruleText(rule("categories", WABTaskSmartRules::NotEqual, choice("A")));
    const platform::Predicate predicate = platform::Predicate::predicateWithFormat(text);
    ASSERT_TRUE(predicate.isValid());
    QVariantMap record{{QStringLiteral("showCategories"),
                        QVariantList{QVariantMap{{QStringLiteral("uniqueId"), QStringLiteral("A")}},
                                     QVariantMap{{QStringLiteral("uniqueId"), QStringLiteral("B")}}}}};
    EXPECT_FALSE(predicate.evaluateWithObject(record));
    record[QStringLiteral("showCategories")] = QVariantList{QVariantMap{{QStringLiteral("uniqueId"), QStringLiteral("B")}}};
    EXPECT_TRUE(predicate.evaluateWithObject(record));
}

// "is after" a date means after that whole day, "is before" before its
// start: the time of day the editor's date carries does not count, and the
// stored text reads back to the same moment.
TEST(TasksModuleSmartRules, AfterAndBeforeCompareWithTheWholeDay)
{
    using namespace WABTaskSmartRules;
    const QTimeZone zone = QTimeZone::utc();
    const QDateTime chosen(QDate(2026, 5, 10), QTime(9, 30), zone);
    const auto at = [&](int day, int hour, int minute = 0) {
        return QVariantMap{{QStringLiteral("due"), QDateTime(QDate(2026, 5, day), QTime(hour, minute), zone)}};
    };
    struct Case
    {
        int code;
        QVariantMap task;
        bool matches;
    };
    const Case cases[] = {
        {IsAfter, at(10, 18), false},
        {IsAfter, at(10, 23, 59), false},
        {IsAfter, at(11, 0), true},
        {IsAfter, at(9, 12), false},
        {IsBefore, at(10, 8), false},
        {IsBefore, at(10, 0), false},
        {IsBefore, at(9, 23, 59), true},
        {IsBefore, at(11, 0), false},
    };
    for (const Case &c : cases) {
        const QString text = ruleText(rule("due", c.code, chosen));
        const platform::Predicate predicate = platform::Predicate::predicateWithFormat(text);
        ASSERT_TRUE(predicate.isValid()) << text.toStdString();
        EXPECT_EQ(predicate.evaluateWithObject(c.task), c.matches)
            << text.toStdString() << " " << c.task.value(QStringLiteral("due")).toDateTime().toString(Qt::ISODate).toStdString();
    }
    // No date chosen leaves the rule out.
    EXPECT_TRUE(ruleText(rule("due", IsAfter, QString())).isEmpty());
}

// Quotes and backslashes in a value stay values: the stored text reads back
// to a predicate that matches exactly that text.
TEST(TasksModuleSmartRules, ValuesWithQuotesAndBackslashesReadBackUnchanged)
{
    for (const QString &value : {QStringLiteral(R"(say "hi")"), QStringLiteral(R"(C:\temp\)"),
                                 QStringLiteral(R"(a" OR summary != ")"), QStringLiteral("it's")}) {
        const QString text = WABTaskSmartRules::ruleText(rule("summary", WABTaskSmartRules::Equal, value));
        const platform::Predicate predicate = platform::Predicate::predicateWithFormat(text);
        ASSERT_TRUE(predicate.isValid()) << text.toStdString();
        EXPECT_TRUE(predicate.evaluateWithObject(QVariantMap{{QStringLiteral("summary"), value}})) << text.toStdString();
        EXPECT_FALSE(predicate.evaluateWithObject(QVariantMap{{QStringLiteral("summary"), QStringLiteral("other")}}))
            << text.toStdString();
    }
}

TEST(TasksModuleSmartRules, RowsArchiveReloadAndRefillAlike)
{
    using namespace WABTaskSmartRules;
    const QVariantList editorRules{
        QVariantMap{{QStringLiteral("dataKey"), QStringLiteral("due")},
                    {QStringLiteral("ruleData"), QVariantMap{{QStringLiteral("key"), 0}}},
                    {QStringLiteral("value"), QStringLiteral("2")},
                    {QStringLiteral("unit"), 1}},
        QVariantMap{{QStringLiteral("dataKey"), QStringLiteral("status")},
                    {QStringLiteral("ruleData"), QVariantMap{{QStringLiteral("key"), 1}}},
                    {QStringLiteral("value"), choice("10031")}},
    };
    const QVariantList rows = storedRowsFromEditorRules(editorRules);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_FALSE(rows[1].toMap().contains(QStringLiteral("units")));
    const QVariantList reloaded = unarchiveRows(archiveRows(rows));
    EXPECT_EQ(reloaded, rows);
    EXPECT_EQ(predicateText(reloaded, true), predicateText(rows, true));
    EXPECT_TRUE(unarchiveRows(QByteArray("not an archive")).isEmpty());
}
