// Opening events from the events list in the assembled program: a double
// click does what the Actions preferences chose, and editing one occurrence
// of a weekly event asks first and edits a copy kept apart from the series.

#include "ProgramFixture.h"

#include <QDate>
#include <QRect>
#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>

namespace programtest {
namespace {

const QString kEventsWindow = QStringLiteral("WABMainWindow");

class EventEditingProgram : public ProgramFixture
{
protected:
    // A weekly event that began a week ago, and a single one today (this
    // week's list shows one row of each); the
    // program started with that double-click action.
    void startOnTheWeek(int doubleAction)
    {
        skipAssistant();
        setStoredDefault(QStringLiteral("EventDoubleActionIndex"), doubleAction);
        ASSERT_TRUE(startAndDismissQuestions());
        const QString weekAgo = QDate::currentDate().addDays(-7).toString(QStringLiteral("yyyyMMdd"));
        const QString today = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
        importCalendar(QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Elsewhere//EN\r\n"
                                      "BEGIN:VEVENT\r\nUID:w-1\r\nDTSTART:%1T100000\r\nDTEND:%1T110000\r\n"
                                      "RRULE:FREQ=WEEKLY;COUNT=4\r\nSUMMARY:Weekly review\r\nEND:VEVENT\r\n"
                                      "BEGIN:VEVENT\r\nUID:s-1\r\nDTSTART:%2T140000\r\nDTEND:%2T150000\r\n"
                                      "SUMMARY:Budget review\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")
                           .arg(weekAgo, today));
        chooseModule(QStringLiteral("Events"));
        call(QStringLiteral("resize"), {{QLatin1String("window"), kEventsWindow},
                                        {QLatin1String("width"), 1400},
                                        {QLatin1String("height"), 900}});
        ASSERT_TRUE(menu(QStringLiteral("View > Week")));
        sync();
    }

    // A double click on the title of the event's row in this week's list.
    void doubleClickRow(const QString &summary)
    {
        const Locator list{.window = kEventsWindow, .cls = QStringLiteral("WABEventTableView")};
        const QStringList shown = rows(list);
        const auto row = std::find_if(shown.begin(), shown.end(),
                                      [&](const QString &cells) { return cells.split(u'\t').contains(summary); });
        ASSERT_NE(row, shown.end()) << shown.join(u'|').toStdString();
        const QRect first = rowRect(list, *row);
        ASSERT_TRUE(first.isValid());
        const QJsonArray r = value(list).value(QLatin1String("rect")).toArray();
        doubleClick(list, QPoint(r.at(2).toInt() * 3 / 10, first.center().y()));
        sync();
    }

    QList<QVariantList> stored(const QString &summary)
    {
        return storeRows(Store::Events, QStringLiteral("SELECT a_isIcsDetached FROM t_CalendarElement WHERE a_summary = ? AND "
                                    "a_isIcsDetached = 1"),
                     {summary});
    }
};

TEST_F(EventEditingProgram, EditingOneOccurrenceAsksAndEditsADetachedCopy)
{
    ASSERT_NO_FATAL_FAILURE(startOnTheWeek(0));
    ASSERT_NO_FATAL_FAILURE(doubleClickRow(QStringLiteral("Weekly review")));
    ASSERT_TRUE(alerts().join(u'\n').contains(QLatin1String("Editing a recurring event")))
        << alerts().join(u'|').toStdString();
    answer(QStringLiteral("Cancel"));
    sync();
    EXPECT_TRUE(stored(QStringLiteral("Weekly review")).isEmpty()) << "Cancel keeps the series whole";
    EXPECT_FALSE(windowTitles().contains(QStringLiteral("Weekly review")));

    ASSERT_NO_FATAL_FAILURE(doubleClickRow(QStringLiteral("Weekly review")));
    answer(QStringLiteral("Edit this occurence"));
    sync();
    EXPECT_EQ(stored(QStringLiteral("Weekly review")).size(), 1) << "the occurrence is kept apart";
    EXPECT_TRUE(windowTitles().contains(QStringLiteral("Weekly review"))) << windowTitles().join(u'|').toStdString();
}

TEST_F(EventEditingProgram, ADoubleClickDoesWhatTheActionsPreferencesChose)
{
    const struct
    {
        int action;
        bool opensWindow;
    } cases[] = {{1, true}, {3, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.action);
        if (isRunning())
            ASSERT_EQ(quit(), 0);
        ASSERT_NO_FATAL_FAILURE(startOnTheWeek(c.action));
        ASSERT_NO_FATAL_FAILURE(doubleClickRow(QStringLiteral("Budget review")));
        EXPECT_TRUE(alerts().isEmpty()) << alerts().join(u'|').toStdString();
        EXPECT_EQ(windowTitles().contains(QStringLiteral("Budget review")), c.opensWindow)
            << windowTitles().join(u'|').toStdString();
        dismissWindows();
    }
}

// An event open for editing in its own window is not deleted under it: Edit >
// Delete of the whole list tells so and keeps it, and still deletes the
// others of the selection (here this week's occurrence, by its own question).
TEST_F(EventEditingProgram, DeletingTheSelectionKeepsTheEventEditedInItsWindow)
{
    ASSERT_NO_FATAL_FAILURE(startOnTheWeek(0));
    ASSERT_NO_FATAL_FAILURE(doubleClickRow(QStringLiteral("Budget review")));
    ASSERT_TRUE(alerts().isEmpty()) << alerts().join(u'|').toStdString();
    ASSERT_TRUE(windowTitles().contains(QStringLiteral("Budget review"))) << windowTitles().join(u'|').toStdString();

    const Locator list{.window = kEventsWindow, .cls = QStringLiteral("WABEventTableView")};
    focus(list);
    ASSERT_TRUE(menu(QStringLiteral("Edit > Select All")));
    sync();
    ASSERT_TRUE(menu(QStringLiteral("Edit > Delete")));
    sync();
    ASSERT_EQ(alerts().size(), 1) << alerts().join(u'|').toStdString();
    EXPECT_EQ(alerts().first(),
              QStringLiteral("Edited Event\nYou cannot delete the currently edited event \"Budget review\"."));
    answer(QStringLiteral("OK"));
    sync();
    ASSERT_EQ(alerts().size(), 1) << alerts().join(u'|').toStdString();
    EXPECT_TRUE(alerts().first().startsWith(QLatin1String("Delete event occurence"))) << alerts().first().toStdString();
    answer(QStringLiteral("Delete"));
    sync();

    const auto listed = [&](const QString &summary) {
        const QStringList shown = rows(list);
        return std::any_of(shown.begin(), shown.end(),
                           [&](const QString &cells) { return cells.split(u'\t').contains(summary); });
    };
    EXPECT_TRUE(listed(QStringLiteral("Budget review")));
    EXPECT_FALSE(listed(QStringLiteral("Weekly review")));
    EXPECT_EQ(storeRows(Store::Events, QStringLiteral("SELECT 1 FROM t_CalendarElement WHERE a_summary = ?"),
                        {QStringLiteral("Budget review")})
                  .size(),
              1);
    EXPECT_TRUE(windowTitles().contains(QStringLiteral("Budget review")));
    dismissWindows();
}

} // namespace
} // namespace programtest
