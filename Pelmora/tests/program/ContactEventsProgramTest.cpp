// The Events tab of the contacts module in the assembled program: while its
// list has the focus, the menu bar's Events › Categories items label the
// tab's selected event, ticked as its category; over all time it lists a
// series the contact attends once, not its generated occurrences; its
// actions menu files events under every project, archived ones too.

#include "ProgramFixture.h"

#include <algorithm>

namespace programtest {
namespace {

const QString kContactEventsWindow = QStringLiteral("WABMainWindow");

class ContactEventsProgram : public StartedProgramFixture
{
protected:
    // A sample event, a contact, and the contacts module showing the
    // contact's Events tab, the event dropped there from the Data Picker.
    void showTheContactsEvent()
    {
        ASSERT_NO_FATAL_FAILURE(showSampleContactWithTab(QStringLiteral("WABEventForContactController")));
        ASSERT_TRUE(menu(QStringLiteral("Window > Data Picker")));
        sync();
        showDataPickerPage(QStringLiteral("Data Picker - Events"));
        sync();
        drop({event}, {.window = QStringLiteral("Data Picker")}, table);
        sync();
        dismissWindows();
        ASSERT_TRUE(eventually([&] {
            const QStringList shown = rows(table);
            return std::any_of(shown.begin(), shown.end(), [&](const QString &row) { return row.contains(event); });
        })) << rows(table).join(u'|').toStdString();
    }

    QString categoryOfEvent()
    {
        return storeRows(Store::Events, QStringLiteral("SELECT a_primaryCategoryId FROM t_CalendarElement WHERE a_summary = ?"),
                         {event})
            .value(0)
            .value(0)
            .toString();
    }

    const Locator table{.window = kContactEventsWindow, .name = QStringLiteral("contactRecordsTable")};
    const QString event = QStringLiteral("Sample event 1");
};

TEST_F(ContactEventsProgram, TheMenuBarsCategoriesLabelTheTabsSelectedEvent)
{
    ASSERT_NO_FATAL_FAILURE(showTheContactsEvent());
    ASSERT_TRUE(select(event, table));
    // The tab's rows get no height in the window as the test shows it: the
    // focus is put on the tab's list directly, as the keyboard would.
    focus(table);
    ASSERT_TRUE(menuEnabled(QStringLiteral("Events > Categories > Customers")));
    ASSERT_TRUE(menu(QStringLiteral("Events > Categories > Customers")));
    EXPECT_TRUE(eventually([&] { return categoryOfEvent() == QLatin1String("3"); })) << categoryOfEvent().toStdString();
    EXPECT_TRUE(eventually([&] { return rows(table).join(u'|').contains(event); })) << "still listed";
}

// A daily series made for the contact from the tab (File > New > New Event
// while the contact is selected: she is its attendee) is listed once while
// the tab shows all time: the series itself, none of the occurrences made
// for the days the program shows.
TEST_F(ContactEventsProgram, OverAllTimeASeriesIsListedOnceNotItsOccurrences)
{
    ASSERT_NO_FATAL_FAILURE(showSampleContactWithTab(QStringLiteral("WABEventForContactController")));
    const QString series = QStringLiteral("Daily stand-up");
    ASSERT_NO_FATAL_FAILURE(newRepeatingEvent(series, QStringLiteral("D")));
    ASSERT_TRUE(storesHold(series));
    const auto listed = [&] {
        const QStringList shown = rows(table);
        return std::count_if(shown.begin(), shown.end(), [&](const QString &row) { return row.contains(series); });
    };
    ASSERT_TRUE(eventually([&] { return listed() > 0; })) << rows(table).join(u'|').toStdString();
    sync();
    EXPECT_EQ(listed(), 1) << rows(table).join(u'|').toStdString();
}

// The list's context menu (the tab's actions menu) offers under Add to
// Project every project of the store: the one in progress and the one the
// user archived.
TEST_F(ContactEventsProgram, TheProjectMenuOffersArchivedProjectsToo)
{
    chooseModule(QStringLiteral("Projects"));
    ASSERT_NO_FATAL_FAILURE(makeProject(QStringLiteral("Survey")));
    ASSERT_NO_FATAL_FAILURE(archiveFirstProject());
    ASSERT_TRUE(eventually([&] {
        return storeRows(Store::Projects, QStringLiteral("SELECT a_boxIndex FROM t_Project WHERE a_summary = ?"),
                         {QStringLiteral("Survey")})
                   .value(0)
                   .value(0)
                   .toInt()
            == 1;
    })) << "archived";
    ASSERT_NO_FATAL_FAILURE(makeProject(QStringLiteral("Roof")));

    ASSERT_NO_FATAL_FAILURE(showTheContactsEvent());
    ASSERT_TRUE(select(event, table));
    rightClick(table);
    QStringList offered;
    for (const QJsonValue &item : popupItems())
        if (item.toObject().value(QLatin1String("text")).toString() == QLatin1String("Add to Project"))
            for (const QJsonValue &entry : item.toObject().value(QLatin1String("items")).toArray())
                offered << entry.toObject().value(QLatin1String("text")).toString();
    EXPECT_TRUE(offered.contains(QStringLiteral("Roof"))) << offered.join(u'|').toStdString();
    EXPECT_TRUE(offered.contains(QStringLiteral("Survey"))) << offered.join(u'|').toStdString();
    key(QStringLiteral("Escape"));
}

} // namespace
} // namespace programtest
