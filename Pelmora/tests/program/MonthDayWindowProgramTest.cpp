// The events month view's day window, with the whole program started: the
// zoom button in a day's corner opens a floating window on that day's
// events, which switches between a day view and a list (all-day events
// first).

#include "ProgramFixture.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>

#include <functional>

namespace programtest {
namespace {

class MonthDayWindowProgram : public ProgramFixture
{
protected:
    // Starts the program with the day window on, today's timed event
    // "Morning standup" and all-day event "Company holiday", and the events
    // month view shown (weeks from Monday).
    void startWithTodaysEvents()
    {
        skipAssistant();
        setStoredDefault(QStringLiteral("3_QuickDayInspector"), true);
        setStoredDefault(QStringLiteral("3_FirstDay"), 1);
        ASSERT_TRUE(startAndDismissQuestions());
        importCalendar(QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Elsewhere//EN\r\n"
                                      "BEGIN:VEVENT\r\nUID:q-1\r\nDTSTART:%1T090000\r\nDTEND:%1T100000\r\n"
                                      "SUMMARY:Morning standup\r\nEND:VEVENT\r\n"
                                      "BEGIN:VEVENT\r\nUID:q-2\r\nDTSTART;VALUE=DATE:%1\r\nDTEND;VALUE=DATE:%2\r\n"
                                      "SUMMARY:Company holiday\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")
                           .arg(today.toString(QStringLiteral("yyyyMMdd")),
                                today.addDays(1).toString(QStringLiteral("yyyyMMdd"))));
        chooseModule(QStringLiteral("Events"));
        call(QStringLiteral("resize"), {{QLatin1String("window"), QStringLiteral("WABMainWindow")},
                                        {QLatin1String("width"), 1400},
                                        {QLatin1String("height"), 900}});
        ASSERT_TRUE(menu(QStringLiteral("View > Month")));
        click({.window = QStringLiteral("WABMainWindow"), .name = QStringLiteral("calendarButton")});
        sync();
    }

    // Clicks the zoom button in today's cell of the month view and answers
    // the title of the day window it opens (null when none opens).
    QString openTodaysDayWindow()
    {
        const QJsonArray r = value(month).value(QLatin1String("rect")).toArray();
        EXPECT_EQ(r.size(), 4);
        if (r.size() != 4)
            return {};
        // Weeks start on Monday; the grid's rows share the height left under
        // the weekday names (44 high).
        const QDate first(today.year(), today.month(), 1);
        const int offset = first.dayOfWeek() - 1;
        const int rowsShown = (offset + first.daysInMonth() + 6) / 7;
        const int dayCell = offset + today.day() - 1;
        const double cellWidth = r[2].toInt() / 7.0;
        const double cellHeight = (r[3].toInt() - 44) / double(rowsShown);
        const QPoint zoom(int((dayCell % 7 + 1) * cellWidth) - 10, int(44 + (dayCell / 7) * cellHeight) + 8);
        const QStringList before = windowTitles();
        click(month, zoom);
        sync();
        QString dayWindow;
        for (const QString &title : windowTitles())
            if (!before.contains(title))
                dayWindow = title;
        EXPECT_FALSE(dayWindow.isNull()) << "the day window opens: " << windowTitles().join(u'|').toStdString();
        return dayWindow;
    }

    // The events are imported for the day the test runs on.
    const QDate today = QDate::currentDate();
    const Locator month{.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("WABEventCalendarMonthlyView")};
};

TEST_F(MonthDayWindowProgram, TheZoomButtonOfADayShowsItsEventsAsADayViewOrAList)
{
    ASSERT_NO_FATAL_FAILURE(startWithTodaysEvents());
    const QString dayWindow = openTodaysDayWindow();
    ASSERT_FALSE(dayWindow.isNull());
    // The day view first; the switch shows the day's events as a list, the
    // all-day one first, and back.
    click({.window = dayWindow, .text = QStringLiteral("Show As List")});
    sync();
    const QStringList listed = rows({.window = dayWindow, .cls = QStringLiteral("WABEventTableView")});
    ASSERT_EQ(listed.size(), 2) << listed.join(u'|').toStdString();
    EXPECT_TRUE(listed[0].contains(QLatin1String("Company holiday"))) << listed.join(u'|').toStdString();
    EXPECT_TRUE(listed[1].contains(QLatin1String("Morning standup"))) << listed.join(u'|').toStdString();
    // The list's header names the day, as the day view's header does.
    const QList<TableColumn> columns = tableColumns({.window = dayWindow, .cls = QStringLiteral("WABEventTableView")});
    ASSERT_EQ(columns.size(), 1);
    EXPECT_TRUE(columns.first().title.contains(QString::number(today.day()))) << columns.first().title.toStdString();
    click({.window = dayWindow, .text = QStringLiteral("Show As Day View")});
    sync();
    EXPECT_NO_FATAL_FAILURE(value({.window = dayWindow, .text = QStringLiteral("Show As List")}));
}

// The day window's day view is read-only: while its hour grid or its
// all-day strip has the focus, Edit > Delete and Edit > Cut take nothing
// away and Edit > Paste adds nothing (they would act on the browser's
// events, which the window may not even show), while Edit > Copy still
// works; the browser's own views still delete and paste.
TEST_F(MonthDayWindowProgram, TheDayWindowsDayViewDeletesNothing)
{
    ASSERT_NO_FATAL_FAILURE(startWithTodaysEvents());
    const Locator list{.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("WABEventTableView")};
    ASSERT_TRUE(menu(QStringLiteral("Events > Show as List")));
    ASSERT_TRUE(select(QStringLiteral("Morning standup"), list));
    ASSERT_TRUE(menu(QStringLiteral("Events > Show as Calendar View")));
    sync();
    ASSERT_TRUE(menuEnabled(QStringLiteral("Edit > Delete"))) << "the month view deletes the event chosen";
    ASSERT_TRUE(menu(QStringLiteral("Edit > Copy")));
    sync();
    ASSERT_TRUE(menuEnabled(QStringLiteral("Edit > Paste"))) << "the month view pastes the copied event";
    const QString dayWindow = openTodaysDayWindow();
    ASSERT_FALSE(dayWindow.isNull());
    for (const char *part : {"WCLKEventCalendarDaysView", "WCLKEventCalendarAllDaysView"}) {
        SCOPED_TRACE(part);
        focus({.window = dayWindow, .cls = QString::fromLatin1(part)});
        sync();
        EXPECT_FALSE(menuEnabled(QStringLiteral("Edit > Delete")));
        EXPECT_FALSE(menu(QStringLiteral("Edit > Delete")));
        EXPECT_FALSE(menuEnabled(QStringLiteral("Edit > Cut")));
        EXPECT_FALSE(menu(QStringLiteral("Edit > Cut")));
        EXPECT_FALSE(menuEnabled(QStringLiteral("Edit > Paste")));
        EXPECT_FALSE(menu(QStringLiteral("Edit > Paste")));
        EXPECT_TRUE(menuEnabled(QStringLiteral("Edit > Copy")));
        sync();
    }
    ASSERT_TRUE(menu(QStringLiteral("Events > Show as List")));
    const auto listed = [&] { return rows(list).join(u'|'); };
    EXPECT_TRUE(listed().contains(QLatin1String("Morning standup"))) << listed().toStdString();
    focus(list);
    ASSERT_TRUE(select(QStringLiteral("Morning standup"), list));
    ASSERT_TRUE(menu(QStringLiteral("Edit > Delete")));
    EXPECT_TRUE(waitUntil([&] { return !listed().contains(QLatin1String("Morning standup")); }))
        << listed().toStdString();
}

// The quick look of a day (Space in the month view) is a floating window
// that goes away on Escape, on the space bar and as soon as another window
// is the active one; each time it opens again in its place, shown whole.
TEST_F(MonthDayWindowProgram, TheQuickLookClosesOnEscapeOnSpaceAndWhenItIsNoLongerActive)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    chooseModule(QStringLiteral("Events"));
    ASSERT_TRUE(menu(QStringLiteral("View > Month")));
    sync();
    if (widgets(QStringLiteral("WABMainWindow"), QStringLiteral("WABEventCalendarMonthlyView")).isEmpty())
        ASSERT_TRUE(menu(QStringLiteral("Events > Show as Calendar View")));
    sync();
    const Locator month{.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("WABEventCalendarMonthlyView")};
    const auto popup = [&]() -> QJsonObject {
        for (const QJsonValue &window : windows())
            if (window.toObject().value(QLatin1String("class")).toString() == QLatin1String("WCLKFadeWindow"))
                return window.toObject();
        return {};
    };
    const auto open = [&] {
        key(QStringLiteral("Space"), month);
        // Active, and grown to its whole size from the pointer.
        return waitUntil([&] {
            const QJsonObject window = popup();
            return window.value(QLatin1String("active")).toBool() && rectOf(window).width() > 24;
        });
    };
    const struct
    {
        const char *how;
        std::function<void()> close;
    } closers[] = {
        {"Escape", [&] { key(QStringLiteral("Escape")); }},
        {"the space bar", [&] { key(QStringLiteral("Space")); }},
        {"the main window made active", [&] { focus(month); }},
    };
    QRect first;
    for (const auto &c : closers) {
        SCOPED_TRACE(c.how);
        ASSERT_TRUE(open()) << "the quick look opens and is the active window";
        // It grows past its size and comes back to it: its frame is read
        // once it holds still.
        QRect frame, last;
        EXPECT_TRUE(waitUntil([&] {
            frame = rectOf(popup());
            const bool still = frame == last;
            last = frame;
            return still;
        }));
        if (first.isNull())
            first = frame;
        EXPECT_TRUE(waitUntil([&] { return rectOf(popup()) == first; }))
            << "the same day opens in the same place, at its whole size";
        c.close();
        EXPECT_TRUE(waitUntil([&] { return popup().isEmpty(); }));
        EXPECT_FALSE(windowTitles().isEmpty());
    }
}

} // namespace
} // namespace programtest
