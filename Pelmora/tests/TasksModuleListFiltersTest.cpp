// Search, status segment, count line and badge of the task list.

#include "WABListSearch.h"
#include "WABTaskListFilters.h"
#include "WABTaskLocalController.h"
#include "WABTaskLocalServices.h"
#include "WABTaskValueTransformers.h"

#include "WBRKCalendarConstants.h"

#include <gtest/gtest.h>

using namespace WABTaskListFilters;

namespace {

QVariantMap task(const QString &summary, const QString &note = {})
{
    return {{QStringLiteral("summary"), summary}, {QStringLiteral("note"), note},
            {QStringLiteral("location"), QString()}, {QStringLiteral("url"), QString()}};
}

} // namespace

TEST(TasksModuleListFilters, SearchTable)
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
        {"all words, runs of spaces", "  red   green  blue ", 1, task("Blue green RED"), true},
        {"all words, one missing", "red   green  blue", 1, task("red green"), false},
        {"all words must be in one attribute", "red green", 1, task("red", "green"), false},
        {"any word", "red   green", 0, task("", "green tea"), true},
        {"any word, none", "red green", 0, task("blue"), false},
        {"diacritics and case", "cafe", 1, task("Le CAFÉ"), true},
        {"quoted phrase", "\"green tea\"", 1, task("tea green"), false},
        {"quoted phrase found", "\"green tea\"", 1, task("hot green tea"), true},
        {"a word holding a quote", "it's", 1, task("it's late"), true},
        {"a word holding a double quote", "a\"b", 1, task("xa\"by"), true},
    };
    for (const Case &c : cases) {
        const platform::Predicate predicate = WABListSearch::calendarSearchPredicate(c.text, c.syntax, false);
        ASSERT_TRUE(predicate.isValid()) << c.what;
        EXPECT_EQ(predicate.evaluateWithObject(c.record), c.matches) << c.what;
    }
    EXPECT_EQ(WABListSearch::normalizedSearchText(QStringLiteral("  red   green  blue ")), QStringLiteral("red green blue"));
    EXPECT_FALSE(WABListSearch::calendarSearchPredicate(QStringLiteral("   "), 1, false).isValid());
    // Case-sensitive search when the option is on.
    EXPECT_FALSE(WABListSearch::calendarSearchPredicate(QStringLiteral("Red"), 1, true).evaluateWithObject(task("red")));
}

TEST(TasksModuleListFilters, StatusSegmentTable)
{
    const int none = 10037, needs = WBRKStatusNeedsAction, cancelled = WBRKStatusCancelled,
              inProcess = WBRKStatusInProcess, completed = WBRKStatusCompleted;
    struct Case
    {
        int segment;
        QList<int> shown;
    };
    const Case cases[] = {
        {1, {none, needs, inProcess}},
        {2, {none, needs}},
        {3, {inProcess}},
        {4, {completed}},
        {5, {cancelled}},
    };
    for (const Case &c : cases) {
        const platform::Predicate predicate = statusPredicate(c.segment);
        for (int status : {none, needs, cancelled, inProcess, completed})
            EXPECT_EQ(predicate.evaluateWithObject(QVariantMap{{QStringLiteral("status"), status}}),
                      c.shown.contains(status))
                << c.segment << " " << status;
    }
    EXPECT_FALSE(statusPredicate(0).isValid());
    EXPECT_FALSE(statusPredicate(9).isValid());
}

TEST(TasksModuleListFilters, CountLineTexts)
{
    EXPECT_EQ(countLine(1, 3, false), QStringLiteral("1 task of 3"));
    EXPECT_EQ(countLine(2, 3, true), QStringLiteral("2 tasks of 3 found"));
    EXPECT_EQ(countLine(0, 3, false), QStringLiteral("3 tasks"));
    EXPECT_EQ(countLine(0, 1, true), QStringLiteral("1 task found"));
    EXPECT_EQ(countLine(0, 0, true), QStringLiteral("No task"));
}

TEST(TasksModuleListFilters, BadgeIsClearedWhenTheCountFallsToZero)
{
    EXPECT_EQ(WABTaskLocalServices::badgeNumber(true, 2), QStringLiteral("2"));
    EXPECT_EQ(WABTaskLocalServices::badgeNumber(true, 0), std::nullopt);
    EXPECT_EQ(WABTaskLocalServices::badgeNumber(false, 4), std::nullopt);
}

TEST(TasksModuleListFilters, StatusTransformerBothWaysInBothModes)
{
    using namespace WABTaskValueTransformers;
    const int none = 10037, needs = WBRKStatusNeedsAction, inProcess = WBRKStatusInProcess,
              completed = WBRKStatusCompleted;
    struct Case
    {
        int mode;
        int status;
        int flag;
    };
    for (const Case c : {Case{0, needs, 0}, Case{0, completed, 1}, Case{0, inProcess, 0}, Case{1, needs, 0},
                         Case{1, completed, 1}, Case{1, inProcess, -1}})
        EXPECT_EQ(statusFlag(c.status, c.mode), c.flag) << c.mode << " " << c.status;
    struct Back
    {
        int mode;
        int flag;
        int status;
    };
    for (const Back c : {Back{0, 1, completed}, Back{0, 0, none}, Back{0, -1, none}, Back{1, 1, completed},
                         Back{1, -1, inProcess}, Back{1, 0, none}})
        EXPECT_EQ(statusFromFlag(c.flag, c.mode), c.status) << c.mode << " " << c.flag;

    EXPECT_EQ(attendeesFlag(0), QString());
    EXPECT_EQ(attendeesFlag(3), QStringLiteral("3"));
    const auto lookup = [](const QString &id) -> std::optional<QString> {
        return id == QLatin1String("work") ? std::optional<QString>(QStringLiteral("Work")) : std::nullopt;
    };
    EXPECT_EQ(categoryName(QStringLiteral("work"), lookup), QStringLiteral("Work"));
    EXPECT_EQ(categoryName(QStringLiteral("mail-only"), lookup), std::nullopt);
    EXPECT_TRUE(showsRecurrenceFlag(QStringLiteral("FREQ=YEARLY")));
    EXPECT_TRUE(showsRecurrenceFlag(QString()));
    EXPECT_FALSE(showsRecurrenceFlag(QStringLiteral("FREQ=NONE")));
}
