// The event list's search, status segment and count line.

#include "WABEventListFilters.h"
#include "WABListSearch.h"

#include <gtest/gtest.h>

namespace {

QVariantMap event(const QString &summary, const QString &location = {}, const QString &note = {})
{
    return {{QStringLiteral("summary"), summary},
            {QStringLiteral("location"), location},
            {QStringLiteral("url"), QString()},
            {QStringLiteral("note"), note}};
}

} // namespace

TEST(EventsModuleListFilters, SpacesCollapseWhateverTheRun)
{
    struct Case
    {
        QString typed, normalized;
    };
    const Case cases[] = {
        {"  lunch  ", "lunch"},
        {"a  b", "a b"},
        {"a     b", "a b"}, // five spaces: two fixed-width passes would leave two
        {"a      b  c", "a b c"},
        {"     ", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(WABListSearch::normalizedSearchText(c.typed), c.normalized) << c.typed.toStdString();
}

TEST(EventsModuleListFilters, SearchTable)
{
    struct Case
    {
        const char *what;
        QString text;
        int syntax;
        QVariantMap record;
        bool matches;
    };
    const Case cases[] = {
        {"both words in one field", "team lunch", 1, event("Team lunch at noon"), true},
        {"words split across fields", "team lunch", 1, event("Team meeting", "lunch room"), false},
        {"any word with syntax 0", "team lunch", 0, event("Team meeting", "room"), true},
        {"quoted phrase", "\"team lunch\"", 1, event("lunch team"), false},
        {"quoted phrase found", "\"team lunch\"", 1, event("the team lunch"), true},
        {"five spaces between words", "team     lunch", 1, event("team lunch"), true},
        {"case and accents ignored", "CAFE", 1, event("", "", "at the café"), true},
        {"syntax characters are words", "a' OR 1", 1, event("plain"), false},
    };
    for (const Case &c : cases) {
        const platform::Predicate predicate = WABListSearch::calendarSearchPredicate(c.text, c.syntax, false);
        ASSERT_TRUE(predicate.isValid()) << c.what;
        EXPECT_EQ(predicate.evaluateWithObject(c.record), c.matches) << c.what;
    }
    EXPECT_FALSE(WABListSearch::calendarSearchPredicate(QStringLiteral("   "), 1, false).isValid());
}

TEST(EventsModuleListFilters, StatusSegments)
{
    const QVariantMap cancelled{{QStringLiteral("status"), 10033}};
    const QVariantMap tentative{{QStringLiteral("status"), 10029}};
    const QVariantMap confirmed{{QStringLiteral("status"), 10030}};
    EXPECT_FALSE(WABEventListFilters::statusPredicate(0).isValid());
    EXPECT_FALSE(WABEventListFilters::statusPredicate(4).isValid());
    EXPECT_TRUE(WABEventListFilters::statusPredicate(1).evaluateWithObject(cancelled));
    EXPECT_FALSE(WABEventListFilters::statusPredicate(1).evaluateWithObject(confirmed));
    EXPECT_TRUE(WABEventListFilters::statusPredicate(2).evaluateWithObject(tentative));
    EXPECT_TRUE(WABEventListFilters::statusPredicate(3).evaluateWithObject(confirmed));
    EXPECT_EQ(WABEventListFilters::statusForSegment(0), 10037);
    EXPECT_EQ(WABEventListFilters::statusForSegment(3), 10030);
}

TEST(EventsModuleListFilters, CountLine)
{
    EXPECT_EQ(WABEventListFilters::countLine(1, 3, false), QStringLiteral("1 event of 3"));
    EXPECT_EQ(WABEventListFilters::countLine(2, 3, true), QStringLiteral("2 events of 3 found"));
    EXPECT_EQ(WABEventListFilters::countLine(0, 3, false), QStringLiteral("3 events"));
    EXPECT_EQ(WABEventListFilters::countLine(0, 0, false), QStringLiteral("No event"));
}
