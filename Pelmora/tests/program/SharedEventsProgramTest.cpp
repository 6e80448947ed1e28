// Events one copy of the program shares, as the other copy's person meets
// them: the peer's node in the events source list, its list and status
// line, the commands the owner's choice of editing allows, the clipboard,
// and how the owner's own changes and its stop reach the other copy.

#include "SharingCopies.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QRegularExpression>
#include <QTimeZone>

#include <cstdlib>

namespace programtest {
namespace {

const QString kEventsPeer = QStringLiteral("Ada's Events");
const Locator kPeerList{.window = QStringLiteral("WABMainWindow")};
const Locator kEventSources{.window = QStringLiteral("WABMainWindow"), .name = QStringLiteral("eventPluginOutlineView")};

class SharedEventsProgram : public SharingCopies<ProgramFixture>
{
protected:
    // The owner makes events of these titles and shares them (editable or
    // not); the client looks for shared events, shows the owner's node and
    // waits for the titles expected there (those made, by default).
    void showOwnersEvents(const QStringList &titles, bool allowEditing, QStringList expected = {})
    {
        if (expected.isEmpty())
            expected = titles;
        useInstance(owner);
        chooseModule(QStringLiteral("Events"));
        for (const QString &title : titles)
            newEvent(title);
        ASSERT_NO_FATAL_FAILURE(shareAndShowAtClient(kSharedEvents, kEventsPeer, allowEditing));
        for (const QString &title : std::as_const(expected))
            ASSERT_TRUE(mainListShows(title)) << rows(kPeerList).join(u'|').toStdString();
    }

    // The owner's "Board meeting" of the category "Customers" and its
    // "Orchard walk" of none.
    void ownerMakesACustomersMeetingAndAWalk()
    {
        useInstance(owner);
        chooseModule(QStringLiteral("Events"));
        newEvent(QStringLiteral("Board meeting"));
        newEvent(QStringLiteral("Orchard walk"));
        ASSERT_TRUE(select(QStringLiteral("Board meeting"), kPeerList));
        ASSERT_TRUE(menu(QStringLiteral("Events > Categories > Customers")));
    }

    // The cells of the first row of the main list showing that title.
    QString rowOf(const QString &title)
    {
        for (const QString &row : rows(kPeerList))
            if (row.split(QLatin1Char('\t')).contains(title))
                return row;
        return {};
    }

    QStringList listedTitles()
    {
        QStringList titles;
        for (const QString &row : rows(kPeerList))
            titles << row.split(QLatin1Char('\t'));
        return titles;
    }

    // Which of these titles the main list shows, in the order given.
    QStringList listedOf(const QStringList &titles)
    {
        const QStringList listed = listedTitles();
        QStringList shown;
        for (const QString &title : titles)
            if (listed.contains(title))
                shown << title;
        return shown;
    }

    // The texts of the main window's labels and fields (the list's status
    // line is one of them).
    QStringList mainWindowTexts()
    {
        QStringList texts;
        for (const QJsonValue &widget : widgets(kPeerList.window))
            for (const QJsonValue &text : widget[QLatin1String("texts")].toArray())
                texts << text.toString();
        return texts;
    }

    // An event of the client's own of that title, copied, and the events of
    // an owner that lets others edit shown ("Orchard walk").
    void copyAnOwnEventAndShowTheOwners(const QString &title)
    {
        useInstance(client);
        chooseModule(QStringLiteral("Events"));
        newEvent(title);
        ASSERT_NO_FATAL_FAILURE(showOwnersEvents({QStringLiteral("Orchard walk")}, true));
        ASSERT_TRUE(select(QStringLiteral("Local Events"), kEventSources));
        ASSERT_TRUE(select(title, kPeerList));
        ASSERT_TRUE(menu(QStringLiteral("Edit > Copy")));
        ASSERT_TRUE(select(kEventsPeer, kEventSources));
        ASSERT_TRUE(mainListShows(QStringLiteral("Orchard walk")));
    }

    int ownEventsTitled(const QString &like)
    {
        return storeRows(Store::Events, QStringLiteral("SELECT COUNT(*) FROM t_CalendarElement WHERE a_summary LIKE ?"), {like})
            .value(0)
            .value(0)
            .toInt();
    }
};

// A peer that does not let others edit: its events are listed with a
// status line, the commands that change them are off, the Plug-ins menu
// names the peer, and copied events are pasted into the client's own
// events.
TEST_F(SharedEventsProgram, AReadOnlyPeersEventsAreListedSearchedCountedAndCopiedIntoTheOwnEvents)
{
    ASSERT_NO_FATAL_FAILURE(showOwnersEvents({QStringLiteral("Orchard walk"), QStringLiteral("Cider tasting")}, false));

    EXPECT_TRUE(mainWindowTexts().contains(QStringLiteral("2 events"))) << mainWindowTexts().join(u'|').toStdString();
    // The search field searches the peer's events; the line says so.
    const Locator search{.window = kPeerList.window, .cls = QStringLiteral("QLineEdit"),
                         .name = QStringLiteral("SearchModuleToolbarItem")};
    const struct
    {
        const char *term;
        QStringList listed;
        const char *line;
    } searches[] = {{"walk", {QStringLiteral("Orchard walk")}, "1 event found"},
                    {"", {QStringLiteral("Cider tasting"), QStringLiteral("Orchard walk")}, "2 events"}};
    for (const auto &[term, listed, line] : searches) {
        SCOPED_TRACE(term);
        focus(search);
        key(QStringLiteral("Ctrl+A"), search);
        key(QStringLiteral("Backspace"), search);
        type(QLatin1String(term), search);
        key(QStringLiteral("Return"), search);
        EXPECT_TRUE(eventually([&, listed = listed, line = line] {
            return listedOf({QStringLiteral("Cider tasting"), QStringLiteral("Orchard walk")}) == listed
                && mainWindowTexts().contains(QLatin1String(line));
        })) << listedTitles().join(u'|').toStdString() << " / " << mainWindowTexts().join(u'|').toStdString();
    }

    ASSERT_TRUE(selectRow(0));
    EXPECT_TRUE(eventually([&] { return mainWindowTexts().contains(QStringLiteral("1 event of 2")); }))
        << mainWindowTexts().join(u'|').toStdString();
    for (const QString &command : {QStringLiteral("Edit > Delete"), QStringLiteral("File > New > New Event")})
        EXPECT_FALSE(menuEnabled(command)) << command.toStdString();
    EXPECT_TRUE(menuEnabled(QStringLiteral("Plug-ins > Shared Events > ") + kEventsPeer));

    ASSERT_TRUE(selectRow(1, QStringLiteral("ctrl")));
    EXPECT_TRUE(eventually([&] { return mainWindowTexts().contains(QStringLiteral("2 events of 2")); }))
        << mainWindowTexts().join(u'|').toStdString();
    ASSERT_TRUE(menu(QStringLiteral("Edit > Copy")));
    // The client's own events take them.
    ASSERT_GT(rows(kEventSources).size(), 0);
    ASSERT_TRUE(select(QStringLiteral("Local Events"), kEventSources)) << rows(kEventSources).join(u'|').toStdString();
    focus({.window = kPeerList.window, .cls = QStringLiteral("WABEventTableView")});
    ASSERT_TRUE(menu(QStringLiteral("Edit > Paste")));
    EXPECT_TRUE(eventually([&] { return ownEventsTitled(QStringLiteral("Orchard walk")) == 1 && ownEventsTitled(QStringLiteral("Cider tasting")) == 1; }));
    // And the owner keeps its own, unchanged.
    useInstance(owner);
    EXPECT_EQ(ownEventsTitled(QStringLiteral("%")), 2);
}

// The actions pull-down of a peer's list, which is also its context menu:
// the commands the peer allows, its categories, and the import into the
// own events; a category chosen there marks the event at the owner.
TEST_F(SharedEventsProgram, TheListsActionsMenuOffersWhatThePeerAllowsAndMarksItsCategory)
{
    ASSERT_NO_FATAL_FAILURE(ownerMakesACustomersMeetingAndAWalk());
    const QString ownersCustomers =
        storeRows(Store::Events, QStringLiteral("SELECT a_primaryCategoryId FROM t_CalendarElement WHERE a_summary = ?"),
                  {QStringLiteral("Board meeting")})
            .value(0)
            .value(0)
            .toString();
    ASSERT_FALSE(ownersCustomers.isEmpty());
    ASSERT_NO_FATAL_FAILURE(showOwnersEvents({}, true, {QStringLiteral("Board meeting"), QStringLiteral("Orchard walk")}));

    const auto offered = [&] {
        QMap<QString, bool> items;
        for (const QJsonValue &value : popupItems()) {
            const QJsonObject item = value.toObject();
            items.insert(item.value(QLatin1String("text")).toString(), item.value(QLatin1String("enabled")).toBool());
        }
        key(QStringLiteral("Escape"));
        sync();
        return items;
    };
    const QStringList commands{QStringLiteral("Edit"), QStringLiteral("Open in Separate Window"), QStringLiteral("Delete"),
                               QStringLiteral("Category"), QStringLiteral("Import Selected Events in your Local Events")};
    const int walkRow = rows(kPeerList).indexOf(rowOf(QStringLiteral("Orchard walk")));
    ASSERT_GE(walkRow, 0);
    ASSERT_TRUE(selectRow(walkRow));
    ASSERT_TRUE(rightClickRow(walkRow));
    const QMap<QString, bool> items = offered();
    for (const QString &command : commands) {
        EXPECT_TRUE(items.contains(command)) << command.toStdString() << ": " << items.keys().join(u'|').toStdString();
        EXPECT_TRUE(items.value(command)) << command.toStdString();
    }

    ASSERT_TRUE(rightClickRow(walkRow));
    choosePopupItem(QStringLiteral("Category > Customers"));
    useInstance(owner);
    EXPECT_TRUE(eventually([&] {
        return storeRows(Store::Events, QStringLiteral("SELECT a_primaryCategoryId FROM t_CalendarElement WHERE a_summary = ?"),
                         {QStringLiteral("Orchard walk")})
                   .value(0)
                   .value(0)
                   .toString()
            == ownersCustomers;
    }));
}

// Time zones turned on in the Events preferences while a peer's events are
// shown: the peer's list shows its time-zone button at once, naming the
// zone the own events' list names.
TEST_F(SharedEventsProgram, TimeZonesTurnedOnInThePreferencesShowAtOnceOnAPeersEvents)
{
    ASSERT_NO_FATAL_FAILURE(showOwnersEvents({QStringLiteral("Orchard walk")}, false));
    // The time-zone button of the list the main window shows; empty when none shows.
    const auto zoneButton = [&] {
        for (const QJsonValue &widget : widgets(kPeerList.window))
            if (widget[QLatin1String("name")].toString() == QLatin1String("tzButton"))
                return widget[QLatin1String("texts")].toArray().first().toString(QStringLiteral("(untitled)"));
        return QString();
    };
    ASSERT_TRUE(zoneButton().isEmpty()) << zoneButton().toStdString();

    ASSERT_NO_FATAL_FAILURE(applyEventTimeZoneSupportBox());
    ASSERT_TRUE(mainListShows(QStringLiteral("Orchard walk")));
    const QString onPeer = zoneButton();
    EXPECT_FALSE(onPeer.isEmpty()) << "the peer's list shows no time-zone button";

    ASSERT_TRUE(select(QStringLiteral("Local Events"), kEventSources));
    sync();
    EXPECT_EQ(zoneButton(), onPeer);
}

// A peer that lets others edit: an event deleted here goes at the owner
// and then from this list; a new event of the owner's comes to this list;
// the owner's stop of sharing takes its node away.
TEST_F(SharedEventsProgram, AnEditablePeersEventsFollowDeletionsAndTheOwnersChangesUntilItStops)
{
    ASSERT_NO_FATAL_FAILURE(showOwnersEvents({QStringLiteral("Orchard walk"), QStringLiteral("Cider tasting")}, true));

    ASSERT_TRUE(select(QStringLiteral("Cider tasting"), kPeerList));
    ASSERT_TRUE(menu(QStringLiteral("Edit > Delete")));
    if (!alerts().isEmpty())
        answer(QStringLiteral("Delete"));
    useInstance(owner);
    EXPECT_TRUE(eventually([&] { return ownEventsTitled(QStringLiteral("Cider tasting")) == 0; }));
    EXPECT_EQ(ownEventsTitled(QStringLiteral("Orchard walk")), 1);
    useInstance(client);
    EXPECT_TRUE(eventually([&] { return !listedTitles().contains(QStringLiteral("Cider tasting")); }))
        << listedTitles().join(u'|').toStdString();

    useInstance(owner);
    newEvent(QStringLiteral("Harvest fair"));
    useInstance(client);
    EXPECT_TRUE(mainListShows(QStringLiteral("Harvest fair"))) << listedTitles().join(u'|').toStdString();
    EXPECT_TRUE(listedTitles().contains(QStringLiteral("Orchard walk")));

    useInstance(owner);
    openSharingTab(QLatin1String(kSharedEvents.tab));
    click(paneControl(QStringLiteral("QPushButton"), QStringLiteral("Stop Events Sharing")));
    EXPECT_TRUE(eventually([&] { return paneButtons().contains(QStringLiteral("Start Events Sharing")); }));
    useInstance(client);
    EXPECT_TRUE(eventually([&] { return !rows(kEventSources).contains(kEventsPeer); })) << rows(kEventSources).join(u'|').toStdString();
}

// A double click on a row of an editable peer's list opens the event in a
// window of that peer (the double-click action "edit" of the preferences).
TEST_F(SharedEventsProgram, ADoubleClickOnAnEditablePeersEventOpensItInAWindow)
{
    ASSERT_NO_FATAL_FAILURE(showOwnersEvents({QStringLiteral("Orchard walk")}, true));
    const Locator table{.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("WABEventTableView")};
    const QRect row = rowRect(table, rowOf(QStringLiteral("Orchard walk")));
    ASSERT_TRUE(row.isValid()) << rows(table).join(u'|').toStdString();
    const int width = value(table).value(QLatin1String("rect")).toArray().at(2).toInt();
    doubleClick(table, QPoint(width - 30, row.center().y()));
    EXPECT_TRUE(waitForWindow(QStringLiteral("Orchard walk"))) << windowTitles().join(u'|').toStdString();
}

// The button at the end of an occurrence's title in a peer's list shows
// its series in a window of that peer.
TEST_F(SharedEventsProgram, TheButtonOfAnOccurrencesTitleShowsItsSeries)
{
    useInstance(owner);
    chooseModule(QStringLiteral("Events"));
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    importCalendar(QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//EN\r\n"
                                  "BEGIN:VEVENT\r\nUID:weekly-walk\r\nSUMMARY:Weekly walk\r\n"
                                  "DTSTART:%1T110000\r\nDTEND:%1T120000\r\nRRULE:FREQ=WEEKLY;COUNT=3\r\nEND:VEVENT\r\n"
                                  "END:VCALENDAR\r\n")
                       .arg(today)
                       .toUtf8());
    ASSERT_TRUE(mainListShows(QStringLiteral("Weekly walk")));
    ASSERT_NO_FATAL_FAILURE(showOwnersEvents({}, false, {QStringLiteral("Weekly walk")}));

    // The month listed: the series' occurrences.
    const Locator periods{.window = kPeerList.window, .cls = QStringLiteral("WTKTRNavigationBar")};
    const QJsonArray bar = value(periods).value(QLatin1String("rect")).toArray();
    ASSERT_EQ(bar.size(), 4);
    click(periods, QPoint(bar[2].toInt() * 5 / 8, bar[3].toInt() / 2));
    const Locator table{.window = kPeerList.window, .cls = QStringLiteral("WABEventTableView")};
    ASSERT_TRUE(mainListShows(QStringLiteral("Weekly walk")));
    int right = -1;
    for (const TableColumn &column : tableColumns(table))
        if (column.title == QLatin1String("Title"))
            right = column.left + column.width;
    ASSERT_GT(right, 0);
    const QRect row = rowRect(table, rowOf(QStringLiteral("Weekly walk")));
    ASSERT_TRUE(row.isValid()) << rows(table).join(u'|').toStdString();
    click(table, QPoint(right - 11, row.center().y()));
    EXPECT_TRUE(waitForWindow(QStringLiteral("Weekly walk"))) << windowTitles().join(u'|').toStdString();
}

// Return in a peer's list opens nothing while the details pane quick-edits
// the selected event; once the edit ends, Return opens it in a window (the
// double-click action "edit").
TEST_F(SharedEventsProgram, ReturnInAPeersListOpensNothingWhileThePaneQuickEditsTheEvent)
{
    ASSERT_NO_FATAL_FAILURE(showOwnersEvents({QStringLiteral("Orchard walk")}, true));
    ASSERT_TRUE(select(QStringLiteral("Orchard walk"), kPeerList));
    const Locator pencil{.window = kPeerList.window, .cls = QStringLiteral("WABMetalOnOffButton"),
                         .text = QStringLiteral("Quick Edit Event")};
    const Locator table{.window = kPeerList.window, .cls = QStringLiteral("WABEventTableView")};
    click(pencil);
    sync();
    focus(table);
    key(QStringLiteral("Return"), table);
    syncPast(1000);
    EXPECT_FALSE(windowTitles().contains(QStringLiteral("Orchard walk"))) << windowTitles().join(u'|').toStdString();

    click(pencil);
    sync();
    focus(table);
    key(QStringLiteral("Return"), table);
    EXPECT_TRUE(waitForWindow(QStringLiteral("Orchard walk"))) << windowTitles().join(u'|').toStdString();
}

// The owner's events as an imported calendar gives them: a private one
// never reaches the client; floating times read on the client's clock as
// written, in the words the owner's own list writes them.
TEST_F(SharedEventsProgram, APrivateEventStaysHomeAndFloatingTimesReadAsWritten)
{
    useInstance(owner);
    chooseModule(QStringLiteral("Events"));
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    importCalendar(QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//EN\r\n"
                                  "BEGIN:VEVENT\r\nUID:doctor-visit\r\nSUMMARY:Doctor visit\r\nX-PRIVATE:1\r\n"
                                  "DTSTART:%1T090000\r\nDTEND:%1T100000\r\nEND:VEVENT\r\n"
                                  "BEGIN:VEVENT\r\nUID:orchard-walk\r\nSUMMARY:Orchard walk\r\n"
                                  "DTSTART:%1T110000\r\nDTEND:%1T120000\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")
                       .arg(today)
                       .toUtf8());
    ASSERT_TRUE(mainListShows(QStringLiteral("Doctor visit")));
    const QString ownersWalk = rowOf(QStringLiteral("Orchard walk"));
    ASSERT_TRUE(ownersWalk.contains(QStringLiteral("11:00"))) << ownersWalk.toStdString();

    ASSERT_NO_FATAL_FAILURE(showOwnersEvents({}, false, {QStringLiteral("Orchard walk")}));
    EXPECT_FALSE(listedTitles().contains(QStringLiteral("Doctor visit"))) << listedTitles().join(u'|').toStdString();
    EXPECT_TRUE(rowOf(QStringLiteral("Orchard walk")).contains(QStringLiteral("11:00")))
        << rowOf(QStringLiteral("Orchard walk")).toStdString();
    // Both lists write the dates alike: "Today" and the time, as the owner
    // reads its own list.
    QStringList ownersDates;
    for (const QString &cell : ownersWalk.split(u'\t'))
        if (cell.contains(QStringLiteral("11:00")) || cell.contains(QStringLiteral("12:00")))
            ownersDates << cell;
    ASSERT_EQ(ownersDates.size(), 2) << ownersWalk.toStdString();
    EXPECT_TRUE(ownersDates.first().startsWith(QStringLiteral("Today"))) << ownersWalk.toStdString();
    const QStringList peersCells = rowOf(QStringLiteral("Orchard walk")).split(u'\t');
    for (const QString &date : std::as_const(ownersDates))
        EXPECT_TRUE(peersCells.contains(date)) << date.toStdString() << " / " << peersCells.join(u'|').toStdString();
}

// The filter pane beside a peer's events: a group for each category its
// events carry and one for those without, each listing only its events.
TEST_F(SharedEventsProgram, TheFilterPaneGroupsAPeersEventsByCategory)
{
    ASSERT_NO_FATAL_FAILURE(ownerMakesACustomersMeetingAndAWalk());
    ASSERT_NO_FATAL_FAILURE(showOwnersEvents({}, false, {QStringLiteral("Board meeting"), QStringLiteral("Orchard walk")}));

    const Locator groups{.window = kPeerList.window, .name = QStringLiteral("EVENT_CRIT_TITLE")};
    const auto groupRows = [&] { return rows(groups).join(u'|'); };
    EXPECT_TRUE(eventually([&] {
        const QString shown = groupRows();
        return shown.contains(QStringLiteral("Customers")) && shown.contains(QStringLiteral("No Category"));
    })) << groupRows().toStdString();

    const struct
    {
        const char *group;
        QStringList listed;
    } choices[] = {{"Customers", {QStringLiteral("Board meeting")}}, {"No Category", {QStringLiteral("Orchard walk")}}};
    for (const auto &[group, listed] : choices) {
        SCOPED_TRACE(group);
        ASSERT_TRUE(select(QLatin1String(group), groups)) << groupRows().toStdString();
        EXPECT_TRUE(eventually([&, listed = listed] {
            return listedOf({QStringLiteral("Board meeting"), QStringLiteral("Orchard walk")}) == listed;
        })) << listedTitles().join(u'|').toStdString();
    }
}

// The filter pane of a peer's events heads its filters "FILTERS", names
// its all row after the period of the navigation bar, and the Events menu
// ticks that period, one item of the four.
TEST_F(SharedEventsProgram, ThePeersPeriodNamesItsAllRowAndIsTickedInTheEventsMenu)
{
    ASSERT_NO_FATAL_FAILURE(showOwnersEvents({QStringLiteral("Orchard walk")}, true));
    const Locator groups{.window = kPeerList.window, .name = QStringLiteral("EVENT_CRIT_TITLE")};
    const auto groupRows = [&] { return rows(groups); };
    EXPECT_TRUE(eventually([&] { return groupRows().contains(QStringLiteral("FILTERS")); }))
        << groupRows().join(u'|').toStdString();
    EXPECT_FALSE(groupRows().contains(QStringLiteral("FILTER"))) << groupRows().join(u'|').toStdString();

    const QStringList periods{QStringLiteral("All Events"), QStringLiteral("Events per month"),
                              QStringLiteral("Events per week"), QStringLiteral("Events per day")};
    const auto ticked = [&] { return tickedOf(QStringLiteral("Events"), periods); };
    const Locator bar{.window = kPeerList.window, .cls = QStringLiteral("WTKTRNavigationBar")};
    const QJsonArray rect = value(bar).value(QLatin1String("rect")).toArray();
    ASSERT_EQ(rect.size(), 4);
    // The bar reads Day, Week, Month, All.
    const struct
    {
        int segment;
        const char *row;
        const char *item;
    } steps[] = {{1, "Week Events", "Events per week"},
                 {3, "All Events", "All Events"},
                 {0, "Day Events", "Events per day"},
                 {2, "Month Events", "Events per month"}};
    for (const auto &step : steps) {
        SCOPED_TRACE(step.item);
        click(bar, QPoint(rect[2].toInt() * (2 * step.segment + 1) / 8, rect[3].toInt() / 2));
        const auto allRow = [&] {
            const QStringList shown = groupRows();
            return std::any_of(shown.begin(), shown.end(),
                               [&](const QString &row) { return row.startsWith(QString::fromUtf8(step.row)); });
        };
        EXPECT_TRUE(eventually(allRow)) << groupRows().join(u'|').toStdString();
        EXPECT_TRUE(eventually([&] { return ticked() == QStringList{QString::fromUtf8(step.item)}; }))
            << ticked().join(u'|').toStdString();
    }
}

// The owner shares only the events of one category: the client lists
// those and not the others.
TEST_F(SharedEventsProgram, SharingOnlyACategoryShowsOnlyItsEvents)
{
    ASSERT_NO_FATAL_FAILURE(ownerMakesACustomersMeetingAndAWalk());

    openSharingTab(QLatin1String(kSharedEvents.tab));
    click(paneControl(QStringLiteral("QRadioButton"), QStringLiteral("Share only the events:")), QPoint(8, 10));
    tick(QStringLiteral("of the categories"));
    const Locator categories{.window = QStringLiteral("Sharing Preferences"), .cls = QStringLiteral("QListWidget")};
    const QRect customers = rowRect(categories, QStringLiteral("Customers"));
    ASSERT_TRUE(customers.isValid()) << rows(categories).join(u'|').toStdString();
    click(categories, QPoint(customers.left() + 10, customers.center().y()));

    ASSERT_NO_FATAL_FAILURE(showOwnersEvents({}, false, {QStringLiteral("Board meeting")}));
    syncPast(1000);
    EXPECT_EQ(listedOf({QStringLiteral("Board meeting"), QStringLiteral("Orchard walk")}),
              QStringList{QStringLiteral("Board meeting")})
        << listedTitles().join(u'|').toStdString();
}

// The week view of an editable peer's events, chosen in the filter pane's
// calendar: an event dragged to the next day's column moves by a day at
// the owner, its hours kept.
// File > New > New Event puts an event in the next hour, which late in the
// evening is the next day, in the next week on the week's last day. Both
// copies run on a clock reading mid-morning, whatever the hour the test runs
// at (a zone of a whole hour's offset, without daylight saving time), so the
// new event lies in the week the peer's week view shows.
class SharedEventsWeekProgram : public SharedEventsProgram
{
protected:
    void prepareCopy() override
    {
        int offset = 10 - QDateTime::currentDateTimeUtc().time().hour();
        if (offset < -12)
            offset += 24;
        zone = QTimeZone(offset * 3600);
        // The zones Etc/GMT-N are N hours ahead of UTC.
        setEnvironment(QStringLiteral("TZ"), offset == 0 ? QStringLiteral("Etc/GMT")
                                                           : QStringLiteral("Etc/GMT%1%2")
                                                                 .arg(offset > 0 ? QLatin1Char('-') : QLatin1Char('+'))
                                                                 .arg(std::abs(offset)));
    }

    // The week period of the periods bar (it reads Day, Week, Month, All),
    // shown as its calendar.
    void showPeersWeekCalendar()
    {
        const Locator periods{.window = kPeerList.window, .cls = QStringLiteral("WTKTRNavigationBar")};
        const QJsonArray bar = value(periods).value(QLatin1String("rect")).toArray();
        ASSERT_EQ(bar.size(), 4);
        click(periods, QPoint(bar[2].toInt() * 3 / 8, bar[3].toInt() / 2));
        click({.window = kPeerList.window, .name = QStringLiteral("calendarButton")});
    }

    // The middle of the week's fourth day in a view of the week's columns
    // (right of the 45-point hour ruler), `above` points above its bottom.
    QPoint fourthDay(const Locator &view, int above)
    {
        const QJsonArray rect = value(view).value(QLatin1String("rect")).toArray();
        const int column = (rect[2].toInt() - 45) / 7;
        return QPoint(45 + column * 3 + column / 2, rect[3].toInt() - above);
    }

    // The zone both copies' clocks read.
    QTimeZone zone = QTimeZone::utc();
};

TEST_F(SharedEventsWeekProgram, AnEventMovedInThePeersWeekViewMovesAtTheOwner)
{
    ASSERT_NO_FATAL_FAILURE(showOwnersEvents({QStringLiteral("Orchard walk")}, true));
    const auto storedTimes = [&] {
        const QList<QVariantList> found = storeRows(Store::Events, QStringLiteral("SELECT a_dtstart, a_dtend FROM t_CalendarElement WHERE a_summary = ?"),
                                                {QStringLiteral("Orchard walk")});
        return found.size() == 1 ? std::pair{found[0][0].toLongLong() / 1000, found[0][1].toLongLong() / 1000}
                                 : std::pair{qint64(0), qint64(0)};
    };
    useInstance(owner);
    const auto before = storedTimes();
    ASSERT_NE(before.first, 0);
    useInstance(client);

    ASSERT_NO_FATAL_FAILURE(showPeersWeekCalendar());
    const QString grid = QStringLiteral("WCLKEventCalendarDaysView");
    const Locator days{.window = kPeerList.window, .cls = grid};
    DrawnShape box;
    ASSERT_TRUE(eventually([&] {
        for (const DrawnShape &shape : drawnShapes(days))
            if (shape.title == QLatin1String("Orchard walk"))
                box = shape;
        return !box.title.isEmpty();
    })) << widgets(kPeerList.window, grid).size();
    const auto widthOf = [&](const QString &cls) {
        return value({.window = kPeerList.window, .cls = cls}).value(QLatin1String("rect")).toArray().at(2).toInt();
    };
    const int scroller = widthOf(QStringLiteral("WCLKEventCalendarAllDaysView")) - widthOf(grid);
    const int column = (widthOf(grid) - 45 - scroller) / 7;
    const QPoint from = box.rect.center().toPoint();
    // On the week's last day the event goes a day back instead.
    const int step = from.x() + column < widthOf(grid) - scroller ? 1 : -1;
    drag(days, from, from + QPoint(step * column, 0));

    useInstance(owner);
    const qint64 day = step * 24 * 3600;
    EXPECT_TRUE(eventually([&] { return storedTimes() == std::pair{before.first + day, before.second + day}; }))
        << storedTimes().first - before.first;
}

// An own event pasted on a day chosen in a peer's week view starts there at
// midnight, as long as it was, and reaches the owner so.
TEST_F(SharedEventsWeekProgram, AnOwnEventPastedOnADayOfThePeersWeekStartsThereAtMidnight)
{
    const auto stored = [&] {
        return storeRows(Store::Events, QStringLiteral("SELECT a_dtstart, a_dtend FROM t_CalendarElement WHERE a_summary = ?"),
                         {QStringLiteral("Lantern parade")});
    };
    ASSERT_NO_FATAL_FAILURE(copyAnOwnEventAndShowTheOwners(QStringLiteral("Lantern parade")));
    const QList<QVariantList> own = stored();
    ASSERT_EQ(own.size(), 1);
    const qint64 length = own[0][1].toLongLong() - own[0][0].toLongLong();
    ASSERT_NO_FATAL_FAILURE(showPeersWeekCalendar());
    const Locator days{.window = kPeerList.window, .cls = QStringLiteral("WCLKEventCalendarDaysView")};
    ASSERT_TRUE(eventually([&] { return !widgets(kPeerList.window, days.cls).isEmpty(); }));
    // A click low in the grid's fourth day chooses that day.
    click(days, fourthDay(days, 6));
    ASSERT_TRUE(menu(QStringLiteral("Edit > Paste")));

    useInstance(owner);
    QList<QVariantList> found;
    ASSERT_TRUE(eventually([&] {
        found = stored();
        return found.size() == 1;
    })) << found.size();
    const QDateTime start = QDateTime::fromMSecsSinceEpoch(found[0][0].toLongLong(), zone);
    EXPECT_EQ(start.time(), QTime(0, 0)) << start.toString(Qt::ISODate).toStdString();
    EXPECT_EQ(found[0][1].toLongLong() - found[0][0].toLongLong(), length);
}

// A double click in the all-day strip of a peer's week view sends the owner
// one all-day "New Event" of the day clicked, one day long.
TEST_F(SharedEventsWeekProgram, ADoubleClickInThePeersAllDayStripMakesAOneDayEventAtTheOwner)
{
    ASSERT_NO_FATAL_FAILURE(showOwnersEvents({QStringLiteral("Orchard walk")}, true));
    ASSERT_NO_FATAL_FAILURE(showPeersWeekCalendar());
    const Locator strip{.window = kPeerList.window, .cls = QStringLiteral("WCLKEventCalendarAllDaysView")};
    ASSERT_TRUE(eventually([&] { return !widgets(kPeerList.window, strip.cls).isEmpty(); }));
    // The middle of the week's fourth day, low in the strip.
    doubleClick(strip, fourthDay(strip, 4));

    useInstance(owner);
    QList<QVariantList> found;
    ASSERT_TRUE(eventually([&] {
        found = storeRows(Store::Events,
                          QStringLiteral("SELECT a_dtstart, a_dtend, a_allDay FROM t_CalendarElement WHERE a_summary = ?"),
                          {QStringLiteral("New Event")});
        return found.size() == 1;
    })) << found.size();
    EXPECT_TRUE(found[0][2].toBool());
    EXPECT_LT(found[0][1].toLongLong() - found[0][0].toLongLong(), qint64(24) * 3600 * 1000)
        << "one day, not the day clicked and the next";
}

// The periods bar beside a peer's events: All lists them in the table; a
// period comes back in the display it last had (here the week's calendar).
TEST_F(SharedEventsProgram, AllListsAPeersEventsAndAPeriodComesBackInItsLastDisplay)
{
    ASSERT_NO_FATAL_FAILURE(showOwnersEvents({QStringLiteral("Orchard walk")}, true));
    const Locator periods{.window = kPeerList.window, .cls = QStringLiteral("WTKTRNavigationBar")};
    const QJsonArray bar = value(periods).value(QLatin1String("rect")).toArray();
    ASSERT_EQ(bar.size(), 4);
    // The bar reads Day, Week, Month, All.
    const auto period = [&](int segment) { click(periods, QPoint(bar[2].toInt() * (2 * segment + 1) / 8, bar[3].toInt() / 2)); };
    // The list of widgets holds only those on screen.
    const auto calendarShown = [&] { return !widgets(kPeerList.window, QStringLiteral("WCLKEventCalendarDaysView")).isEmpty(); };
    period(1);
    click({.window = kPeerList.window, .name = QStringLiteral("calendarButton")});
    ASSERT_TRUE(eventually(calendarShown));
    period(3);
    EXPECT_TRUE(eventually([&] { return !calendarShown() && mainListShows(QStringLiteral("Orchard walk")); }))
        << rows(kPeerList).join(u'|').toStdString();
    period(1);
    EXPECT_TRUE(eventually(calendarShown));
}

// An event of the client's own, copied and pasted into an editable peer's
// events, becomes a new event of the owner's and comes back to the list.
TEST_F(SharedEventsProgram, AnOwnEventPastedIntoAnEditablePeerBecomesTheOwnersEvent)
{
    ASSERT_NO_FATAL_FAILURE(copyAnOwnEventAndShowTheOwners(QStringLiteral("Lantern parade")));
    focus({.window = kPeerList.window, .cls = QStringLiteral("WABEventTableView")});
    ASSERT_TRUE(menu(QStringLiteral("Edit > Paste")));

    useInstance(owner);
    EXPECT_TRUE(eventually([&] { return ownEventsTitled(QStringLiteral("Lantern parade")) == 1; }));
    useInstance(client);
    EXPECT_TRUE(mainListShows(QStringLiteral("Lantern parade"))) << listedTitles().join(u'|').toStdString();
    // The client's own event stays its own, once.
    EXPECT_EQ(ownEventsTitled(QStringLiteral("Lantern parade")), 1);
}

// The first start asks whether peers may edit; "Cancel" starts nothing and
// the next start asks again, until sharing has once started.
TEST_F(SharedEventsProgram, TheFirstStartAsksWhetherPeersMayEditUntilSharingHasStarted)
{
    useInstance(owner);
    openSharingTab(QLatin1String(kSharedEvents.tab));
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        click(paneControl(QStringLiteral("QPushButton"), QStringLiteral("Start Events Sharing")));
        ASSERT_TRUE(eventually([&] { return !alerts().isEmpty(); }));
        EXPECT_TRUE(alerts().join(u'|').contains(QStringLiteral("You are going to share your events")))
            << alerts().join(u'|').toStdString();
        answer(QStringLiteral("Cancel"));
        syncPast(1000);
        EXPECT_TRUE(paneButtons().contains(QStringLiteral("Start Events Sharing"))) << paneButtons().join(u'|').toStdString();
    }
    // "Allow Edition" starts sharing and ticks the editing choice; once
    // sharing has started, the next start asks nothing.
    click(paneControl(QStringLiteral("QPushButton"), QStringLiteral("Start Events Sharing")));
    ASSERT_TRUE(eventually([&] { return !alerts().isEmpty(); }));
    answer(QStringLiteral("Allow Edition"));
    ASSERT_TRUE(eventually([&] { return paneButtons().contains(QStringLiteral("Stop Events Sharing")); }));
    EXPECT_TRUE(ticked(QLatin1String(kSharedEvents.allowEditing)));
    click(paneControl(QStringLiteral("QPushButton"), QStringLiteral("Stop Events Sharing")));
    ASSERT_TRUE(eventually([&] { return paneButtons().contains(QStringLiteral("Start Events Sharing")); }));
    click(paneControl(QStringLiteral("QPushButton"), QStringLiteral("Start Events Sharing")));
    EXPECT_TRUE(eventually([&] { return paneButtons().contains(QStringLiteral("Stop Events Sharing")); }));
    EXPECT_TRUE(alerts().isEmpty()) << alerts().join(u'|').toStdString();
    click(paneControl(QStringLiteral("QPushButton"), QStringLiteral("Stop Events Sharing")));
    ASSERT_TRUE(eventually([&] { return paneButtons().contains(QStringLiteral("Start Events Sharing")); }));

    // With sharing stopped the client finds nobody to show.
    useInstance(client);
    lookForShared(kSharedEvents);
    closeWindow(QStringLiteral("Sharing Preferences"));
    chooseModule(QStringLiteral("Events"));
    EXPECT_FALSE(sourceListShows(kEventSources.name, kEventsPeer, 8000));
}

// Copies started as on a first start: no stored choice for the shared
// events' details pane.
class SharedEventsFirstStartProgram : public SharedEventsProgram
{
protected:
    void prepareCopy() override { removeStoredDefault(QStringLiteral("3.2_HalvernShowDetailsView")); }
};

// On a first start a peer's events show without the details pane beside
// them; the details button brings it, and the choice is kept.
TEST_F(SharedEventsFirstStartProgram, APeersEventsShowWithoutTheDetailsPaneUntilItIsShown)
{
    ASSERT_NO_FATAL_FAILURE(showOwnersEvents({QStringLiteral("Orchard walk")}, false));
    const Locator table{.window = kPeerList.window, .cls = QStringLiteral("WABEventTableView")};
    const auto listWidth = [&] { return value(table).value(QLatin1String("rect")).toArray().at(2).toInt(); };
    // The pane goes a moment after the list first shows.
    syncPast(500);
    const int alone = listWidth();
    ASSERT_GT(alone, 0);
    click({.window = kPeerList.window, .name = QStringLiteral("WABHideDetailsButton")});
    EXPECT_TRUE(eventually([&] { return listWidth() < alone; })) << listWidth() << " " << alone;
    EXPECT_TRUE(eventually([&] { return storedDefault(QStringLiteral("3.2_HalvernShowDetailsView")).toBool(); }));
}

// A peer's list sorts by the column whose title is clicked (a second click
// reverses it), and the next start of the copy that looks at it sorts it so
// again. (The copies swap parts here: the first one, which restarts on its
// own session bus, looks at the second one's events.)
TEST_F(SharedEventsProgram, APeersListSortsByTheClickedColumnAcrossStarts)
{
    const QStringList byTitle{QStringLiteral("Cider tasting"), QStringLiteral("Orchard walk")};
    const QStringList reversed{byTitle.at(1), byTitle.at(0)};
    useInstance(client);
    chooseModule(QStringLiteral("Events"));
    for (const QString &title : reversed)
        newEvent(title);
    share(kSharedEvents, kEventsPeer, false);
    closeWindow(QStringLiteral("Sharing Preferences"));
    useInstance(owner);
    lookForShared(kSharedEvents);
    closeWindow(QStringLiteral("Sharing Preferences"));
    ASSERT_NO_FATAL_FAILURE(showPeer(kSharedEvents, kEventsPeer));
    for (const QString &title : byTitle)
        ASSERT_TRUE(mainListShows(title)) << rows(kPeerList).join(u'|').toStdString();
    const auto listOrder = [&] {
        sync();
        QStringList order;
        for (const QString &title : listedTitles())
            if (byTitle.contains(title))
                order << title;
        return order;
    };
    // The peer's table is the events table shown (the own events' one is hidden).
    const Locator peerTable{.window = kPeerList.window, .cls = QStringLiteral("WABEventTableView")};
    const auto clickTitleOf = [&](const QString &column) { clickColumnTitle(peerTable, column); };
    // A first start sorts by title.
    ASSERT_EQ(listOrder(), byTitle);
    ASSERT_NO_FATAL_FAILURE(clickTitleOf(QStringLiteral("Title")));
    EXPECT_TRUE(eventually([&] { return listOrder() == reversed; })) << listOrder().join(u'|').toStdString();

    ASSERT_NO_FATAL_FAILURE(restartOnTheSameHome());
    ASSERT_NO_FATAL_FAILURE(showPeer(kSharedEvents, kEventsPeer));
    ASSERT_TRUE(mainListShows(byTitle.at(0)));
    EXPECT_TRUE(eventually([&] { return listOrder() == reversed; })) << listOrder().join(u'|').toStdString();
    ASSERT_NO_FATAL_FAILURE(clickTitleOf(QStringLiteral("Title")));
    EXPECT_TRUE(eventually([&] { return listOrder() == byTitle; })) << listOrder().join(u'|').toStdString();
}

// Unticking "Require a password" disables the password field and keeps what
// it holds; ticking the box again offers the same password once more.
TEST_F(SharedEventsProgram, UntickingThePasswordRequirementKeepsThePassword)
{
    useInstance(owner);
    openSharingTab(QLatin1String(kSharedEvents.tab));
    const Locator field{.window = QStringLiteral("Sharing Preferences"), .name = QStringLiteral("sharingPassword")};
    const QString requirement = QStringLiteral("Require a password");
    tick(requirement);
    ASSERT_TRUE(ticked(requirement));
    focus(field);
    type(QStringLiteral("sesame"), field);
    ASSERT_EQ(value(field).value(QLatin1String("text")).toString().size(), 6);

    tick(requirement);
    EXPECT_FALSE(ticked(requirement));
    EXPECT_FALSE(value(field).value(QLatin1String("enabled")).toBool());
    EXPECT_EQ(value(field).value(QLatin1String("text")).toString().size(), 6);
    tick(requirement);
    EXPECT_TRUE(value(field).value(QLatin1String("enabled")).toBool());
    EXPECT_EQ(value(field).value(QLatin1String("text")).toString().size(), 6);
}

// A peer that asks for a password: while the sheet asks, the own events
// take the place of the peer's empty list, and stay once it is cancelled; a
// later choice of the peer's node asks again.
TEST_F(SharedEventsProgram, APasswordSheetShowsTheOwnEventsWhileItAsksAndOnceCancelled)
{
    useInstance(owner);
    chooseModule(QStringLiteral("Events"));
    newEvent(QStringLiteral("Orchard walk"));
    ASSERT_NO_FATAL_FAILURE(share(kSharedEvents, kEventsPeer, false, QStringLiteral("sesame")));
    closeWindow(QStringLiteral("Sharing Preferences"));
    useInstance(client);
    lookForShared(kSharedEvents);
    closeWindow(QStringLiteral("Sharing Preferences"));
    ASSERT_NO_FATAL_FAILURE(showPeer(kSharedEvents, kEventsPeer));
    const auto selectedSource = [&] {
        const QStringList sources = rows(kEventSources);
        const QList<int> selected = selectedRows(kEventSources);
        return selected.size() == 1 && selected.first() < sources.size() ? sources.at(selected.first()) : QString();
    };

    ASSERT_TRUE(waitForWindow(QStringLiteral("Password"))) << windowTitles().join(u'|').toStdString();
    // The sheet names the peer and the address and port it was found at,
    // with nothing typed and nothing to remember yet. (The driver reads a
    // text without its closing colon.)
    QStringList sheetTexts;
    for (const QJsonValue &widget : widgets(QStringLiteral("Password")))
        for (const QJsonValue &text : widget[QLatin1String("texts")].toArray())
            sheetTexts << text.toString();
    const QRegularExpression asked(
        QStringLiteral("^The peer \"%1\" \\(%2:\\d+\\) requires a password to access shared events$")
            .arg(QRegularExpression::escape(kEventsPeer), QRegularExpression::escape(loopbackAddress(2))));
    EXPECT_GE(sheetTexts.indexOf(asked), 0) << sheetTexts.join(u'|').toStdString();
    const Locator field{.window = QStringLiteral("Password"), .cls = QStringLiteral("QLineEdit")};
    EXPECT_EQ(value(field).value(QLatin1String("text")).toString(), QString());
    const Locator remember{.window = QStringLiteral("Password"), .cls = QStringLiteral("QCheckBox"),
                           .text = QStringLiteral("Remember password")};
    EXPECT_FALSE(value(remember).value(QLatin1String("checked")).toBool());
    EXPECT_TRUE(eventually([&] { return selectedSource() == QStringLiteral("Local Events"); }))
        << selectedSource().toStdString() << " of " << rows(kEventSources).join(u'|').toStdString();
    click({.window = QStringLiteral("Password"), .cls = QStringLiteral("QPushButton"), .text = QStringLiteral("Cancel")});
    EXPECT_FALSE(windowTitles().contains(QStringLiteral("Password")));
    EXPECT_EQ(selectedSource(), QStringLiteral("Local Events"));
    // The peer stays listed, and choosing it asks for the password again.
    ASSERT_TRUE(select(kEventsPeer, kEventSources)) << rows(kEventSources).join(u'|').toStdString();
    EXPECT_TRUE(waitForWindow(QStringLiteral("Password"))) << windowTitles().join(u'|').toStdString();
}

} // namespace
} // namespace programtest
