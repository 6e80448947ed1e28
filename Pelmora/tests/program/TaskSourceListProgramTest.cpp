// The task source list in the assembled program: the search typed while a
// row is selected stays with that row and comes back to the search field
// when the row is selected again; the calendar above the list is the period
// bar alone for all tasks and the whole month for a period.

#include "ProgramFixture.h"

#include "platform/testmain/EventuallyChecks.h"

#include <QJsonObject>

namespace programtest {
namespace {

const QString kTaskSourcesMain = QStringLiteral("WABMainWindow");
const Locator kTaskSources{.window = kTaskSourcesMain, .name = QStringLiteral("TASK_CRIT_TITLE")};
const Locator kTaskSourcesSearch{.window = kTaskSourcesMain, .cls = QStringLiteral("QLineEdit"),
                                 .name = QStringLiteral("SearchModuleToolbarItem")};
const Locator kTaskSourcesCalendar{.window = kTaskSourcesMain, .cls = QStringLiteral("WTKEnhancedCalendarView")};

class TaskSourceListProgram : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        skipAssistant();
        ASSERT_TRUE(startAndDismissQuestions());
        showTasks();
    }

    // A smart filter listed: the first row after the all row that has a
    // name (headings draw their text, they hold none).
    QString firstSmartFilter()
    {
        const QStringList shown = rows(kTaskSources);
        for (qsizetype row = shown.indexOf(QStringLiteral("All Tasks")) + 1; row > 0 && row < shown.size(); ++row)
            if (!shown.at(row).isEmpty())
                return shown.at(row);
        return {};
    }

    int calendarHeight() { return rectOf(value(kTaskSourcesCalendar)).height(); }
};

// A row keeps the search typed while it was selected: another row shows its
// own (none), the first shows the typed text again.
TEST_F(TaskSourceListProgram, EachSelectedRowShowsItsOwnSearchInTheSearchField)
{
    const QString smart = firstSmartFilter();
    ASSERT_FALSE(smart.isEmpty()) << rows(kTaskSources).join(u'|').toStdString();
    ASSERT_TRUE(select(QStringLiteral("All Tasks"), kTaskSources));
    sync();
    focus(kTaskSourcesSearch);
    type(QStringLiteral("zzz"), kTaskSourcesSearch);
    key(QStringLiteral("Return"), kTaskSourcesSearch);
    sync();
    ASSERT_EQ(text(kTaskSourcesSearch), QStringLiteral("zzz"));

    ASSERT_TRUE(select(smart, kTaskSources));
    sync();
    // Empty: the field shows its placeholder.
    EXPECT_EVENTUALLY(!text(kTaskSourcesSearch).contains(QLatin1String("zzz")));
    ASSERT_TRUE(select(QStringLiteral("All Tasks"), kTaskSources));
    sync();
    EXPECT_EVENTUALLY_EQ(text(kTaskSourcesSearch), QStringLiteral("zzz"));
}

// The calendar is 23 points high (its period bar) while all tasks show,
// 238 for a month, a week or a day, whichever menu chose the period.
TEST_F(TaskSourceListProgram, TheCalendarTakesTheHeightOfThePeriodShown)
{
    const struct {
        const char *choose;
        int height;
    } steps[] = {
        {"Tasks > Tasks per week", 238},
        {"Tasks > All Tasks", 23},
        {"Tasks > Tasks per day", 238},
        {"Tasks > Tasks per month", 238},
        {"View > All", 23},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.choose);
        ASSERT_TRUE(menu(QString::fromUtf8(step.choose)));
        sync();
        EXPECT_EVENTUALLY_EQ(calendarHeight(), step.height);
    }
}

// The calendar's arrows, found by the tool tips of the week period, stand
// beside its title where its regular layout puts them, their pictures 10
// points high (the week arrows 10 wide, the year arrows 16); the right week
// arrow shows the next week and the left one the week before again.
TEST_F(TaskSourceListProgram, TheCalendarsArrowsStandBesideTheTitleAndStepTheWeek)
{
    ASSERT_TRUE(menu(QStringLiteral("Tasks > Tasks per week")));
    sync();
    const Locator titleField{.window = kTaskSourcesMain, .cls = QStringLiteral("WTKEnhancedCalendarActionTextField")};
    EXPECT_EVENTUALLY(!text(titleField).isEmpty());
    const QRect title = rectOf(value(titleField));
    const auto arrow = [](const char *tip) {
        return Locator{.window = kTaskSourcesMain, .cls = QStringLiteral("QToolButton"), .text = QString::fromUtf8(tip)};
    };
    // x from the title's left edge, all 6 points below its top (the title
    // is 22 high, the arrows 10, their bottoms 6 above the title's).
    const struct {
        const char *tip;
        QRect fromTitle;
    } arrows[] = {
        {"Previous Year", QRect(5 - 42, 6, 16, 10)},
        {"Previous Week", QRect(26 - 42, 6, 10, 10)},
        {"Next Week", QRect(209 - 42, 6, 10, 10)},
        {"Next Year", QRect(224 - 42, 6, 16, 10)},
    };
    for (const auto &a : arrows) {
        SCOPED_TRACE(a.tip);
        EXPECT_EQ(rectOf(value(arrow(a.tip))), a.fromTitle.translated(title.topLeft()));
    }

    const QString shown = text(titleField);
    click(arrow("Next Week"));
    EXPECT_EVENTUALLY(text(titleField) != shown);
    click(arrow("Previous Week"));
    EXPECT_EVENTUALLY_EQ(text(titleField), shown);
}

} // namespace
} // namespace programtest
