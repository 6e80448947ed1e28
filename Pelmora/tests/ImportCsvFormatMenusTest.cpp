// The date-format menus of the event and task CSV imports: one list of day
// layouts, written in each kind's notation.

#include "WABCsvColumnMenus.h"
#include "WABEventCsvMapping.h"
#include "WABTaskCsvMapping.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

constexpr int kCsvMenusEventStart = 3; // "dtstart" in the event property menu
constexpr int kCsvMenusTaskStart = 4;  // "dtstart" in the task property menu

} // namespace

TEST(ImportCsvFormatMenus, TitlesAndDefaultOfBothKinds)
{
    const auto &events = WABEventCsvMapping::formatMenu();
    const auto &tasks = WABTaskCsvMapping::formatMenu();
    ASSERT_EQ(events.size(), 16);
    ASSERT_EQ(tasks.size(), 16);
    struct Row
    {
        int position;
        const char *eventTitle, *eventPart, *taskTitle, *taskPattern;
    };
    const Row rows[] = {
        {0, "Do not format", "", "Do not format", ""},
        {2, "Default", "%m/%d/%y", "Default", "MM/dd/yy"},
        {3, "MM/DD/YY HH:MM", "%m/%d/%y", "MM/DD/YY", "MM/dd/yy"},
        {9, "MM/DD/YYYY HH:MM", "%m/%d/%Y", "MM/DD/YYYY", "MM/dd/yyyy"},
        {14, "DD MM YYYY HH:MM", "%d %m %Y", "DD MM YYYY", "dd MM yyyy"},
        {15, "YYYYMMDD HH:MM", "%Y%m%d", "YYYYMMDD", "yyyyMMdd"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.position);
        EXPECT_EQ(events.at(row.position).title, QString::fromLatin1(row.eventTitle));
        EXPECT_EQ(events.at(row.position).datePart, QString::fromLatin1(row.eventPart));
        EXPECT_EQ(tasks.at(row.position).title, QString::fromLatin1(row.taskTitle));
        EXPECT_EQ(tasks.at(row.position).pattern, QString::fromLatin1(row.taskPattern));
    }
    EXPECT_TRUE(events.at(1).isSeparator);
    EXPECT_TRUE(tasks.at(1).isSeparator);
    EXPECT_EQ(WABEventCsvMapping::defaultFormat, 2);
    EXPECT_EQ(WABTaskCsvMapping::defaultFormat, 2);
}

// Each layout reads the same day in both kinds: a day written in the
// layout comes back as that day from an event's start and a task's start.
TEST(ImportCsvFormatMenus, EveryLayoutReadsTheSameDayInBothKinds)
{
    const QDate day(2024, 11, 5);
    const QDate today(2026, 1, 15);
    for (int format = 3; format < WABTaskCsvMapping::formatMenu().size(); ++format) {
        const QString text = day.toString(WABTaskCsvMapping::formatMenu().at(format).pattern);
        SCOPED_TRACE(text.toStdString());
        const WABEventCsvMapping::LineEvent event = WABEventCsvMapping::eventForLine(
            {text + QStringLiteral(" 09:30")}, {{kCsvMenusEventStart, format}}, false, today, QTimeZone::utc());
        ASSERT_TRUE(event.start.has_value());
        EXPECT_EQ(event.start->date(), day);
        EXPECT_EQ(event.start->time(), QTime(9, 30));
        const WABTaskCsvMapping::TaskValues task
            = WABTaskCsvMapping::taskValues({text}, {{kCsvMenusTaskStart, format}}, today);
        EXPECT_EQ(task.start, std::optional<QDate>(day));
    }
}

// The later of two columns of one date wins only when it reads; a text
// column takes the later field as read.
TEST(ImportCsvFormatMenus, LaterColumnWinsOnlyWhenItsDateReads)
{
    const QDate today(2026, 1, 15);
    const WABTaskCsvMapping::TaskValues task = WABTaskCsvMapping::taskValues(
        {QStringLiteral("03/04/25"), QStringLiteral("not a day"), QStringLiteral("one"), QStringLiteral("two")},
        {{kCsvMenusTaskStart, 3}, {kCsvMenusTaskStart, 3}, {2, 0}, {2, 0}}, today);
    EXPECT_EQ(task.start, std::optional<QDate>(QDate(2025, 3, 4)));
    EXPECT_EQ(task.summary, std::optional<QString>(QStringLiteral("two")));

    const WABEventCsvMapping::LineEvent event = WABEventCsvMapping::eventForLine(
        {QStringLiteral("03/04/25 10:00"), QStringLiteral("not a day")},
        {{kCsvMenusEventStart, 3}, {kCsvMenusEventStart, 3}}, false, today, QTimeZone::utc());
    ASSERT_TRUE(event.start.has_value());
    EXPECT_EQ(event.start->date(), QDate(2025, 3, 4));
    EXPECT_EQ(event.unreadableDateColumns, QList<int>{1});
}
