// Links between records of different modules in the assembled program: a
// task, an event and a call are tied to one another by dragging them from the
// data picker onto the links list below another module's list; each side
// lists the other, a double click opens the linked record's window, the links
// outlive a restart and go when removed from either side.

#include "ProgramFixture.h"

#include <gtest/gtest-spi.h>

#include <QColor>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>

namespace programtest {
namespace {

const QString kMain = QStringLiteral("WABMainWindow");

// A kind of record that shows a links list below its module's list.
struct LinkKind
{
    QString module;     // the View menu item of its module
    QString title;      // the record made for the test
    QString pickerPage; // the data picker's page that lists it
    QString pickerKind; // the kind chosen in that page's pop-up, if any
};

const LinkKind kTask{QStringLiteral("Tasks"), QStringLiteral("Sample task 1"), QStringLiteral("Data Picker - Tasks"), {}};
const LinkKind kEvent{QStringLiteral("Events"), QStringLiteral("Sample event 1"), QStringLiteral("Data Picker - Events"), {}};
const LinkKind kCall{QStringLiteral("Communications"), QStringLiteral("Budget call"),
                     QStringLiteral("Data Picker - Communications"), QStringLiteral("Calls")};

class LinksProgram : public StartedProgramFixture
{
protected:
    static Locator linksList() { return {.window = kMain, .name = QStringLiteral("WABLinksList")}; }

    // A task and an event as a person makes them, and a call logged through
    // File > New > New Phone Call.
    void makeRecords()
    {
        makeSampleRecords({}, 1);
        chooseModule(kCall.module);
        ASSERT_NO_FATAL_FAILURE(logCommunication(QStringLiteral("File > New > New Phone Call"), kCall.title));
    }

    // The record chosen in its module; the links list shows its links.
    void show(const LinkKind &kind)
    {
        chooseModule(kind.module);
        sync();
        ASSERT_TRUE(select(kind.title, {.window = kMain})) << kind.title.toStdString();
        sync();
    }

    QStringList links() { return rows(linksList()); }

    int rowOf(const QString &title)
    {
        const QStringList shown = links();
        for (int row = 0; row < shown.size(); ++row)
            if (shown[row].contains(title))
                return row;
        return -1;
    }

    // The middle of a row of the links list, in the list.
    QPoint rowCenter(int row)
    {
        const QRect rect = linkRowRect(row);
        return {rect.x() + rect.width() / 2, rect.y() + rect.height() / 2};
    }
    // The middle of the action button at the right end of a row.
    QPoint rowButton(int row)
    {
        const QRect rect = linkRowRect(row);
        return {rect.x() + rect.width() - 10, rect.y() + rect.height() / 2};
    }
    QRect linkRowRect(int row)
    {
        const QJsonArray listed = call(QStringLiteral("rows"), {{QLatin1String("view"), linksList().toJson()}})
                                      .value(QLatin1String("rows"))
                                      .toArray();
        const QJsonArray rect = listed.at(row).toObject().value(QLatin1String("rect")).toArray();
        return {rect.at(0).toInt(), rect.at(1).toInt(), rect.at(2).toInt(), rect.at(3).toInt()};
    }

    bool lists(const QString &title)
    {
        const QStringList shown = links();
        return std::any_of(shown.begin(), shown.end(), [&](const QString &row) { return row.contains(title); });
    }

    // The data picker's page of a kind, showing records of that kind.
    void showInPicker(const LinkKind &kind)
    {
        showDataPickerPage(kind.pickerPage);
        sync();
        if (!kind.pickerKind.isEmpty()) {
            const Locator kinds{.window = QStringLiteral("Data Picker"), .cls = QStringLiteral("QComboBox")};
            focus(kinds);
            type(kind.pickerKind, kinds);
            sync();
        }
    }

    // The record of `to` dragged from the data picker onto the links list of
    // the record of `from`.
    void dropLink(const LinkKind &from, const LinkKind &to)
    {
        show(from);
        if (!windowTitles().contains(QStringLiteral("Data Picker - Contacts")) && !anyPickerShown())
            ASSERT_TRUE(menu(QStringLiteral("Window > Data Picker")));
        sync();
        showInPicker(to);
        const QStringList offered = rows({.window = QStringLiteral("Data Picker")});
        ASSERT_TRUE(std::any_of(offered.begin(), offered.end(), [&](const QString &row) { return row.contains(to.title); }))
            << to.pickerPage.toStdString() << ": " << offered.join(u'|').toStdString();
        drop({to.title}, {.window = QStringLiteral("Data Picker")}, linksList());
        sync();
    }

    // The same drag, answering whether the list refused it (any other
    // failure on the way is reported as usual).
    bool dropRefused(const LinkKind &from, const LinkKind &to)
    {
        testing::TestPartResultArray failures;
        {
            testing::ScopedFakeTestPartResultReporter intercept(
                testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
            dropLink(from, to);
        }
        bool refused = false;
        for (int i = 0; i < failures.size(); ++i) {
            const std::string text = failures.GetTestPartResult(i).message();
            if (text.find("the widget refused the drag") != std::string::npos)
                refused = true;
            else
                ADD_FAILURE() << text;
        }
        return refused;
    }

    bool anyPickerShown()
    {
        const QStringList titles = windowTitles();
        return std::any_of(titles.begin(), titles.end(),
                           [](const QString &title) { return title.startsWith(QLatin1String("Data Picker")); });
    }

    // Each record's list names exactly the records it should be linked to.
    void expectLinks(const QList<QPair<LinkKind, QList<LinkKind>>> &expected)
    {
        const QList<LinkKind> all{kTask, kEvent, kCall};
        for (const auto &[kind, partners] : expected) {
            show(kind);
            for (const LinkKind &other : all) {
                if (other.title == kind.title)
                    continue;
                const bool linked = std::any_of(partners.begin(), partners.end(),
                                                [&](const LinkKind &partner) { return partner.title == other.title; });
                EXPECT_EQ(lists(other.title), linked) << kind.title.toStdString() << " lists "
                                                      << links().join(u'|').toStdString();
            }
        }
    }
};

TEST_F(LinksProgram, RecordsOfEveryKindAreLinkedFromThePickerOpenedAndUnlinked)
{
    ASSERT_NO_FATAL_FAILURE(makeRecords());

    // One drop per pair, each onto a list of another kind: the links are
    // listed on both sides.
    const QList<QPair<LinkKind, LinkKind>> drops{{kTask, kEvent}, {kEvent, kCall}, {kCall, kTask}};
    for (const auto &[from, to] : drops) {
        ASSERT_NO_FATAL_FAILURE(dropLink(from, to));
        EXPECT_TRUE(lists(to.title)) << from.title.toStdString() << " lists " << links().join(u'|').toStdString();
    }
    dismissWindows();
    expectLinks({{kTask, {kEvent, kCall}}, {kEvent, {kTask, kCall}}, {kCall, {kTask, kEvent}}});

    // A link opens the linked record's own window: by a double click, by
    // the list's Show Linked Item command, and by the button at the right
    // end of its row.
    enum class Opening { DoubleClick, Command, RowButton };
    for (const auto &pair : drops) {
        const LinkKind &from = pair.first;
        const LinkKind &to = pair.second;
        for (const Opening way : {Opening::DoubleClick, Opening::Command, Opening::RowButton}) {
            show(from);
            const int row = rowOf(to.title);
            ASSERT_GE(row, 0) << links().join(u'|').toStdString();
            const int before = int(windows().size());
            switch (way) {
            case Opening::Command:
                ASSERT_TRUE(rightClickRow(row, linksList()));
                choosePopupItem(QStringLiteral("Show Linked Item"));
                break;
            case Opening::DoubleClick:
                ASSERT_TRUE(selectRow(row, {}, linksList()));
                doubleClick(linksList(), rowCenter(row));
                break;
            case Opening::RowButton:
                click(linksList(), rowButton(row));
                break;
            }
            sync();
            EXPECT_GT(int(windows().size()), before) << to.title.toStdString() << " not opened from "
                                                     << from.title.toStdString() << " (way " << int(way)
                                                     << "): " << windowTitles().join(u'|').toStdString();
            dismissWindows();
        }
    }

    // The windows opened from links, among them the call's, do not stand in
    // the way of a clean quit.
    ASSERT_NO_FATAL_FAILURE(restartOnTheSameHome());
    expectLinks({{kTask, {kEvent, kCall}}, {kEvent, {kTask, kCall}}, {kCall, {kTask, kEvent}}});

    // Removed from the event's side with the list's Remove Link command, and
    // from the call's side with the Delete key: gone on both sides, also
    // after a restart.
    show(kEvent);
    ASSERT_TRUE(rightClickRow(rowOf(kTask.title), linksList())) << links().join(u'|').toStdString();
    choosePopupItem(QStringLiteral("Remove Link"));
    sync();
    show(kCall);
    ASSERT_TRUE(selectRow(rowOf(kTask.title), {}, linksList())) << links().join(u'|').toStdString();
    key(QStringLiteral("Delete"), linksList());
    sync();
    const QList<QPair<LinkKind, QList<LinkKind>>> left{{kTask, {}}, {kEvent, {kCall}}, {kCall, {kEvent}}};
    expectLinks(left);
    ASSERT_NO_FATAL_FAILURE(restartOnTheSameHome());
    expectLinks(left);
}

// A call dropped from the data picker on the task list opens a new task
// window; the task saved there is linked to the call, on both sides and
// after a restart, and the task that was there before is not.
TEST_F(LinksProgram, ACallDroppedOnTheTaskListIsLinkedToTheTaskSavedFromIt)
{
    ASSERT_NO_FATAL_FAILURE(makeRecords());
    chooseModule(kTask.module);
    sync();
    if (!anyPickerShown())
        ASSERT_TRUE(menu(QStringLiteral("Window > Data Picker")));
    sync();
    showInPicker(kCall);
    const QStringList before = windowTitles();
    drop({kCall.title}, {.window = QStringLiteral("Data Picker")},
         {.window = kMain, .cls = QStringLiteral("WABTaskTableView")});
    sync();
    ASSERT_GT(windowTitles().size(), before.size()) << windowTitles().join(u'|').toStdString();

    const LinkKind made{kTask.module, QStringLiteral("Call the bank back"), kTask.pickerPage, {}};
    const QString window = QStringLiteral("WTKIconWindow");
    click({.window = window, .cls = QStringLiteral("WTKARTitleTextField")});
    key(QStringLiteral("Ctrl+A"));
    type(made.title);
    key(QStringLiteral("Return"));
    click({.window = window, .cls = QStringLiteral("WABMetalOnOffButton")});
    sync();
    closeWindow(made.title);
    if (!alerts().isEmpty())
        answer(QStringLiteral("Save"));
    dismissWindows();

    const auto expectMade = [&] {
        show(made);
        EXPECT_TRUE(lists(kCall.title)) << links().join(u'|').toStdString();
        show(kCall);
        EXPECT_TRUE(lists(made.title)) << links().join(u'|').toStdString();
        EXPECT_FALSE(lists(kTask.title)) << links().join(u'|').toStdString();
    };
    expectMade();
    ASSERT_NO_FATAL_FAILURE(restartOnTheSameHome());
    expectMade();
}

// A record without links: its links list draws the invitation to drop over
// its rows, a light grey band darkening downwards; once something is linked
// the rows show on the list's own white.
TEST_F(LinksProgram, AListWithoutLinksDrawsTheInvitationToDropOverItsRows)
{
    makeSampleRecords({}, 1);
    const auto listShot = [this] {
        QRect list;
        for (const QJsonValue &widget : widgets(kMain, QStringLiteral("WABLinksListView")))
            if (widget.toObject().value(QLatin1String("name")).toString() == QLatin1String("WABLinksList")
                && rectOf(widget.toObject()).height() > 0)
                list = rectOf(widget.toObject());
        QRect window;
        for (const QJsonValue &widget : widgets(kMain, QStringLiteral("WABMainWindow")))
            window = rectOf(widget.toObject());
        const QString path = home() + QStringLiteral("/links.png");
        screenshot(path, kMain);
        return QImage(path).copy(list.translated(-window.topLeft()).adjusted(3, 3, -3, -3));
    };
    for (const LinkKind &kind : {kTask, kEvent}) {
        SCOPED_TRACE(kind.module.toStdString());
        ASSERT_NO_FATAL_FAILURE(show(kind));
        ASSERT_TRUE(links().isEmpty()) << links().join(u'|').toStdString();
        const QImage empty = listShot();
        ASSERT_FALSE(empty.isNull());
        const int top = qGray(empty.pixel(2, 0)), bottom = qGray(empty.pixel(2, empty.height() - 1));
        EXPECT_GE(top, 244);
        EXPECT_LT(top, 253);
        EXPECT_LT(bottom, top) << "the band darkens downwards";
    }

    ASSERT_NO_FATAL_FAILURE(dropLink(kEvent, kTask));
    dismissWindows();
    ASSERT_NO_FATAL_FAILURE(show(kEvent));
    ASSERT_TRUE(lists(kTask.title)) << links().join(u'|').toStdString();
    const QImage listing = listShot();
    EXPECT_EQ(qGray(listing.pixel(2, listing.height() - 1)), 255) << "no band under the rows";
}

// The task list's links tab: its kind filter is the bar's segments, a
// dropped event shows under every kind (the filter turns to "All" while it
// is dragged over the list), a task is never linked to itself, and two
// selected tasks list nothing and say why.
TEST_F(LinksProgram, TheTaskLinksTabFiltersByKindAndListsOnlyForOneTask)
{
    makeSampleRecords({}, 2);
    const QString other = QStringLiteral("Sample task 2");
    const auto message = [this] { return linksMessage(); };
    const QString oneTask = QStringLiteral("Drag Events, Tasks, Communications to link to the selected Task");

    ASSERT_NO_FATAL_FAILURE(show(kTask));
    ASSERT_TRUE(waitUntil([&] { return message() == oneTask; })) << message().toStdString();
    ASSERT_NO_FATAL_FAILURE(chooseFilterSegment(QStringLiteral("Tasks")));
    ASSERT_NO_FATAL_FAILURE(dropLink(kTask, kEvent));
    dismissWindows();
    ASSERT_NO_FATAL_FAILURE(show(kTask));
    EXPECT_TRUE(lists(kEvent.title)) << "the tasks-only filter gave way: " << links().join(u'|').toStdString();
    EXPECT_EQ(message(), QString()) << "a list with rows draws no message";

    const struct
    {
        const char *segment;
        bool listsEvent;
    } filters[] = {{"Tasks", false}, {"Comms.", false}, {"Events", true}, {"All", true}};
    for (const auto &filter : filters) {
        SCOPED_TRACE(filter.segment);
        ASSERT_NO_FATAL_FAILURE(chooseFilterSegment(QLatin1String(filter.segment)));
        EXPECT_TRUE(waitUntil([&] { return lists(kEvent.title) == filter.listsEvent; }))
            << links().join(u'|').toStdString();
    }

    // The task itself dropped on its own list: nothing is linked.
    EXPECT_TRUE(dropRefused(kTask, kTask));
    dismissWindows();
    ASSERT_NO_FATAL_FAILURE(show(kTask));
    EXPECT_EQ(links().size(), 1) << links().join(u'|').toStdString();
    EXPECT_FALSE(lists(kTask.title)) << links().join(u'|').toStdString();

    // A second task added to the selection: no links, and why.
    ASSERT_TRUE(selectTask(other, QStringLiteral("ctrl")));
    EXPECT_TRUE(waitUntil([&] { return message() == QLatin1String("No Linkable Task Selected"); }))
        << message().toStdString();
    EXPECT_TRUE(links().isEmpty()) << links().join(u'|').toStdString();
    // The other task alone, without links: the invitation to drop.
    ASSERT_TRUE(selectTask(other));
    EXPECT_TRUE(waitUntil([&] { return message() == oneTask; })) << message().toStdString();
    EXPECT_TRUE(links().isEmpty()) << links().join(u'|').toStdString();
}

// The event list's links tab: a dropped task turns its kind filter to "All"
// so that the new link shows, a dropped event leaves the filter as it was,
// the event itself is refused, and two selected events list nothing and say
// why.
TEST_F(LinksProgram, TheEventLinksTabShowsAllKindsForADroppedTaskOnlyAndListsOnlyForOneEvent)
{
    makeSampleRecords({}, 2);
    const LinkKind otherEvent{kEvent.module, QStringLiteral("Sample event 2"), kEvent.pickerPage, {}};
    const LinkKind otherTask{kTask.module, QStringLiteral("Sample task 2"), kTask.pickerPage, {}};
    const QString oneEvent = QStringLiteral("Drag Events, Task, Communications to link to the selected Event");
    const auto linkAndShow = [&](const LinkKind &to) {
        dropLink(kEvent, to);
        dismissWindows();
        show(kEvent);
    };

    ASSERT_NO_FATAL_FAILURE(show(kEvent));
    ASSERT_TRUE(waitUntil([&] { return linksMessage() == oneEvent; })) << linksMessage().toStdString();
    ASSERT_NO_FATAL_FAILURE(linkAndShow(kTask));
    ASSERT_TRUE(lists(kTask.title)) << links().join(u'|').toStdString();
    ASSERT_NO_FATAL_FAILURE(chooseFilterSegment(QStringLiteral("Events")));
    ASSERT_TRUE(waitUntil([&] { return !lists(kTask.title); })) << links().join(u'|').toStdString();

    // Another event dropped: the list keeps showing events only.
    ASSERT_NO_FATAL_FAILURE(linkAndShow(otherEvent));
    EXPECT_TRUE(lists(otherEvent.title)) << links().join(u'|').toStdString();
    EXPECT_FALSE(lists(kTask.title)) << "an event dropped keeps the events-only filter: "
                                     << links().join(u'|').toStdString();

    // A task dropped: every kind shows, the new task among them.
    ASSERT_NO_FATAL_FAILURE(linkAndShow(otherTask));
    for (const LinkKind &kind : {kTask, otherTask, otherEvent})
        EXPECT_TRUE(lists(kind.title)) << kind.title.toStdString() << ": " << links().join(u'|').toStdString();
    EXPECT_EQ(links().size(), 3) << links().join(u'|').toStdString();

    // The event itself dropped on its own list: nothing is linked.
    EXPECT_TRUE(dropRefused(kEvent, kEvent));
    dismissWindows();
    ASSERT_NO_FATAL_FAILURE(show(kEvent));
    EXPECT_EQ(links().size(), 3) << links().join(u'|').toStdString();
    EXPECT_FALSE(lists(kEvent.title)) << links().join(u'|').toStdString();

    // A second event added to the selection: no links, and why.
    const Locator events{.window = kMain, .cls = QStringLiteral("WABEventTableView")};
    const QStringList listed = rows(events);
    const auto second = std::find_if(listed.begin(), listed.end(),
                                     [&](const QString &row) { return row.contains(otherEvent.title); });
    ASSERT_NE(second, listed.end()) << listed.join(u'|').toStdString();
    ASSERT_TRUE(selectRow(int(second - listed.begin()), QStringLiteral("ctrl"), events));
    sync();
    EXPECT_TRUE(waitUntil([&] { return linksMessage() == QLatin1String("No Linkable Event Selected"); }))
        << linksMessage().toStdString();
    EXPECT_TRUE(links().isEmpty()) << links().join(u'|').toStdString();
}

// A call linked to a task: the task's links list shows the call's subject
// alone on its row, and the call's number and duration as a short second
// part at the row's end, right-aligned before the row's button.
TEST_F(LinksProgram, ALinkedCallShowsItsSecondPartAtTheEndOfItsRow)
{
    ASSERT_NO_FATAL_FAILURE(makeRecords());
    ASSERT_NO_FATAL_FAILURE(dropLink(kTask, kCall));
    dismissWindows();
    ASSERT_NO_FATAL_FAILURE(show(kTask));
    const int row = rowOf(kCall.title);
    ASSERT_GE(row, 0) << links().join(u'|').toStdString();
    EXPECT_EQ(links().at(row), kCall.title) << "the title alone, on one line";

    QRect list;
    for (const QJsonValue &widget : widgets(kMain, QStringLiteral("WABLinksListView")))
        if (widget.toObject().value(QLatin1String("name")).toString() == QLatin1String("WABLinksList")
            && rectOf(widget.toObject()).height() > 0)
            list = rectOf(widget.toObject());
    QRect window;
    for (const QJsonValue &widget : widgets(kMain, QStringLiteral("WABMainWindow")))
        window = rectOf(widget.toObject());
    ASSERT_FALSE(list.isEmpty());
    // The rows start under the column's header.
    QRect header;
    for (const QJsonValue &widget : widgets(kMain, QStringLiteral("WTKTableHeaderView")))
        if (widget.toObject().value(QLatin1String("name")).toString() == QLatin1String("links")
            && rectOf(widget.toObject()).height() > 0 && list.contains(rectOf(widget.toObject()).center()))
            header = rectOf(widget.toObject());
    ASSERT_FALSE(header.isEmpty());
    const QString path = home() + QStringLiteral("/call-link.png");
    screenshot(path, kMain);
    const QImage shot(path);
    ASSERT_FALSE(shot.isNull());
    const QRect cell = linkRowRect(row).translated(header.left() - window.left(), header.bottom() + 1 - window.top());
    // Text pixels in the right half of the row, left of its button.
    int dark = 0;
    for (int x = cell.center().x(); x < cell.right() - 24; ++x)
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            if (qGray(shot.pixel(x, y)) < 110)
                ++dark;
    EXPECT_GT(dark, 10) << "the call's number and duration at the row's end";
}

// The communications linked to a task show, in the task's links list, the
// picture of their kind beside the arrow of their direction: a chat is told
// from a call by its purple bubble, not by its arrow alone.
TEST_F(LinksProgram, LinkedCommunicationsShowThePictureOfTheirKind)
{
    ASSERT_NO_FATAL_FAILURE(makeRecords());
    const LinkKind chat{kCall.module, QStringLiteral("Lunch plans"), kCall.pickerPage, QStringLiteral("Chats")};
    ASSERT_NO_FATAL_FAILURE(logCommunication(QStringLiteral("File > New > New Chat"), chat.title));
    ASSERT_NO_FATAL_FAILURE(dropLink(kTask, kCall));
    ASSERT_NO_FATAL_FAILURE(dropLink(kTask, chat));
    dismissWindows();
    ASSERT_NO_FATAL_FAILURE(show(kTask));
    const auto coloursOf = [&](const LinkKind &kind) {
        const int row = rowOf(kind.title);
        return row < 0 ? QStringList() : rowColors(links().at(row), linksList());
    };
    // The chats' purple (a hue near 270 degrees), which no arrow has.
    const auto showsPurple = [](const QStringList &colours) {
        return std::any_of(colours.begin(), colours.end(), [](const QString &colour) {
            const int hue = QColor::fromString(colour).hsvHue();
            return hue >= 255 && hue <= 285;
        });
    };
    const QStringList call = coloursOf(kCall);
    const QStringList chatColours = coloursOf(chat);
    ASSERT_FALSE(call.isEmpty()) << links().join(u'|').toStdString();
    EXPECT_TRUE(showsPurple(chatColours)) << chatColours.join(u' ').toStdString();
    EXPECT_FALSE(showsPurple(call)) << call.join(u' ').toStdString();
    EXPECT_NE(call, chatColours);
}

// A contact's Tasks and Events tabs: a task or an event dropped from the data
// picker makes the contact one of its attendees; the contact's tab lists it,
// also after a restart.
TEST_F(LinksProgram, ATaskOrEventDroppedOnAContactsTabConcernsTheContact)
{
    makeSampleRecords({}, 1);
    chooseModule(QStringLiteral("Contacts"));
    importContacts(QStringLiteral("A vCard file"),
                   writeHomeFile(QStringLiteral("ada.vcf"),
                                 "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Lovelace;Ada;;;\r\nFN:Ada Lovelace\r\nEND:VCARD\r\n"));
    answer(QStringLiteral("OK"));
    sync();

    struct ContactTab
    {
        QString identifier; // the tab's stored identifier
        LinkKind kind;
    };
    const QList<ContactTab> tabs{{QStringLiteral("WABTaskForContactController"), kTask},
                                 {QStringLiteral("WABEventForContactController"), kEvent}};
    const Locator table{.window = kMain, .name = QStringLiteral("contactRecordsTable")};
    const auto showTab = [&](const ContactTab &tab) {
        ASSERT_EQ(quit(), 0);
        setStoredDefault(QStringLiteral("ContactTabIdentifier"), tab.identifier);
        ASSERT_TRUE(startAndDismissQuestions());
        chooseModule(QStringLiteral("Contacts"));
        ASSERT_TRUE(select(QStringLiteral("Ada Lovelace"), {.window = kMain}));
        sync();
    };
    const auto tabLists = [&](const QString &title) {
        const QStringList shown = rows(table);
        return std::any_of(shown.begin(), shown.end(), [&](const QString &row) { return row.contains(title); });
    };
    for (const ContactTab &tab : tabs) {
        ASSERT_NO_FATAL_FAILURE(showTab(tab));
        EXPECT_FALSE(tabLists(tab.kind.title));
        ASSERT_TRUE(menu(QStringLiteral("Window > Data Picker")));
        sync();
        showDataPickerPage(tab.kind.pickerPage);
        sync();
        drop({tab.kind.title}, {.window = QStringLiteral("Data Picker")}, table);
        sync();
        EXPECT_TRUE(tabLists(tab.kind.title)) << rows(table).join(u'|').toStdString();
        dismissWindows();

        ASSERT_NO_FATAL_FAILURE(showTab(tab));
        EXPECT_TRUE(tabLists(tab.kind.title)) << tab.identifier.toStdString() << ": " << rows(table).join(u'|').toStdString();
    }
}

// A project step's resources: a task, an event and a call dropped from the
// data picker onto the step's resource list join the step, also after a
// restart.
TEST_F(LinksProgram, RecordsOfEveryKindDroppedOnAProjectStepBecomeItsResources)
{
    ASSERT_NO_FATAL_FAILURE(makeRecords());
    ASSERT_NO_FATAL_FAILURE(makeProjectWithSteps(QStringLiteral("Launch"), {{QStringLiteral("Design"), 100}}));
    const Locator outline{.window = kMain, .cls = QStringLiteral("WABProjectSLOutlineView")};
    const auto resourcesHold = [&](const QString &title) {
        const QStringList shown = rows(outline);
        return std::any_of(shown.begin(), shown.end(), [&](const QString &row) { return row.contains(title); });
    };
    ASSERT_NO_FATAL_FAILURE(showProjectStep(QStringLiteral("Launch"), 0, 1));
    ASSERT_TRUE(menu(QStringLiteral("Window > Data Picker")));
    sync();
    for (const LinkKind &kind : {kTask, kEvent, kCall}) {
        showInPicker(kind);
        drop({kind.title}, {.window = QStringLiteral("Data Picker")}, outline);
        sync();
        EXPECT_TRUE(resourcesHold(kind.title)) << kind.title.toStdString() << ": " << rows(outline).join(u'|').toStdString();
    }
    dismissWindows();

    ASSERT_NO_FATAL_FAILURE(restartOnTheSameHome());
    ASSERT_NO_FATAL_FAILURE(showProjectStep(QStringLiteral("Launch"), 0, 1));
    for (const LinkKind &kind : {kTask, kEvent, kCall})
        EXPECT_TRUE(resourcesHold(kind.title)) << kind.title.toStdString() << ": " << rows(outline).join(u'|').toStdString();
}

} // namespace
} // namespace programtest
