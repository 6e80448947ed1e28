// The task and event lists' layout across starts: the height of the tabs
// pane under the list is kept at a quit and laid out again at the next
// start; the tasks' month shows the view it was last left on; the left
// column keeps to the widths of its two calendars; the tasks' details pane
// is shown or hidden as it was left.

#include "ProgramFixture.h"

#include "platform/testmain/EventuallyChecks.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>

namespace programtest {
namespace {

class TasksLayoutAcrossStarts : public ProgramFixture
{
protected:
    // The height of the pane of the Links, File Attachments and Invitations
    // tabs under the list shown (0 while it is closed).
    int tabsPaneHeight()
    {
        const QJsonArray panes = widgets(QStringLiteral("WABMainWindow"), QStringLiteral("WABRecordTabsPane"));
        return panes.isEmpty() ? 0 : panes.first().toObject().value(QLatin1String("rect")).toArray().at(3).toInt();
    }
    void startOn(const QString &module)
    {
        ASSERT_TRUE(startAndDismissQuestions());
        chooseModule(module);
        sync();
    }
};

TEST_F(TasksLayoutAcrossStarts, TheTabsPaneOpensAsHighAsItWasLeftClosedWhenItWasAndWithinTheWindow)
{
    const struct
    {
        const char *name;
        double stored;
        int shown; // -1: the default height
    } cases[] = {
        {"as left", 210, 210},
        {"closed", 0, 0},
        {"taller than the window allows", 5000, -1},
    };
    skipAssistant();
    for (const auto &[module, heightKey] :
         {std::pair{QStringLiteral("Tasks"), QStringLiteral("3_TaskMiddleSplitViewPosition")},
          std::pair{QStringLiteral("Events"), QStringLiteral("3_EventMiddleSplitViewPosition")}}) {
        SCOPED_TRACE(module.toStdString());
        ASSERT_NO_FATAL_FAILURE(startOn(module));
        const int built = tabsPaneHeight();
        EXPECT_GT(built, 0);
        ASSERT_EQ(quit(), 0);
        EXPECT_EQ(storedDefault(heightKey).toInt(), built);
        for (const auto &c : cases) {
            SCOPED_TRACE(c.name);
            setStoredDefault(heightKey, c.stored);
            ASSERT_NO_FATAL_FAILURE(startOn(module));
            const int expected = c.shown < 0 ? 150 : c.shown;
            EXPECT_EVENTUALLY_EQ(tabsPaneHeight(), expected);
            ASSERT_EQ(quit(), 0);
            EXPECT_EQ(storedDefault(heightKey).toInt(), expected);
        }
    }
}

// The tabs pane under the task and event lists is a related-items pane: a
// 21-point navigation strip along its top over the tab shown, which takes
// the rest of the pane.
TEST_F(TasksLayoutAcrossStarts, TheTabsPaneHasA21PointStripOverTheTab)
{
    skipAssistant();
    ASSERT_NO_FATAL_FAILURE(startOn(QStringLiteral("Tasks")));
    for (const QString &module : {QStringLiteral("Tasks"), QStringLiteral("Events")}) {
        SCOPED_TRACE(module.toStdString());
        chooseModule(module);
        sync();
        const QJsonArray panes = widgets(QStringLiteral("WABMainWindow"), QStringLiteral("WABRecordTabsPane"));
        ASSERT_FALSE(panes.isEmpty());
        const QRect pane = rectOf(panes.first().toObject());
        ASSERT_GT(pane.height(), 21);
        const auto inPane = [&](const QString &cls) {
            QList<QRect> rects;
            for (const QJsonValue &widget : widgets(QStringLiteral("WABMainWindow"), cls)) {
                const QRect rect = rectOf(widget.toObject());
                if (!rect.isEmpty() && pane.contains(rect))
                    rects.append(rect);
            }
            return rects;
        };
        const QList<QRect> bars = inPane(QStringLiteral("WTKNMNavigationBar"));
        ASSERT_EQ(bars.size(), 1);
        EXPECT_EQ(bars.first(), QRect(pane.left(), pane.top(), pane.width(), 21));
        EXPECT_TRUE(inPane(QStringLiteral("QStackedWidget"))
                        .contains(QRect(pane.left(), pane.top() + 21, pane.width(), pane.height() - 21)));
    }
    ASSERT_EQ(quit(), 0);
}

// The tasks' month opens on the calendar when it was left on the calendar,
// on the list when it was left on the list; the events module's own choice
// of its views is not touched by it.
TEST_F(TasksLayoutAcrossStarts, TheTasksMonthShowsTheViewItWasLastLeftOn)
{
    const QString tasksKey = QStringLiteral("3.8_TaskLocalMonthDisplayIndex");
    const QString eventsKey = QStringLiteral("3_EventLocalMonthDisplayIndex");
    const auto showsMonthView = [this] {
        return !widgets(QStringLiteral("WABMainWindow"), QStringLiteral("WABTaskCalendarMonthlyView")).isEmpty();
    };
    const auto showMonth = [this] {
        ASSERT_TRUE(menu(QStringLiteral("View > Month")));
        sync();
    };
    skipAssistant();
    setStoredDefault(QStringLiteral("3.8_TaskMonthlyViewEnabled"), true);
    setStoredDefault(eventsKey, false);
    ASSERT_NO_FATAL_FAILURE(startOn(QStringLiteral("Tasks")));
    ASSERT_NO_FATAL_FAILURE(showMonth());
    click({.window = QStringLiteral("WABMainWindow"), .name = QStringLiteral("calendarButton")});
    sync();
    EXPECT_EVENTUALLY(showsMonthView());
    ASSERT_EQ(quit(), 0);
    EXPECT_TRUE(storedDefault(tasksKey).toBool());
    EXPECT_FALSE(storedDefault(eventsKey).toBool());

    ASSERT_NO_FATAL_FAILURE(startOn(QStringLiteral("Tasks")));
    ASSERT_NO_FATAL_FAILURE(showMonth());
    EXPECT_EVENTUALLY(showsMonthView());
    // Back on the list in the month: the next month opens on the list.
    click({.window = QStringLiteral("WABMainWindow"), .name = QStringLiteral("tableButton")});
    sync();
    EXPECT_EVENTUALLY(!showsMonthView());
    ASSERT_EQ(quit(), 0);
    EXPECT_FALSE(storedDefault(tasksKey).toBool());

    ASSERT_NO_FATAL_FAILURE(startOn(QStringLiteral("Tasks")));
    ASSERT_NO_FATAL_FAILURE(showMonth());
    sync();
    EXPECT_FALSE(showsMonthView());
    ASSERT_EQ(quit(), 0);
}

// The divider between the left column and the list: dragged narrower than
// the regular calendar it takes the small calendar and stops at its width;
// a width in between is the column's again at the next start; dragged wider
// it stops at the regular width.
TEST_F(TasksLayoutAcrossStarts, TheMainDividerStopsAtTheTwoCalendarWidthsAndKeepsOneInBetween)
{
    const QString main = QStringLiteral("WABMainWindow");
    const Locator column{.window = main, .name = QStringLiteral("taskHorizSplitView")};
    const Locator divider{.window = main, .name = QStringLiteral("qt_splithandle_taskMainTabView")};
    const auto width = [&] { return value(column).value(QLatin1String("rect")).toArray().at(2).toInt(); };
    // Grabbed on its middle, as the line drawn is.
    const auto dragBy = [&](int dx) {
        const int middle = value(divider).value(QLatin1String("rect")).toArray().at(2).toInt() / 2;
        drag(divider, QPoint(middle, 120), QPoint(middle + dx, 120));
        sync();
    };
    skipAssistant();
    ASSERT_NO_FATAL_FAILURE(startOn(QStringLiteral("Tasks")));
    EXPECT_EQ(width(), 248) << "the regular calendar at a first start";
    dragBy(-8);
    EXPECT_EVENTUALLY_EQ(width(), 240);
    ASSERT_EQ(quit(), 0);
    EXPECT_EQ(storedDefault(QStringLiteral("3_TaskCalendarWidth")).toInt(), 240);

    ASSERT_NO_FATAL_FAILURE(startOn(QStringLiteral("Tasks")));
    EXPECT_EVENTUALLY_EQ(width(), 240);
    dragBy(-60);
    EXPECT_EVENTUALLY_EQ(width(), 206); // no narrower than the small calendar
    dragBy(80);
    EXPECT_EVENTUALLY_EQ(width(), 248); // no wider than the regular calendar
    ASSERT_EQ(quit(), 0);
}

// The tasks' details pane starts as it was left: hidden on a first start
// and after it was hidden, shown after it was shown; the details button's
// choice holds for the next start.
TEST_F(TasksLayoutAcrossStarts, TheDetailsPaneStartsAsItWasLeftAndHiddenOnAFirstStart)
{
    // The pane beside the list (the only one: the events' list is not made);
    // collapsed, it is moved out of the window, above it, or has no width.
    const auto detailsShown = [this] {
        const QJsonArray all = widgets(QStringLiteral("WABMainWindow"), QStringLiteral("QWidget"));
        const auto pane = std::find_if(all.begin(), all.end(), [](const QJsonValue &widget) {
            return widget.toObject().value(QLatin1String("name")).toString() == QLatin1String("DetailsPane");
        });
        const QRect shown = pane == all.end() ? QRect() : rectOf(pane->toObject());
        return shown.top() >= 0 && shown.width() > 0;
    };
    skipAssistant();
    expectDetailsPaneAsLeftAcrossStarts(
        QStringLiteral("3.2_TaskLocalShowDetailsView"),
        [this] {
            importCalendar(QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Elsewhere//EN\r\n"
                                          "BEGIN:VTODO\r\nUID:details-1\r\nSUMMARY:Call the plumber\r\n"
                                          "END:VTODO\r\nEND:VCALENDAR\r\n"));
            showTasks();
            ASSERT_TRUE(selectTask(QStringLiteral("Call the plumber"))) << rows(taskList()).join(u'|').toStdString();
        },
        detailsShown);
}

} // namespace
} // namespace programtest
